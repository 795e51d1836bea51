// The ETC2/EAC encoder of the asset pipeline against its decoder: error bounds on small
// blocks that show each mode's reach, and on the game's own pictures, face by face, at the
// level the game draws on a phone and at level 0.
//
// Thresholds: PSNR over the colour of texels that show and over alpha (10 log10(255^2 /
// mean squared error)), each about 1 dB under what the encoder reaches today. As measured:
// the first face atlas 36.6 dB whole at level 0, its worst face 32.7 dB there and 26.7 dB
// at level 2; the clear set 33.4 dB whole, its worst face 30.6 and 25.7 dB. Screenshots of
// both sets at 1080x2340 with and without the compression cannot be told apart at twice
// the size (numerals included), so these figures are the floor of a readable face.

#include "etc2.h"
#include "engine/backend/sdl/Mipmaps.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using etc2::Format;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

Picture readPicture(const std::filesystem::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Picture p;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return p;
    image.format = PNG_FORMAT_RGBA;
    p.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, p.rgba.data(), 0, nullptr)) return {};
    p.width = static_cast<int>(image.width);
    p.height = static_cast<int>(image.height);
    return p;
}

// PSNR of `got` against `want` in the rectangle (x0, y0, w, h) of pictures `width` wide.
double psnr(const std::vector<std::uint8_t>& want, const std::vector<std::uint8_t>& got, int width, int x0, int y0,
            int w, int h) {
    double sum = 0;
    double count = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
            for (std::size_t c = 0; c < 4; ++c) {
                if (c < 3 && want[i + 3] == 0) continue;
                const double d = static_cast<double>(want[i + c]) - got[i + c];
                sum += d * d;
                count += 1;
            }
        }
    if (sum == 0) return 99.0;
    return 10.0 * std::log10(255.0 * 255.0 / (sum / count));
}

std::vector<std::uint8_t> roundTrip(const Picture& p, Format format) {
    const std::vector<std::uint8_t> blocks =
        etc2::encodeImage(p.rgba.data(), p.width, p.height, p.width * 4, format, 4);
    EXPECT_EQ(blocks.size(), etc2::imageBytes(p.width, p.height, format));
    return etc2::decodeImage(blocks.data(), blocks.size(), p.width, p.height, format);
}

// A 4x4 block from a texel function of (x, y).
Picture block(const std::function<std::array<int, 4>(int, int)>& texel) {
    Picture p{4, 4, std::vector<std::uint8_t>(64)};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const auto t = texel(x, y);
            for (int c = 0; c < 4; ++c)
                p.rgba[(static_cast<std::size_t>(y) * 4 + static_cast<std::size_t>(x)) * 4 +
                       static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(t[c]);
        }
    return p;
}

// The largest difference in the colour channels, or in alpha alone.
int worstError(const Picture& want, const std::vector<std::uint8_t>& got, bool alpha) {
    int worst = 0;
    for (std::size_t i = 0; i < want.rgba.size(); ++i)
        if ((i % 4 == 3) == alpha) worst = std::max(worst, std::abs(want.rgba[i] - got[i]));
    return worst;
}

struct BlockCase {
    const char* name;
    std::function<std::array<int, 4>(int, int)> texel;
    int worstColour; // largest error of a colour channel
};

class ColourBlockTest : public ::testing::TestWithParam<BlockCase> {};

TEST_P(ColourBlockTest, DecodesWithinItsBound) {
    const Picture p = block(GetParam().texel);
    const std::vector<std::uint8_t> got = roundTrip(p, Format::Rgb8);
    ASSERT_EQ(got.size(), 64u);
    EXPECT_LE(worstError(p, got, false), GetParam().worstColour);
    for (std::size_t i = 3; i < 64; i += 4) EXPECT_EQ(got[i], 255) << "RGB blocks decode opaque";
}

