#include "engine/backend/sdl/PngRows.h"

#include <SDL2/SDL_rwops.h>
#include <csetjmp>
#include <cstdio>
#include <png.h>

// libpng reports a fault by a longjmp back to the last setjmp. A longjmp that skips a C++
// destructor is undefined, so the functions below that call setjmp, and the callbacks
// libpng calls, hold no object with a destructor: only plain values and members.

namespace engine {

namespace {

constexpr std::size_t kSignatureBytes = 8;

} // namespace

PngRows::~PngRows() {
    if (png_) png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr);
}

bool PngRows::isPng(SDL_RWops* source) {
    unsigned char signature[kSignatureBytes] = {};
    const std::size_t got = SDL_RWread(source, signature, 1, kSignatureBytes);
    SDL_RWseek(source, -static_cast<Sint64>(got), RW_SEEK_CUR);
    return got == kSignatureBytes && png_sig_cmp(signature, 0, kSignatureBytes) == 0;
}

bool PngRows::fail(const char* message) {
    failed_ = true;
    std::snprintf(error_, sizeof error_, "%s", message);
    return false;
}

void PngRows::onError(png_struct_def* png, const char* message) {
    auto* self = static_cast<PngRows*>(png_get_error_ptr(png));
    self->fail(message);
    png_longjmp(png, 1);
}

// Warnings (a damaged text chunk, an unknown colour profile) do not stop the picture.
void PngRows::onWarning(png_struct_def*, const char*) {}

void PngRows::onRead(png_struct_def* png, unsigned char* data, std::size_t length) {
    auto* self = static_cast<PngRows*>(png_get_io_ptr(png));
    if (SDL_RWread(self->source_, data, 1, length) != length) png_error(png, "the file ends before the picture does");
}

bool PngRows::open(SDL_RWops* source) {
    if (png_) return fail("the reader is open already");
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, &PngRows::onError, &PngRows::onWarning);
    if (!png_) return fail("out of memory for the PNG reader");
    info_ = png_create_info_struct(png_);
    if (!info_) return fail("out of memory for the PNG reader");
    source_ = source;
    if (setjmp(png_jmpbuf(png_))) return false; // onError has recorded why
    png_set_read_fn(png_, this, &PngRows::onRead);
    png_read_info(png_, info_);
    const png_byte colour = png_get_color_type(png_, info_);
    const png_byte depth = png_get_bit_depth(png_, info_);
    // Whatever the file holds becomes 8-bit R, G, B, A, as SDL_image would decode it.
    if (depth == 16) png_set_strip_16(png_);
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png_);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png_);
    const bool transparency = png_get_valid(png_, info_, PNG_INFO_tRNS) != 0;
    if (transparency) png_set_tRNS_to_alpha(png_);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png_);
    if (!(colour & PNG_COLOR_MASK_ALPHA) && !transparency) png_set_filler(png_, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png_, info_);
    width_ = static_cast<int>(png_get_image_width(png_, info_));
    height_ = static_cast<int>(png_get_image_height(png_, info_));
    interlaced_ = png_get_interlace_type(png_, info_) != PNG_INTERLACE_NONE;
    if (png_get_rowbytes(png_, info_) != static_cast<std::size_t>(width_) * 4)
        return fail("the PNG's pixels do not decode to four bytes each");
    return true;
}

bool PngRows::readRow(unsigned char* row) {
    if (failed_) return false;
    if (!png_ || !source_) return fail("no PNG file is open");
    if (rowsRead_ >= height_) return fail("every row of the picture has been read");
    if (setjmp(png_jmpbuf(png_))) return false; // onError has recorded why
    png_read_row(png_, row, nullptr);
    ++rowsRead_;
    return true;
}

} // namespace engine
