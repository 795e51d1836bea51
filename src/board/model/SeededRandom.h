#pragma once

#include <cstdint>

#include "board/model/RandomSource.h"

namespace levels {

// A seedable RandomSource for code that deals without the game's runtime (the level tool,
// its solver, tests): SplitMix64 seeding a xoshiro256**, draw for draw the generator the
// game itself uses, so one seed gives a tool the deal the game would give.
class SeededRandom : public RandomSource {
public:
    explicit SeededRandom(std::uint64_t seed = 0);

    int range(int minInclusive, int maxExclusive) override;
    std::uint64_t next();

private:
    std::uint64_t state_[4]{};
};

} // namespace levels
