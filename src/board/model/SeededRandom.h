#pragma once

#include <cstdint>

#include "board/model/RandomSource.h"
#include "engine/Xoshiro256.h"

namespace levels {

// A seedable RandomSource for code that deals without the game's runtime (the level tool,
// its solver, tests): the game's own generator, so one seed gives a tool the deal the game
// would give.
class SeededRandom : public RandomSource {
public:
    explicit SeededRandom(std::uint64_t seed = 0) : generator_(seed) {}

    int range(int minInclusive, int maxExclusive) override { return generator_.range(minInclusive, maxExclusive); }
    std::uint64_t next() { return generator_.next(); }

private:
    engine::Xoshiro256 generator_;
};

} // namespace levels
