#pragma once

#include "engine/Result.h"
#include "engine/backend/sdl/GlTexture.h"

#include <GLES3/gl3.h>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

struct SDL_RWops;

namespace engine {

// The ETC2 formats a GL context takes. Core in OpenGL ES 3; WebGL 2 lists them only with
// WEBGL_compressed_texture_etc, so the context is asked rather than assumed.
struct CompressedFormats {
    bool rgb8Etc2 = false;     // GL_COMPRESSED_RGB8_ETC2
    bool rgba8Etc2Eac = false; // GL_COMPRESSED_RGBA8_ETC2_EAC
    bool any() const { return rgb8Etc2 || rgba8Etc2Eac; }
    bool takes(GLenum format) const;
    // What the current context lists in GL_COMPRESSED_TEXTURE_FORMATS.
    static CompressedFormats ofContext();
};

// The formats to load KTX files in, from what the context `offers`: none on a software
// rasteriser (`renderer` is GL_RENDERER), which decodes ETC2 to RGBA at upload and keeps
// the compressed copy besides, so the KTX would cost more memory than the PNG. `override`
// (QUINTARO_COMPRESSED_TEXTURES) "always" takes what is offered anyway, "never" takes none:
// the memory benchmark measures a phone's path on this machine with it.
CompressedFormats chooseCompressedFormats(CompressedFormats offered, std::string_view renderer,
                                          std::string_view override);
// chooseCompressedFormats for the current context and environment.
CompressedFormats compressedFormatsToUse();

// Bytes of one level of `width` x `height` in an ETC2 format (4x4 blocks, rounded up).
std::int64_t etc2LevelBytes(GLenum format, int width, int height);

// What the head of a KTX 1.1 file says about an ETC2 texture, checked: one face, one layer,
// a 2D picture no larger than `largest`, levels no more than its mip chain has, and where
// its first level starts.
struct KtxHeader {
    GLenum format = 0;
    int width = 0;
    int height = 0;
    int levels = 0;
    OpaqueBounds opaque; // from the file's "opaque" entry; empty when it has none
    std::size_t levelsAt = 0;
};
Result<KtxHeader> readKtxHeader(const std::vector<std::uint8_t>& head, int largest);
// Bytes of the fixed head before the key/value entries.
constexpr std::size_t kKtxFixedHead = 64;

// The texture of a KTX file of ETC2 levels, down to `maxLevel` or as many as the file has.
// A file that is not such a texture, that this context does not take, or that ends early
// gives an error and leaves no texture behind. The account counts the compressed bytes.
Result<GlTexture> loadKtx(SDL_RWops* file, int maxLevel, const CompressedFormats& formats);

} // namespace engine