// Black and white within one half need the widest table; black beside white, or red above
// blue, need two bases further apart than the differential mode reaches. Two colours that
// differ in hue across a diagonal are the worst case of these modes (a tile's rim).
INSTANTIATE_TEST_SUITE_P(
    Blocks, ColourBlockTest,
    ::testing::Values(BlockCase{"flatGrey",
                                [](int, int) {
                                    return std::array{128, 128, 128, 255};
                                },
                                3},
                      BlockCase{"flatRed",
                                [](int, int) {
                                    return std::array{255, 0, 0, 255};
                                },
                                2},
                      BlockCase{"blackBesideWhite",
                                [](int x, int) {
                                    return x < 2 ? std::array{0, 0, 0, 255} : std::array{255, 255, 255, 255};
                                },
                                0},
                      BlockCase{"redAboveBlue",
                                [](int, int y) {
                                    return y < 2 ? std::array{255, 0, 0, 255} : std::array{0, 0, 255, 255};
                                },
                                2},
                      BlockCase{"blackStrokeOnWhite",
                                [](int x, int) {
                                    return x % 2 ? std::array{20, 20, 20, 255} : std::array{250, 250, 245, 255};
                                },
                                12},
                      BlockCase{"creamTileEdge",
                                [](int x, int y) {
                                    return x + y < 3 ? std::array{250, 244, 224, 255} : std::array{196, 170, 120, 255};
                                },
                                24},
                      BlockCase{"gradient",
                                [](int x, int y) {
                                    return std::array{40 + 12 * x, 90 + 10 * y, 160, 255};
                                },
                                14}),
    [](const auto& info) { return std::string(info.param.name); });

struct AlphaCase {
    const char* name;
    std::function<int(int, int)> alpha;
    int worst;
};

class AlphaBlockTest : public ::testing::TestWithParam<AlphaCase> {};

TEST_P(AlphaBlockTest, DecodesWithinItsBound) {
    const AlphaCase& c = GetParam();
    const Picture p = block([&](int x, int y) { return std::array{200, 100, 50, c.alpha(x, y)}; });
    const std::vector<std::uint8_t> got = roundTrip(p, Format::Rgba8);
    ASSERT_EQ(got.size(), 64u);
    EXPECT_LE(worstError(p, got, true), c.worst);
}

