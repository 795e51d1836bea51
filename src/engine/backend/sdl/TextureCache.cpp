#include "engine/backend/sdl/TextureCache.h"

#include "engine/backend/sdl/GraphicsMemory.h"
#include "engine/backend/sdl/Mipmaps.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef QUINTARO_PNG_ROWS
#include "engine/backend/sdl/PngRows.h"
#endif

namespace engine {

namespace {

// Storage for every level at once: given level by level, the driver keeps level 0 on its
// own and copies it into a full chain when the texture is first drawn, and for the face
// atlas that copy is the largest peak of the game. The texture is left bound.
GlTexture makeTexture(int width, int height, int levels, bool mipmaps) {
    GlTexture t;
    t.width = width;
    t.height = height;
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glTexStorage2D(GL_TEXTURE_2D, levels, GL_RGBA8, width, height);
    GraphicsMemory::shared().allocated(GraphicsMemory::Kind::Texture, t.id,
                                       GraphicsMemory::rgbaTextureBytes(width, height, levels));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    return t;
}

// `rows` into level `level` of the bound texture, its first row at `y`.
void uploadRows(int level, int y, const MipLevel& rows) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rows.pitch / 4);
    glTexSubImage2D(GL_TEXTURE_2D, level, 0, y, rows.width, rows.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

// The levels below `from`, which is level `fromLevel`, down to `maxLevel`. They are filtered
// here rather than by glGenerateMipmap: a software driver compiles a blit program for that,
// which costs more at start than the filtering itself.
void uploadSmallerLevels(const MipLevel& from, int fromLevel, int maxLevel) {
    int level = fromLevel;
    forEachSmallerLevel(from, maxLevel - fromLevel, [&](const MipLevel& smaller) { uploadRows(++level, 0, smaller); });
}

// Pictures larger than the driver's largest texture would leave a texture without storage.
std::optional<Error> checkSize(int width, int height) {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (width > 0 && height > 0 && width <= largest && height <= largest) return std::nullopt;
    return Error{"the picture is " + std::to_string(width) + "x" + std::to_string(height) +
                 ", beyond this driver's largest texture (" + std::to_string(largest) + ")"};
}

struct RwClose {
    void operator()(SDL_RWops* source) const { SDL_RWclose(source); }
};
using RwFile = std::unique_ptr<SDL_RWops, RwClose>;

Result<GlTexture> loadWhole(RwFile source, int maxLevel) {
    SDL_Surface* surface = IMG_Load_RW(source.release(), 1);
    if (!surface) return Error{IMG_GetError()};
    if (auto tooLarge = checkSize(surface->w, surface->h)) {
        SDL_FreeSurface(surface);
        return *tooLarge;
    }
    const GlTexture t = uploadSurface(surface, true, maxLevel);
    SDL_FreeSurface(surface);
    if (!t) return Error{std::string("cannot convert the picture to RGBA: ") + SDL_GetError()};
    return t;
}

#ifdef QUINTARO_PNG_ROWS
// Rows of level 0 decoded and uploaded at a time: large enough that the calls cost nothing,
// small enough that a band of the widest picture stays well under a megabyte.
constexpr int kBandRows = 32;
#endif

} // namespace

void deleteTexture(GlTexture texture) {
    if (!texture.id) return;
    GraphicsMemory::shared().released(GraphicsMemory::Kind::Texture, texture.id);
    glDeleteTextures(1, &texture.id);
}

void OpaqueBounds::addRow(const unsigned char* row, int width, int y) {
    int first = width, last = -1;
    for (int x = 0; x < width; ++x)
        if (row[x * 4 + 3] != 0) {
            first = std::min(first, x);
            last = x;
        }
    if (last < 0) return;
    if (empty()) *this = {first, y, last + 1, y + 1};
    else *this = {std::min(x0, first), std::min(y0, y), std::max(x1, last + 1), y + 1};
}

GlTexture uploadSurface(SDL_Surface* surface, bool mipmaps, int maxLevel) {
    if (!surface) return {};
    // ABGR8888 is R, G, B, A in memory on little-endian machines: GL's RGBA bytes. A decoded
    // PNG mostly is that already, and a second copy of a large picture is only a peak.
    const bool asIs = surface->format->format == SDL_PIXELFORMAT_ABGR8888 && surface->pitch % 4 == 0;
    SDL_Surface* rgba = asIs ? surface : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    if (!rgba) return {};
    const int levels = mipmaps ? levelCount(rgba->w, rgba->h, maxLevel) : 1;
    GlTexture t = makeTexture(rgba->w, rgba->h, levels, mipmaps);
    const MipLevel base{static_cast<const unsigned char*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch};
    for (int y = 0; y < rgba->h; ++y)
        t.opaque.addRow(base.pixels + static_cast<std::ptrdiff_t>(y) * rgba->pitch, rgba->w, y);
    uploadRows(0, 0, base);
    if (mipmaps) uploadSmallerLevels(base, 0, maxLevel);
    if (rgba != surface) SDL_FreeSurface(rgba);
    return t;
}

#ifdef QUINTARO_PNG_ROWS
Result<GlTexture> uploadPngRows(PngRows& rows, int maxLevel) {
    const int width = rows.width();
    const int height = rows.height();
    if (rows.interlaced()) return Error{"an interlaced picture cannot be read row by row"};
    if (auto tooLarge = checkSize(width, height)) return *tooLarge;
    const int levels = levelCount(width, height, maxLevel);
    GlTexture t = makeTexture(width, height, levels, true);
    // Level 1 is built from level 0's rows as they pass; the rest come from level 1.
    std::optional<LevelHalver> half;
    if (levels > 1) half.emplace(width, height);
    const int pitch = width * 4;
    std::vector<unsigned char> band(static_cast<std::size_t>(pitch) *
                                    static_cast<std::size_t>(std::min(kBandRows, height)));
    for (int y = 0; y < height;) {
        const int count = std::min(kBandRows, height - y);
        for (int i = 0; i < count; ++i) {
            unsigned char* row = band.data() + static_cast<std::ptrdiff_t>(i) * pitch;
            if (!rows.readRow(row)) {
                deleteTexture(t);
                return Error{rows.error()};
            }
            if (half) half->addRow(row);
            t.opaque.addRow(row, width, y + i);
        }
        uploadRows(0, y, {band.data(), width, count, pitch});
        y += count;
    }
    band = {};
    if (half) {
        uploadRows(1, 0, half->level());
        uploadSmallerLevels(half->level(), 1, maxLevel);
    }
    return t;
}
#endif

namespace {

Result<GlTexture> loadTexture(const std::filesystem::path& file, int maxLevel) {
    RwFile source(SDL_RWFromFile(file.c_str(), "rb"));
    if (!source) return Error{SDL_GetError()};
#ifdef QUINTARO_PNG_ROWS
    // A PNG goes to its texture a band of rows at a time, so the whole picture is never in
    // memory beside the texture's own storage. Interlaced ones and other formats are decoded
    // whole.
    if (PngRows::isPng(source.get())) {
        PngRows rows;
        if (!rows.open(source.get())) return Error{rows.error()};
        if (!rows.interlaced()) return uploadPngRows(rows, maxLevel);
        if (SDL_RWseek(source.get(), 0, RW_SEEK_SET) < 0) return Error{SDL_GetError()};
    }
#endif
    return loadWhole(std::move(source), maxLevel);
}

} // namespace

TextureCache::~TextureCache() {
    for (auto& [file, decoding] : pending_)
        if (SDL_Surface* surface = decoding.get().surface) SDL_FreeSurface(surface);
    for (auto& [file, t] : textures_) deleteTexture(t);
}

void TextureCache::useCompressed(std::filesystem::path assetsDir, std::filesystem::path compressedDir,
                                 CompressedFormats formats) {
    assetsDir_ = std::move(assetsDir);
    compressedDir_ = std::move(compressedDir);
    compressed_ = formats;
}

std::optional<std::filesystem::path> TextureCache::compressedFile(const std::filesystem::path& file) const {
    if (!compressed_.any() || assetsDir_.empty()) return std::nullopt;
    const std::filesystem::path relative = file.lexically_relative(assetsDir_);
    if (relative.empty() || *relative.begin() == "..") return std::nullopt;
    std::filesystem::path ktx = compressedDir_ / relative;
    ktx.replace_extension(".ktx");
    // Through SDL_RWops, which also reads an Android package's assets.
    const RwFile probe(SDL_RWFromFile(ktx.c_str(), "rb"));
    if (!probe) return std::nullopt;
    return ktx;
}

void TextureCache::prefetch([[maybe_unused]] const std::vector<std::filesystem::path>& files) {
#ifndef __EMSCRIPTEN__
    for (const std::filesystem::path& file : files) {
        const std::string key = file.string();
        if (textures_.contains(key) || pending_.contains(key)) continue;
        // A KTX file is read straight into its texture: nothing to decode ahead.
        if (compressedFile(file)) continue;
        // SDL_image and SDL's surfaces keep no shared state: a worker may decode alone.
        pending_.emplace(key, std::async(std::launch::async, [file] {
                             Decoded d;
                             SDL_Surface* read = IMG_Load(file.c_str());
                             if (!read) {
                                 d.error = IMG_GetError();
                                 return d;
                             }
                             d.surface = read->format->format == SDL_PIXELFORMAT_ABGR8888
                                             ? read
                                             : SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_ABGR8888, 0);
                             if (d.surface != read) SDL_FreeSurface(read);
                             if (!d.surface) d.error = "cannot convert the picture to RGBA";
                             return d;
                         }));
    }
#endif
}

