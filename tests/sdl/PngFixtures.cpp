/*
 * Builds PNG pictures of chosen shape and format, fills them with repeatable noise and encodes
 * them through libpng. The table of fixtures describes each picture but holds no pixels; writePng
 * makes those when a test asks for the file, so the same description and seed give the same
 * samples. It sizes the rows with rowBytes, fills one buffer and hands row pointers to writeRows,
 * which does the encoding. The byte helpers at the end let tests cut or alter a finished file.
 */
#include "PngFixtures.h"

#include <cstdio>
#include <fstream>
#include <ostream>
#include <random>
#include <sstream>

namespace sdl_testing {

namespace {

// Samples per pixel as stored in the file. A palette pixel counts as one, since it stores an index
// and its colour and alpha live in separate chunks.
int channels(int colourType) {
    switch (colourType) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE:
        return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    default:
        return 4;
    }
}

// libpng's errors longjmp back here: this frame holds no object with a destructor.
bool writeRows(FILE* out, const PngPicture& picture, unsigned char** rows) {
    // With no handlers given, libpng uses its own, which end an error with a longjmp, so the jump
    // buffer below must be set before any call that can fail.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height),
                 picture.bitDepth, picture.colourType, picture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The optional chunks are set before png_write_info, which writes everything that goes ahead
    // of the pixels. Without a tRNS chunk a palette picture is fully opaque.
    if (!picture.palette.empty())
        png_set_PLTE(png, info, picture.palette.data(), static_cast<int>(picture.palette.size()));
    if (!picture.paletteAlpha.empty())
        png_set_tRNS(png, info, picture.paletteAlpha.data(), static_cast<int>(picture.paletteAlpha.size()), nullptr);
    if (picture.transparent) png_set_tRNS(png, info, nullptr, 0, &*picture.transparent);
    png_write_info(png, info);
    // Takes the complete picture even when interlaced: libpng picks the Adam7 passes out of the
    // same rows.
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// `alpha` may be shorter than the palette: it covers the first entries and the rest are opaque. At
// depth 4 there are 16 entries, so {255, 255, 0} makes only index 2 see-through.
PngPicture palette(int width, int height, int depth, std::vector<unsigned char> alpha) {
    PngPicture p{width, height, PNG_COLOR_TYPE_PALETTE, depth, false, {}, std::move(alpha), std::nullopt};
    const int entries = 1 << depth;
    // The casts wrap at 256, so entry 7 has red 259 - 256 = 3. As 37 is odd, no two of up to 256
    // entries share a red value, and a wrong index shows as a wrong colour.
    for (int i = 0; i < entries; ++i)
        p.palette.push_back(
            {static_cast<png_byte>(i * 37), static_cast<png_byte>(255 - i * 11), static_cast<png_byte>(i * 101)});
    return p;
}

PngPicture plain(int width, int height, int colourType, int depth = 8, bool interlaced = false) {
    return {width, height, colourType, depth, interlaced, {}, {}, std::nullopt};
}

} // namespace

// Rounds up to whole bytes, as packed rows each start on a new byte: 11 grey pixels of 2 bits are
// 22 bits, hence 3 bytes.
std::size_t rowBytes(const PngPicture& picture) {
    const std::size_t bits = static_cast<std::size_t>(picture.width) *
                             static_cast<std::size_t>(channels(picture.colourType) * picture.bitDepth);
    return (bits + 7) / 8;
}

bool writePng(const std::filesystem::path& file, const PngPicture& picture, unsigned seed) {
    const std::size_t pitch = rowBytes(picture);
    std::vector<unsigned char> samples(pitch * static_cast<std::size_t>(picture.height));
    // The standard fixes this generator's sequence, so a seed gives the same samples with any
    // library.
    std::mt19937 random(seed);
    for (unsigned char& s : samples) s = static_cast<unsigned char>(random());
    // Keeps 8-bit indices inside the palette, which must not be empty here. Shallower indices are
    // packed several to a byte and are left alone, so those pictures need all 2^depth entries, as
    // palette() makes them.
    if (picture.colourType == PNG_COLOR_TYPE_PALETTE && picture.bitDepth == 8)
        for (unsigned char& s : samples) s = static_cast<unsigned char>(s % picture.palette.size());
    std::vector<unsigned char*> rows;
    rows.reserve(static_cast<std::size_t>(picture.height));
    // The pointers lead into `samples`, which must not be resized before writeRows returns.
    for (int y = 0; y < picture.height; ++y) rows.push_back(samples.data() + static_cast<std::size_t>(y) * pitch);
    FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return false;
    const bool written = writeRows(out, picture, rows.data());
    // Closes first, so the file is released even after a failed encode, and a failed final flush
    // also counts as failure. A false result can leave a partial file behind.
    return std::fclose(out) == 0 && written;
}

// Built on the first call, so it is ready even when test suites are registered during static
// initialisation; the reference stays good until the program exits.
const std::vector<PngFixture>& pngFixtures() {
    static const std::vector<PngFixture> fixtures = [] {
        png_color_16 key{};
        key.red = 12;
        key.green = 200;
        key.blue = 7;
        PngPicture keyed = plain(6, 4, PNG_COLOR_TYPE_RGB);
        keyed.transparent = key;
        // The last number caps the mip levels. 1000 is beyond any of these sizes, so the chain
        // runs down to 1x1; a cap of 2 stops 40x34 at 10x8.
        return std::vector<PngFixture>{
            {"rgbaEven", plain(16, 12, PNG_COLOR_TYPE_RGBA), 1000},
            {"rgbaOdd", plain(13, 9, PNG_COLOR_TYPE_RGBA), 1000},
            {"rgbaOddWidth", plain(9, 8, PNG_COLOR_TYPE_RGBA), 1000},
            {"rgbaOddHeight", plain(8, 7, PNG_COLOR_TYPE_RGBA), 1000},
            // Taller than a band of rows, so level 0 goes up in several pieces.
            {"rgbaTallerThanABand", plain(6, 75, PNG_COLOR_TYPE_RGBA), 1000},
            {"rgbaStopsAtLevelTwo", plain(40, 34, PNG_COLOR_TYPE_RGBA), 2},
            {"rgbaLevelZeroOnly", plain(10, 6, PNG_COLOR_TYPE_RGBA), 0},
            {"rgb", plain(10, 6, PNG_COLOR_TYPE_RGB), 1000},
            {"rgbColourKey", keyed, 1000},
            {"grey", plain(12, 5, PNG_COLOR_TYPE_GRAY), 1000},
            {"greyTwoBits", plain(11, 6, PNG_COLOR_TYPE_GRAY, 2), 1000},
            {"greyAlpha", plain(6, 6, PNG_COLOR_TYPE_GRAY_ALPHA), 1000},
            {"paletteWithAlpha", palette(12, 10, 8, {0, 40, 128, 200, 255, 90}), 1000},
            {"paletteOneTransparent", palette(7, 5, 4, {255, 255, 0}), 1000},
            {"paletteOneBit", palette(9, 4, 1, {}), 1000},
            {"rgb16", plain(8, 8, PNG_COLOR_TYPE_RGB, 16), 1000},
            {"rgba16Odd", plain(5, 7, PNG_COLOR_TYPE_RGBA, 16), 1000},
            {"grey16", plain(4, 6, PNG_COLOR_TYPE_GRAY, 16), 1000},
            {"oneColumn", plain(1, 13, PNG_COLOR_TYPE_RGBA), 1000},
            {"oneRow", plain(13, 1, PNG_COLOR_TYPE_RGB), 1000},
            {"onePixel", plain(1, 1, PNG_COLOR_TYPE_RGBA), 1000},
            {"interlaced", plain(11, 9, PNG_COLOR_TYPE_RGBA, 8, true), 1000},
        };
    }();
    return fixtures;
}

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const PngFixture& fixture, std::ostream* os) { *os << fixture.name; }

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Replaces what the file held. The temporary stream closes at the end of the statement, so the
// bytes can be read back at once; embedded zeros are kept, and a failed write is not reported.
void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

} // namespace sdl_testing
