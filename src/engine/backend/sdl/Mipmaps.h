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

// Where the centre of one pixel of a smaller level falls between the pixels of a row (or
// column) of the level above: the lower pixel, the upper one and the upper one's weight.
struct SampleTap {
    int low;
    int high;
    float weight;
};

// The level below a picture of `width` x `height`, built from the picture's rows as they
// arrive top to bottom, so the picture itself never has to be whole in memory. Its pixels
// are halveLevel's on the same picture, byte for byte.
class LevelHalver {
public:
    LevelHalver(int width, int height);

    // The next row of the picture, `width` RGBA pixels packed; rows past the last are ignored.
    void addRow(const unsigned char* row);

    // The level below, rows packed; complete once every row of the picture has been added.
    MipLevel level() const;

private:
    int height_;
    int halfWidth_, halfHeight_;
    bool even_;
    std::vector<SampleTap> across_, down_;
    std::vector<unsigned char> previous_; // the row added before the last one given
    std::vector<unsigned char> half_;
    int rowsIn_ = 0;
    int rowsOut_ = 0; // rows of the level below made so far, where the sides are not even
};

} // namespace engine
