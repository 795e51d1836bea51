#pragma once

namespace levels {

// The random draws the board model needs: an integer in [minInclusive, maxExclusive),
// minInclusive when the range is empty. The game hands in its own seeded generator (see
// board/EngineRandom.h), tools and tests a SeededRandom.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual int range(int minInclusive, int maxExclusive) = 0;
};

} // namespace levels
