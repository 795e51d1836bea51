#pragma once

#include "board/model/RandomSource.h"
#include "engine/Random.h"

namespace levels {

// The game's seeded generator as the board model's source of draws, so a deal made in the
// scene takes its draws from the one Random of the run.
class EngineRandom : public RandomSource {
public:
    explicit EngineRandom(engine::Random& random) : random_(random) {}

    int range(int minInclusive, int maxExclusive) override { return random_.range(minInclusive, maxExclusive); }

private:
    engine::Random& random_;
};

} // namespace levels
