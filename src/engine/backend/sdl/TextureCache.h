#pragma once

#include "engine/Result.h"
#include "engine/backend/sdl/BackendLog.h"
#include "engine/backend/sdl/GlTexture.h"
#include "engine/backend/sdl/KtxTexture.h"

#include <GLES3/gl3.h>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct SDL_Surface;

namespace engine {

// Uploads an SDL surface (any format) as an RGBA texture. With `mipmaps` the texture is
// filtered trilinearly down to `maxLevel` (atlases stop before their cells bleed together).
GlTexture uploadSurface(SDL_Surface* surface, bool mipmaps, int maxLevel = 1000);
// Deletes the texture and takes it off the graphics memory account.
void deleteTexture(GlTexture texture);

#ifdef QUINTARO_PNG_ROWS
class PngRows;

// The picture `rows` decodes (open, not interlaced) as a mipmapped RGBA texture, the same
// texture uploadSurface makes of the whole picture, made a band of rows at a time. On a
// fault no texture is left behind.
Result<GlTexture> uploadPngRows(PngRows& rows, int maxLevel = 1000);
#endif

// Image files loaded once through SDL_RWops and kept for the life of the context: PNG files
// row by row where libpng is at hand, others whole through SDL_image. A file that will not
// load is reported once; its materials then draw their colour alone. Where the context
// takes ETC2 and the build made a KTX file of a picture, that is loaded instead; a KTX file
// that will not load is reported and the picture comes from its PNG.
class TextureCache {
public:
    explicit TextureCache(const BackendLog& log) : log_(&log) {}
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache();

    // Starts decoding these files on worker threads, so a later get() of one only uploads
    // it: the splash asks for the next scene's pictures while it shows. A prefetched
    // picture is held whole until taken (the row-by-row path keeps only a band), so only a
    // scene's few pictures are asked for. Files loaded or pending already are skipped. The
    // browser has no threads here: nothing is prefetched there.
    void prefetch(const std::vector<std::filesystem::path>& files);

    // KTX files of the pictures under `assetsDir` lie under `compressedDir`, at the same
    // path with ".ktx" (assets/textures/faces/atlas.png: etc2/textures/faces/atlas.ktx).
    // They are used where `formats` takes theirs; with none taken, never looked for.
    void useCompressed(std::filesystem::path assetsDir, std::filesystem::path compressedDir, CompressedFormats formats);
    // The KTX file that stands for `file`, when it lies where one would (whether it loads or not).
    std::optional<std::filesystem::path> compressedFile(const std::filesystem::path& file) const;
    // Files being decoded or decoded and not yet taken.
    std::size_t prefetching() const { return pending_.size(); }

    // The texture of the file; a null one when it will not load. The report names the file
    // and the reason, followed by `consequence` (what the caller does without it).
    GlTexture get(const std::filesystem::path& file, int maxLevel = 1000, std::string_view consequence = {});

private:
    const BackendLog* log_;
    struct Decoded {
        SDL_Surface* surface = nullptr; // RGBA; null when the file did not decode
        std::string error;
    };
    std::unordered_map<std::string, std::future<Decoded>> pending_;
    std::unordered_map<std::string, GlTexture> textures_;
    std::filesystem::path assetsDir_, compressedDir_;
    CompressedFormats compressed_;
};

} // namespace engine
