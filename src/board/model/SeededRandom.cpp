/*
 * Turns one 64-bit seed into a repeatable stream of integers. The seed is spread over four state
 * words, next() advances them by one draw, and range() folds draws into the asked interval.
 */
#include "board/model/SeededRandom.h"

namespace levels {

namespace {

// Advances x through the reference, so successive calls with one seed variable fill the state with
// different words.
std::uint64_t splitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

} // namespace

SeededRandom::SeededRandom(std::uint64_t seed) {
    for (auto& s : state_) s = splitMix64(seed);
}

std::uint64_t SeededRandom::next() {
    const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

int SeededRandom::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting, since a span such as INT_MIN to INT_MAX overflows an int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection sampling keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    // For a span of 10 the limit is UINT64_MAX - 5, a multiple of 10; the six values from there up
    // are drawn again.
    std::uint64_t v = next();
    while (v >= limit) v = next();
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(v % span));
}

} // namespace levels
