/*
 * Shrinks RGBA pictures to half size, either whole or row by row, and repeats this to make a chain
 * of smaller levels. Even sides take a fast integer mean, other sizes go through precomputed
 * bilinear taps, and the two agree where both apply. halveLevel and LevelHalver share the row
 * functions, which is what keeps their bytes equal. The levels handed out are views into buffers
 * owned here, not copies.
 */
#include "engine/backend/sdl/Mipmaps.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {

namespace {

// The taps of each pixel of a row (or column) `to` long, from one `from` long.
std::vector<SampleTap> sampleTaps(int from, int to) {
    std::vector<SampleTap> result(static_cast<std::size_t>(to));
    // From 5 pixels to 2 the step is 2.5: pixel 0 falls at 0.75, between 0 and 1 with weight 0.75,
    // and pixel 1 at 3.25, between 3 and 4 with weight 0.25. For halved sides the clamping matters
    // just where the side is 1, and both taps are then pixel 0.
    const float step = static_cast<float>(from) / static_cast<float>(to);
    for (int i = 0; i < to; ++i) {
        const float u = (static_cast<float>(i) + 0.5f) * step - 0.5f;
        const float floorU = std::floor(u);
        const int low = static_cast<int>(floorU);
        result[static_cast<std::size_t>(i)] = {std::clamp(low, 0, from - 1), std::clamp(low + 1, 0, from - 1),
                                               u - floorU};
    }
    return result;
}

// One row of the level below from rows `row0` and `row1` of a level with even sides:
// every sample falls midway between four pixels, their rounded mean.
void meanRow(const unsigned char* row0, const unsigned char* row1, int width, unsigned char* out) {
    // Eight bytes are two source pixels. Adding 2 before the shift rounds halves up: a sum of 10
    // gives 3, a sum of 9 gives 2.
    for (std::size_t x = 0; x < static_cast<std::size_t>(width) * 8; x += 8)
        for (std::size_t k = 0; k < 4; ++k)
            *out++ =
                static_cast<unsigned char>((row0[x + k] + row0[x + 4 + k] + row1[x + k] + row1[x + 4 + k] + 2) >> 2);
}

// One row of the level below by bilinear samples between rows `row0` and `row1`.
void sampleRow(const unsigned char* row0, const unsigned char* row1, const std::vector<SampleTap>& across, float weight,
               unsigned char* out) {
    for (const SampleTap& x : across) {
        const std::size_t a = static_cast<std::size_t>(x.low) * 4;
        const std::size_t b = static_cast<std::size_t>(x.high) * 4;
        for (std::size_t k = 0; k < 4; ++k) {
            const float top = static_cast<float>(row0[a + k]) +
                              (static_cast<float>(row0[b + k]) - static_cast<float>(row0[a + k])) * x.weight;
            const float bottom = static_cast<float>(row1[a + k]) +
                                 (static_cast<float>(row1[b + k]) - static_cast<float>(row1[a + k])) * x.weight;
            // Blends along the row first, then between the rows. Rounding halves up matches
            // meanRow.
            const float value = top + (bottom - top) * weight;
            *out++ = static_cast<unsigned char>(std::clamp(std::lround(value), 0L, 255L));
        }
    }
}

// Rounds down but stops at 1: 5 gives 2, and 1 stays 1.
int halfSide(int side) { return std::max(1, side / 2); }

} // namespace

// `from` must not point into `to`, because the resize may move or overwrite those pixels.
void halveLevel(const MipLevel& from, std::vector<unsigned char>& to, int& width, int& height) {
    width = halfSide(from.width);
    height = halfSide(from.height);
    to.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    const auto rowAt = [&](int y) { return from.pixels + static_cast<std::ptrdiff_t>(y) * from.pitch; };
    const std::size_t outPitch = static_cast<std::size_t>(width) * 4;
    // A side of 1 fails this test, as its half is also 1, and goes through the taps. With even
    // sides the taps would have weight 0.5 both ways, so the mean gives the same result faster.
    if (from.width == width * 2 && from.height == height * 2) {
        for (int y = 0; y < height; ++y)
            meanRow(rowAt(2 * y), rowAt(2 * y + 1), width, to.data() + static_cast<std::size_t>(y) * outPitch);
        return;
    }
    const std::vector<SampleTap> across = sampleTaps(from.width, width);
    const std::vector<SampleTap> down = sampleTaps(from.height, height);
    for (std::size_t y = 0; y < down.size(); ++y)
        sampleRow(rowAt(down[y].low), rowAt(down[y].high), across, down[y].weight, to.data() + y * outPitch);
}

