#pragma once

// Small PNG files of every colour type and depth libpng writes, made by the tests
// themselves, for the tests that compare the row-by-row decoding with SDL_image's.

#include <png.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sdl_testing {

struct PngPicture {
    int width = 0;
    int height = 0;
    int colourType = PNG_COLOR_TYPE_RGBA;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<png_color> palette;          // palette pictures only
    std::vector<unsigned char> paletteAlpha; // the tRNS chunk of a palette picture
    std::optional<png_color_16> transparent; // the tRNS colour of a grey or RGB picture
};

// Bytes a row of `picture` takes in the file, before filtering and compression.
std::size_t rowBytes(const PngPicture& picture);

// Writes `picture` with pseudo-random samples drawn from `seed` (palette indices within the
// palette). False when libpng refuses.
bool writePng(const std::filesystem::path& file, const PngPicture& picture, unsigned seed = 1);

struct PngFixture {
    const char* name;
    PngPicture picture;
    int maxLevel; // the last mip level the texture gets
};

// RGBA, RGB, grey (with alpha, and packed below 8 bits), palettes with partial and single
// transparency, 16-bit samples, odd and even sides, one-pixel rows and columns, interlaced.
const std::vector<PngFixture>& pngFixtures();

void PrintTo(const PngFixture& fixture, std::ostream* os);

std::string readBytes(const std::filesystem::path& file);
void writeBytes(const std::filesystem::path& file, const std::string& bytes);

} // namespace sdl_testing
