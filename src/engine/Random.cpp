#include "engine/Random.h"

namespace engine {

float Random::range(float minInclusive, float maxInclusive) {
    // The top 53 bits, as a double in [0, 1].
    const double unit = static_cast<double>(next() >> 11) * (1.0 / 9007199254740991.0);
    return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * unit);
}

} // namespace engine
