#pragma once

#include <cstdint>

namespace engine {

// The one source of random draws in the game. A small, fully specified generator
// (SplitMix64 seeding a xoshiro256**), so the same seed gives the same run on every
// platform and standard library.
class Random {
public:
    explicit Random(std::uint64_t seed = 0) { setSeed(seed); }

    void setSeed(std::uint64_t seed);

    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    float range(float minInclusive, float maxInclusive);

    std::uint64_t next();

private:
    std::uint64_t state_[4]{};
};

} // namespace engine
