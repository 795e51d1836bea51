#pragma once

// ETC2 block compression as OpenGL ES 3 samples it: RGB8 ETC2 (8 bytes a 4x4 block) and
// RGBA8 ETC2 with EAC alpha (16 bytes: the alpha block, then the colour block). The encoder
// writes the modes ETC1 already had (two half-blocks, each a base colour with one table of
// brightness steps: individual 4-bit bases or a 5-bit base and a 3-bit difference); the
// decoder reads those and reports the other ETC2 modes as not decodable here.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace etc2 {

enum class Format {
    Rgb8,  // GL_COMPRESSED_RGB8_ETC2: the picture has no see-through texel
    Rgba8, // GL_COMPRESSED_RGBA8_ETC2_EAC
};

// Bytes of one level of `width` x `height` in `format` (blocks cover the picture, rounded up).
std::size_t imageBytes(int width, int height, Format format);

// One 4x4 block of RGBA texels, rows top to bottom, four bytes a texel.
using Block = std::uint8_t[64];

// Colour and alpha of one block. The colour of a texel counts less the more see-through it
// is; errors in green count most, in blue least, as the eye weighs them.
void encodeColorBlock(const Block& texels, std::uint8_t out[8]);
void encodeAlphaBlock(const Block& texels, std::uint8_t out[8]);

// Into the RGB (or A) bytes of `texels`; false for a colour block in a mode the encoder
// never writes (T, H or planar).
bool decodeColorBlock(const std::uint8_t in[8], Block& texels);
void decodeAlphaBlock(const std::uint8_t in[8], Block& texels);

// A whole level, rows `pitch` bytes apart, blocks left to right and top to bottom, each
// row of blocks on one of `threads` workers.
std::vector<std::uint8_t> encodeImage(const std::uint8_t* rgba, int width, int height, int pitch, Format format,
                                      int threads);
// The level `data` holds, as packed RGBA rows (alpha 255 for Rgb8); empty when `data` is
// shorter than imageBytes or holds a block decodeColorBlock cannot read.
std::vector<std::uint8_t> decodeImage(const std::uint8_t* data, std::size_t size, int width, int height, Format format);

} // namespace etc2
