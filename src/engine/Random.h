#pragma once

#include <cstdint>

#include "engine/Xoshiro256.h"

namespace engine {

// The one source of random draws in the game, over the fully specified Xoshiro256, so the
// same seed gives the same run everywhere.
class Random {
public:
    explicit Random(std::uint64_t seed = 0) : generator_(seed) {}

    void setSeed(std::uint64_t seed) { generator_.reseed(seed); }

    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive) { return generator_.range(minInclusive, maxExclusive); }
    // Float in [minInclusive, maxInclusive].
    float range(float minInclusive, float maxInclusive);

    std::uint64_t next() { return generator_.next(); }

private:
    Xoshiro256 generator_;
};

} // namespace engine