GlTexture TextureCache::get(const std::filesystem::path& file, int maxLevel, std::string_view consequence) {
    auto [it, fresh] = textures_.try_emplace(file.string());
    if (!fresh) return it->second;
#ifdef __GLIBC__
    // Compiling GL programs leaves the heap full of freed blocks; giving them back before a
    // large decode keeps them out of the peak that the decode and upload make.
    malloc_trim(0);
#endif
    Result<GlTexture> loaded = Error{""};
    if (const auto ktx = compressedFile(file)) {
        const RwFile source(SDL_RWFromFile(ktx->c_str(), "rb"));
        Result<GlTexture> compressed = source ? loadKtx(source.get(), maxLevel, compressed_) : Error{SDL_GetError()};
        if (compressed) {
            it->second = compressed.value();
            return it->second;
        }
        log_->error("cannot load compressed texture " + ktx->string() + ": " + compressed.error().message +
                    "; the picture is read from " + file.filename().string() + " instead");
    }
    if (auto decoding = pending_.find(file.string()); decoding != pending_.end()) {
        const Decoded d = decoding->second.get();
        pending_.erase(decoding);
        if (!d.surface) loaded = Error{d.error};
        else if (auto tooLarge = checkSize(d.surface->w, d.surface->h)) loaded = *tooLarge;
        else if (const GlTexture t = uploadSurface(d.surface, true, maxLevel)) loaded = t;
        else loaded = Error{std::string("cannot upload the picture: ") + SDL_GetError()};
        if (d.surface) SDL_FreeSurface(d.surface);
    } else {
        loaded = loadTexture(file, maxLevel);
    }
    if (!loaded) {
        log_->error("cannot load texture " + file.string() + ": " + loaded.error().message + std::string(consequence));
        return {};
    }
    it->second = loaded.value();
    return it->second;
}

} // namespace engine