// Fully see-through and fully opaque texels must stay exactly so: a see-through corner that
// decodes to 3 would draw a faint square around every rounded button.
INSTANTIATE_TEST_SUITE_P(Blocks, AlphaBlockTest,
                         ::testing::Values(AlphaCase{"clear", [](int, int) { return 0; }, 0},
                                           AlphaCase{"opaque", [](int, int) { return 255; }, 0},
                                           AlphaCase{"flatHalf", [](int, int) { return 77; }, 0},
                                           AlphaCase{"clearCornerOfOpaque",
                                                     [](int x, int y) { return x + y < 2 ? 0 : 255; }, 0},
                                           AlphaCase{"antialiasedEdge",
                                                     [](int x, int) {
                                                         return std::array{0, 90, 200, 255}[x];
                                                     },
                                                     8},
                                           AlphaCase{"ramp", [](int x, int y) { return (y * 4 + x) * 17; }, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Etc2Test, LevelsTakeWholeBlocks) {
    EXPECT_EQ(etc2::imageBytes(1, 1, Format::Rgb8), 8u);
    EXPECT_EQ(etc2::imageBytes(4, 4, Format::Rgba8), 16u);
    EXPECT_EQ(etc2::imageBytes(5, 4, Format::Rgb8), 16u);
    EXPECT_EQ(etc2::imageBytes(2048, 1790, Format::Rgb8), 512u * 448u * 8u);
}

TEST(Etc2Test, PicturesThatEndInsideABlockKeepTheirEdge) {
    // 6x5: the last column and row of blocks hold texels past the edge.
    Picture p{6, 5, {}};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            const std::uint8_t v = (x == 5 || y == 4) ? 0 : 255;
            p.rgba.insert(p.rgba.end(), {v, v, v, 255});
        }
    const std::vector<std::uint8_t> got = roundTrip(p, Format::Rgb8);
    ASSERT_EQ(got.size(), p.rgba.size());
    EXPECT_LE(worstError(p, got, false), 0);
}

TEST(Etc2Test, TheDecoderRefusesWhatItCannotRead) {
    // A differential block whose red runs past 31 is one of the other ETC2 modes.
    const std::uint8_t overflow[8] = {0xF9, 0, 0, 0x02, 0, 0, 0, 0};
    etc2::Block texels{};
    EXPECT_FALSE(etc2::decodeColorBlock(overflow, texels));
    const std::vector<std::uint8_t> short_(7);
    EXPECT_TRUE(etc2::decodeImage(short_.data(), short_.size(), 4, 4, Format::Rgb8).empty());
    EXPECT_TRUE(etc2::decodeImage(short_.data(), short_.size(), 0, 4, Format::Rgb8).empty());
}

// The game's pictures: the whole at level 0, and every face of both face sets at level 0
// and at level 2 (a tile 64 to 90 pixels wide on a phone samples there).
struct PictureCase {
    const char* file;
    Format format;
    double whole;      // PSNR of the whole, dB
    double faceLevel0; // PSNR of each face, dB (face atlases only; 0: no faces)
    double faceLevel2;
};

class ShippedPictureTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(ShippedPictureTest, StaysCloseToThePng) {
    const PictureCase& c = GetParam();
    const Picture p = readPicture(std::filesystem::path(QUINTARO_ASSETS_DIR) / c.file);
    ASSERT_GT(p.width, 0) << c.file;
    const std::vector<std::uint8_t> got = roundTrip(p, c.format);
    ASSERT_EQ(got.size(), p.rgba.size());
    EXPECT_GE(psnr(p.rgba, got, p.width, 0, 0, p.width, p.height), c.whole) << c.file;
    if (c.faceLevel0 == 0) return;
    Picture level2;
    engine::forEachSmallerLevel(
        {p.rgba.data(), p.width, p.height, p.width * 4}, 2, [&](const engine::MipLevel& smaller) {
            level2 = {
                smaller.width, smaller.height,
                std::vector<std::uint8_t>(smaller.pixels, smaller.pixels + static_cast<std::ptrdiff_t>(smaller.width) *
                                                                               smaller.height * 4)};
        });
    // Eight faces across, five down.
    const auto eachFace = [&](const Picture& level, const std::vector<std::uint8_t>& decoded, int n, double floor) {
        const int cellW = level.width / 8, cellH = level.height / 5;
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 8; ++col)
                EXPECT_GE(psnr(level.rgba, decoded, level.width, col * cellW, row * cellH, cellW, cellH), floor)
                    << c.file << " level " << n << ", face at column " << col << ", row " << row;
    };
    eachFace(p, got, 0, c.faceLevel0);
    eachFace(level2, roundTrip(level2, c.format), 2, c.faceLevel2);
}

INSTANTIATE_TEST_SUITE_P(Assets, ShippedPictureTest,
                         ::testing::Values(PictureCase{"textures/faces/atlas.png", Format::Rgb8, 35.5, 31.5, 25.5},
                                           PictureCase{"textures/faces_clear/atlas.png", Format::Rgb8, 32.5, 29.5,
                                                       24.5},
                                           PictureCase{"textures/texture.png", Format::Rgb8, 42.0, 0, 0},
                                           PictureCase{"ui/splash_bg.png", Format::Rgb8, 42.0, 0, 0},
                                           PictureCase{"ui/btn_hint.png", Format::Rgba8, 32.0, 0, 0},
                                           PictureCase{"ui/dialog_panel.png", Format::Rgba8, 33.0, 0, 0}),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

} // namespace