// even_ and half_ are computed from the halved sides, so those members must stay declared before
// them.
LevelHalver::LevelHalver(int width, int height)
    : height_(height), halfWidth_(halfSide(width)), halfHeight_(halfSide(height)),
      even_(width == halfWidth_ * 2 && height == halfHeight_ * 2), previous_(static_cast<std::size_t>(width) * 4),
      half_(static_cast<std::size_t>(halfWidth_) * static_cast<std::size_t>(halfHeight_) * 4) {
    if (!even_) {
        across_ = sampleTaps(width, halfWidth_);
        down_ = sampleTaps(height, halfHeight_);
    }
}

void LevelHalver::addRow(const unsigned char* row) {
    if (rowsIn_ >= height_) return;
    const int current = rowsIn_++;
    const std::size_t outPitch = static_cast<std::size_t>(halfWidth_) * 4;
    // A row of the level below needs two neighbouring rows at most, the later of them the
    // one just given: it is made as soon as that row arrives.
    const auto rowAt = [&](int y) { return y == current ? row : previous_.data(); };
    // rowAt can answer for two rows only. That suffices because a tap's low row is its high row or
    // the one just before it.
    if (even_) {
        // An odd row completes a pair: row 5 joins row 4 to make output row 2.
        if (current % 2 == 1)
            meanRow(previous_.data(), row, halfWidth_, half_.data() + static_cast<std::size_t>(current / 2) * outPitch);
    } else {
        // Output rows wait for their upper tap. A height of 5 has the taps 0/1 and 3/4, so rows
        // come out when rows 1 and 4 arrive. A height of 1 uses row 0 for both taps and does not
        // read previous_.
        for (; rowsOut_ < halfHeight_ && down_[static_cast<std::size_t>(rowsOut_)].high == current; ++rowsOut_) {
            const SampleTap& y = down_[static_cast<std::size_t>(rowsOut_)];
            sampleRow(rowAt(y.low), rowAt(y.high), across_, y.weight,
                      half_.data() + static_cast<std::size_t>(rowsOut_) * outPitch);
        }
    }
    // Must come last, since the filtering above still needs the older row.
    std::copy(row, row + previous_.size(), previous_.begin());
}

// The pixels belong to this object, so the view must not outlive it.
MipLevel LevelHalver::level() const { return {half_.data(), halfWidth_, halfHeight_, halfWidth_ * 4}; }

// A visitor should use or copy the pixels before it returns, as the buffers are reused for later
// levels. `base` itself is not visited.
void forEachSmallerLevel(const MipLevel& base, int maxLevel, const std::function<void(const MipLevel&)>& visit) {
    std::vector<unsigned char> above, below;
    MipLevel level = base;
    for (int n = 1; n <= maxLevel && (level.width > 1 || level.height > 1); ++n) {
        int width = 0, height = 0;
        halveLevel(level, below, width, height);
        // After the swap `above` holds the new level and `below` is free to write, so halveLevel
        // never reads the buffer it fills.
        std::swap(above, below);
        level = {above.data(), width, height, width * 4};
        visit(level);
    }
}

// The halving rule must stay equal to halfSide's, or the count would no longer match the levels
// made. A 5x3 picture goes to 2x1 and 1x1, so it has 3 levels if maxLevel is at least 2; 256x256
// with maxLevel 5 has 6, the last 8x8.
int levelCount(int width, int height, int maxLevel) {
    int levels = 1;
    for (int n = 1; n <= maxLevel && (width > 1 || height > 1); ++n) {
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
        ++levels;
    }
    return levels;
}

} // namespace engine
