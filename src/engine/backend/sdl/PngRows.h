#pragma once

// Decodes a PNG file one row at a time, so a large picture can go to its texture without
// ever being whole in memory. Built where libpng is found (QUINTARO_PNG_ROWS): the desktop,
// not the browser.

#include <cstddef>

struct SDL_RWops;
struct png_struct_def;
struct png_info_def;

namespace engine {

class PngRows {
public:
    PngRows() = default;
    PngRows(const PngRows&) = delete;
    PngRows& operator=(const PngRows&) = delete;
    ~PngRows();

    // Whether `source` starts with the PNG signature; it is read from where it stands and
    // sought back there.
    static bool isPng(SDL_RWops* source);

    // Reads the header from `source` (borrowed: it must outlive the reader) and sets up the
    // decoding to 8-bit R, G, B, A. False on a fault; error() says why.
    bool open(SDL_RWops* source);

    int width() const { return width_; }
    int height() const { return height_; }
    // Interlaced pictures come in passes, each over the whole height, so no row is final
    // before the last: they cannot be read row by row.
    bool interlaced() const { return interlaced_; }

    // The next row of the picture into `row` (width() * 4 bytes). False on a fault (a
    // damaged or cut-off file, reading past the last row); error() says why.
    bool readRow(unsigned char* row);

    const char* error() const { return error_; }

private:
    static void onError(png_struct_def* png, const char* message);
    static void onWarning(png_struct_def* png, const char* message);
    static void onRead(png_struct_def* png, unsigned char* data, std::size_t length);
    bool fail(const char* message);

    png_struct_def* png_ = nullptr;
    png_info_def* info_ = nullptr;
    SDL_RWops* source_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int rowsRead_ = 0;
    bool interlaced_ = false;
    bool failed_ = false;
    char error_[200] = "";
};

} // namespace engine
