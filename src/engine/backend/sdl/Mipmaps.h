#pragma once

#include <functional>
#include <vector>

namespace engine {

// One level of an RGBA picture (four bytes a pixel, rows `pitch` bytes apart).
struct MipLevel {
    const unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

// Filters `base` down level by level (each half the size of the one before, rounded down,
// at least 1) and hands each to `visit`, rows packed, until a 1x1 level or `maxLevel`. Each
// pixel is the bilinear sample at its centre in the level above, edges clamped: what a GL
// driver's mipmap generation draws, so the look does not depend on who filtered.
void forEachSmallerLevel(const MipLevel& base, int maxLevel, const std::function<void(const MipLevel&)>& visit);

// Levels of a picture of `width` x `height` with its smaller levels down to `maxLevel`,
// level 0 included: as many as forEachSmallerLevel hands out, plus one.
int levelCount(int width, int height, int maxLevel);

// One level down from `from`, into `to` (resized); its size in `width`, `height`.
void halveLevel(const MipLevel& from, std::vector<unsigned char>& to, int& width, int& height);

} // namespace engine
