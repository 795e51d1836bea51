#include "engine/backend/sdl/Mipmaps.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {

namespace {

// Where the centre of destination pixel `i` of `to` falls between source pixels of a row
// (or column) `from` long: the lower pixel and the weight of the one above it.
struct SampleTap {
    int low;
    int high;
    float weight;
};

std::vector<SampleTap> sampleTaps(int from, int to) {
    std::vector<SampleTap> result(static_cast<std::size_t>(to));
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

} // namespace

void halveLevel(const MipLevel& from, std::vector<unsigned char>& to, int& width, int& height) {
    width = std::max(1, from.width / 2);
    height = std::max(1, from.height / 2);
    to.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    if (from.width == width * 2 && from.height == height * 2) {
        // Even sides: every sample falls midway between four pixels, their rounded mean.
        unsigned char* out = to.data();
        for (int y = 0; y < height; ++y) {
            const unsigned char* row0 = from.pixels + static_cast<std::ptrdiff_t>(2 * y) * from.pitch;
            const unsigned char* row1 = row0 + from.pitch;
            for (std::size_t x = 0; x < static_cast<std::size_t>(width) * 8; x += 8)
                for (std::size_t k = 0; k < 4; ++k)
                    *out++ = static_cast<unsigned char>(
                        (row0[x + k] + row0[x + 4 + k] + row1[x + k] + row1[x + 4 + k] + 2) >> 2);
        }
        return;
    }
    const std::vector<SampleTap> across = sampleTaps(from.width, width);
    const std::vector<SampleTap> down = sampleTaps(from.height, height);
    unsigned char* out = to.data();
    for (const SampleTap& y : down) {
        const unsigned char* row0 = from.pixels + static_cast<std::ptrdiff_t>(y.low) * from.pitch;
        const unsigned char* row1 = from.pixels + static_cast<std::ptrdiff_t>(y.high) * from.pitch;
        for (const SampleTap& x : across) {
            const std::size_t a = static_cast<std::size_t>(x.low) * 4;
            const std::size_t b = static_cast<std::size_t>(x.high) * 4;
            for (std::size_t k = 0; k < 4; ++k) {
                const float top = static_cast<float>(row0[a + k]) +
                                  (static_cast<float>(row0[b + k]) - static_cast<float>(row0[a + k])) * x.weight;
                const float bottom = static_cast<float>(row1[a + k]) +
                                     (static_cast<float>(row1[b + k]) - static_cast<float>(row1[a + k])) * x.weight;
                const float value = top + (bottom - top) * y.weight;
                *out++ = static_cast<unsigned char>(std::clamp(std::lround(value), 0L, 255L));
            }
        }
    }
}

void forEachSmallerLevel(const MipLevel& base, int maxLevel, const std::function<void(const MipLevel&)>& visit) {
    std::vector<unsigned char> above, below;
    MipLevel level = base;
    for (int n = 1; n <= maxLevel && (level.width > 1 || level.height > 1); ++n) {
        int width = 0, height = 0;
        halveLevel(level, below, width, height);
        std::swap(above, below);
        level = {above.data(), width, height, width * 4};
        visit(level);
    }
}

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
