// The row-by-row PNG reader must decode every kind of PNG to the same RGBA bytes as
// SDL_image's whole-picture load, and fail cleanly on damaged files.

#include "engine/backend/sdl/PngRows.h"
#include "PngFixtures.h"
#include "support/TempDir.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using sdl_testing::PngFixture;

struct RwClose {
    void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
using RwFile = std::unique_ptr<SDL_RWops, RwClose>;

RwFile openFile(const std::filesystem::path& file) { return RwFile(SDL_RWFromFile(file.c_str(), "rb")); }

// The picture as the game decodes it whole: SDL_image, converted to GL's RGBA bytes.
std::vector<unsigned char> wholePicture(const std::filesystem::path& file, int& width, int& height) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return {};
    width = rgba->w;
    height = rgba->h;
    std::vector<unsigned char> pixels;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row =
            static_cast<const unsigned char*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        pixels.insert(pixels.end(), row, row + static_cast<std::ptrdiff_t>(rgba->w) * 4);
    }
    SDL_FreeSurface(rgba);
    return pixels;
}

class PngRowsDecode : public ::testing::TestWithParam<PngFixture> {
protected:
    testing_support::TempDir dir_;
};

TEST_P(PngRowsDecode, RowsMatchSdlImage) {
    const PngFixture& f = GetParam();
    const auto file = dir_.path() / "picture.png";
    ASSERT_TRUE(sdl_testing::writePng(file, f.picture));
    int width = 0, height = 0;
    const std::vector<unsigned char> want = wholePicture(file, width, height);
    ASSERT_FALSE(want.empty()) << IMG_GetError();

    RwFile source = openFile(file);
    ASSERT_TRUE(source);
    ASSERT_TRUE(engine::PngRows::isPng(source.get()));
    engine::PngRows rows;
    ASSERT_TRUE(rows.open(source.get())) << rows.error();
    EXPECT_EQ(rows.width(), width);
    EXPECT_EQ(rows.height(), height);
    EXPECT_EQ(rows.interlaced(), f.picture.interlaced);
    if (rows.interlaced()) return; // decoded whole by SDL_image, never row by row

    // One byte past the row must stay as it was: the reader writes width * 4 bytes, no more.
    const std::size_t pitch = static_cast<std::size_t>(width) * 4;
    std::vector<unsigned char> row(pitch + 1, 0xa5);
    for (int y = 0; y < height; ++y) {
        ASSERT_TRUE(rows.readRow(row.data())) << "row " << y << ": " << rows.error();
        ASSERT_EQ(row[pitch], 0xa5);
        ASSERT_EQ(std::memcmp(row.data(), want.data() + static_cast<std::size_t>(y) * pitch, pitch), 0)
            << "row " << y << " differs";
    }
    EXPECT_FALSE(rows.readRow(row.data())) << "a row past the last one";
    EXPECT_STRNE(rows.error(), "");
}

INSTANTIATE_TEST_SUITE_P(Png, PngRowsDecode, ::testing::ValuesIn(sdl_testing::pngFixtures()),
                         [](const auto& info) { return std::string(info.param.name); });

// A file cut off, damaged or not a PNG fails to open or to give its rows, with a reason;
// the sanitizer build checks that nothing of the reader is left allocated.
class PngRowsDamage : public ::testing::Test {
protected:
    // A PNG large enough that cutting it leaves its header whole and its pixels short.
    std::string goodFile() {
        const auto file = dir_.path() / "good.png";
        EXPECT_TRUE(sdl_testing::writePng(file, {64, 64, PNG_COLOR_TYPE_RGBA, 8, false, {}, {}, std::nullopt}));
        return sdl_testing::readBytes(file);
    }

    // Opens `bytes` as a file and reads every row: the first fault's message, or empty.
    std::string firstFault(const std::string& bytes, bool& opened) {
        const auto file = dir_.path() / "damaged.png";
        sdl_testing::writeBytes(file, bytes);
        RwFile source = openFile(file);
        engine::PngRows rows;
        opened = rows.open(source.get());
        if (!opened) return rows.error();
        std::vector<unsigned char> row(static_cast<std::size_t>(rows.width()) * 4);
        for (int y = 0; y < rows.height(); ++y)
            if (!rows.readRow(row.data())) return rows.error();
        return {};
    }

    testing_support::TempDir dir_;
};

TEST_F(PngRowsDamage, ACutOffFileFailsPartWay) {
    const std::string good = goodFile();
    bool opened = false;
    EXPECT_EQ(firstFault(good.substr(0, good.size() / 2), opened), "the file ends before the picture does");
    EXPECT_TRUE(opened) << "the header is whole; the rows are what is missing";
}

TEST_F(PngRowsDamage, DamagedBytesAreRefusedWithLibpngsReason) {
    const std::string good = goodFile();
    struct Case {
        const char* name;
        std::size_t at; // offset of the byte flipped
        bool opens;
    };
    const std::size_t idat = good.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    for (const Case c : {Case{"header", 18, false}, Case{"pixels", idat + 40, true}}) {
        std::string bytes = good;
        bytes[c.at] = static_cast<char>(bytes[c.at] ^ 0x5a);
        bool opened = false;
        const std::string fault = firstFault(bytes, opened);
        EXPECT_FALSE(fault.empty()) << c.name;
        EXPECT_EQ(opened, c.opens) << c.name << ": " << fault;
    }
}

TEST_F(PngRowsDamage, OnlyThePngSignatureCountsAndTheFileStaysWhereItWas) {
    const std::string png = goodFile();
    for (const auto& [bytes, want] :
         {std::pair{png, true}, std::pair{png.substr(0, 7), false},
          std::pair{std::string("GIF89a\x01\x00\x01\x00", 10), false}, std::pair{std::string(), false}}) {
        const auto file = dir_.path() / "maybe.png";
        sdl_testing::writeBytes(file, bytes);
        RwFile source = openFile(file);
        ASSERT_TRUE(source);
        EXPECT_EQ(engine::PngRows::isPng(source.get()), want) << bytes.size() << " bytes";
        EXPECT_EQ(SDL_RWtell(source.get()), 0);
    }
}

} // namespace
