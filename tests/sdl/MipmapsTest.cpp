// Levels filtered on the processor must match what a GL driver's mipmap generation draws:
// the bilinear sample at each pixel's centre, edges clamped.

#include "engine/backend/sdl/Mipmaps.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

using engine::MipLevel;

// A grey picture `width` x `height`, one value a pixel (all four channels), rows padded to
// `pitch` bytes with bytes that must never be read into a level.
std::vector<unsigned char> grey(const std::vector<int>& values, int width, int height, int pitch) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(height), 255);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < 4; ++k)
                pixels[static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(x) * 4 +
                       static_cast<std::size_t>(k)] =
                    static_cast<unsigned char>(
                        values[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)]);
    return pixels;
}

struct HalveCase {
    const char* name;
    int width, height;
    std::vector<int> values;
    int wantWidth, wantHeight;
    std::vector<int> want;
};

void PrintTo(const HalveCase& c, std::ostream* os) { *os << c.name; }

class HalveLevel : public ::testing::TestWithParam<HalveCase> {};

TEST_P(HalveLevel, SamplesAsTheDriverDoes) {
    const HalveCase& c = GetParam();
    const int pitch = c.width * 4 + 8;
    const auto pixels = grey(c.values, c.width, c.height, pitch);
    std::vector<unsigned char> out;
    int w = 0, h = 0;
    engine::halveLevel({pixels.data(), c.width, c.height, pitch}, out, w, h);
    ASSERT_EQ(w, c.wantWidth);
    ASSERT_EQ(h, c.wantHeight);
    ASSERT_EQ(out.size(), c.want.size() * 4);
    for (std::size_t i = 0; i < c.want.size(); ++i)
        for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(out[i * 4 + k], c.want[i]) << "pixel " << i << " channel " << k;
}

const HalveCase kHalveCases[] = {
    // The mean of four rounds half up: (10 + 11 + 11 + 11) / 4 = 10.75.
    {"evenRoundsToNearest", 2, 2, {10, 11, 11, 11}, 1, 1, {11}},
    {"evenKeepsBlocksApart", 4, 2, {0, 0, 200, 200, 0, 0, 200, 200}, 2, 1, {0, 200}},
    // Three across to one: the centre pixel alone, its neighbours weigh nothing.
    {"oddWidthSamplesTheMiddle", 3, 1, {0, 90, 255}, 1, 1, {90}},
    // Five to two: samples at 0.75 and 3.25 of the pixel centres.
    {"oddWidthBlendsNeighbours", 5, 1, {0, 100, 0, 100, 200}, 2, 1, {75, 125}},
    {"oneWideStaysOneWide", 1, 4, {0, 40, 80, 120}, 1, 2, {20, 100}},
};

INSTANTIATE_TEST_SUITE_P(Mipmaps, HalveLevel, ::testing::ValuesIn(kHalveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Mipmaps, LevelsRunDownToOnePixelOrTheLimit) {
    const std::vector<int> values(std::size_t{8} * 2, 7);
    const auto pixels = grey(values, 8, 2, 32);
    std::vector<std::pair<int, int>> sizes;
    engine::forEachSmallerLevel({pixels.data(), 8, 2, 32}, 1000,
                                [&](const MipLevel& l) { sizes.emplace_back(l.width, l.height); });
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{4, 1}, {2, 1}, {1, 1}}));
    sizes.clear();
    engine::forEachSmallerLevel({pixels.data(), 8, 2, 32}, 2,
                                [&](const MipLevel& l) { sizes.emplace_back(l.width, l.height); });
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{4, 1}, {2, 1}}));
}

// The texture's storage is made before the levels are filtered, so its level count must be
// the levels handed out plus level 0, or the last upload falls outside the storage.
TEST(Mipmaps, LevelCountMatchesTheLevelsHandedOut) {
    struct Case {
        int width, height, maxLevel;
    };
    for (const Case c : {Case{1, 1, 1000}, Case{8, 2, 1000}, Case{8, 2, 2}, Case{2048, 1790, 1000}, Case{2048, 1790, 4},
                         Case{5, 3, 1000}, Case{3, 9, 0}}) {
        const std::vector<unsigned char> pixels(static_cast<std::size_t>(c.width * c.height * 4), 0);
        int handedOut = 0;
        engine::forEachSmallerLevel({pixels.data(), c.width, c.height, c.width * 4}, c.maxLevel,
                                    [&](const MipLevel&) { ++handedOut; });
        EXPECT_EQ(engine::levelCount(c.width, c.height, c.maxLevel), handedOut + 1)
            << c.width << "x" << c.height << " to level " << c.maxLevel;
    }
}

// The level below made from rows as they arrive must be halveLevel's on the whole picture,
// whatever the sides: even (means of four), odd (bilinear taps), one pixel thin.
TEST(Mipmaps, LevelHalverMatchesHalveLevel) {
    struct Size {
        int width, height;
    };
    for (const Size s : {Size{2, 2}, Size{8, 6}, Size{5, 3}, Size{7, 7}, Size{6, 5}, Size{5, 6}, Size{33, 17},
                         Size{1, 9}, Size{9, 1}, Size{2, 1}, Size{1, 2}, Size{1, 1}, Size{3, 3}}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        const int pitch = s.width * 4 + 12;
        std::vector<unsigned char> picture(static_cast<std::size_t>(pitch * s.height));
        std::mt19937 random(static_cast<unsigned>(s.width * 100 + s.height));
        for (unsigned char& b : picture) b = static_cast<unsigned char>(random());
        std::vector<unsigned char> want;
        int wantWidth = 0, wantHeight = 0;
        engine::halveLevel({picture.data(), s.width, s.height, pitch}, want, wantWidth, wantHeight);

        // Each row comes through one buffer that is scribbled over after it is handed in,
        // as a decoder's row buffer would be.
        engine::LevelHalver halver(s.width, s.height);
        std::vector<unsigned char> row(static_cast<std::size_t>(s.width) * 4);
        for (int y = 0; y < s.height; ++y) {
            std::memcpy(row.data(), picture.data() + static_cast<std::size_t>(y * pitch), row.size());
            halver.addRow(row.data());
            std::fill(row.begin(), row.end(), static_cast<unsigned char>(0x5a));
        }
        const MipLevel got = halver.level();
        ASSERT_EQ(got.width, wantWidth);
        ASSERT_EQ(got.height, wantHeight);
        ASSERT_EQ(got.pitch, wantWidth * 4);
        EXPECT_EQ(std::vector<unsigned char>(got.pixels, got.pixels + want.size()), want);
    }
}

} // namespace
