#include "engine/backend/sdl/TextureCache.h"

#include "engine/backend/sdl/Mipmaps.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace engine {

GlTexture uploadSurface(SDL_Surface* surface, bool mipmaps, int maxLevel) {
    if (!surface) return {};
    // ABGR8888 is R, G, B, A in memory on little-endian machines: GL's RGBA bytes. A decoded
    // PNG mostly is that already, and a second copy of a large picture is only a peak.
    const bool asIs = surface->format->format == SDL_PIXELFORMAT_ABGR8888 && surface->pitch % 4 == 0;
    SDL_Surface* rgba = asIs ? surface : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    if (!rgba) return {};
    GlTexture t{0, rgba->w, rgba->h};
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    // Storage for every level at once: given level by level, the driver keeps level 0 on
    // its own and copies it into a full chain when the texture is first drawn, and for the
    // face atlas that copy is the largest peak of the game.
    const int levels = mipmaps ? levelCount(rgba->w, rgba->h, maxLevel) : 1;
    glTexStorage2D(GL_TEXTURE_2D, levels, GL_RGBA8, rgba->w, rgba->h);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, rgba->w, rgba->h, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    if (mipmaps) {
        // The smaller levels are filtered here rather than by glGenerateMipmap: a software
        // driver compiles a blit program for that, which costs more at start than the
        // filtering itself.
        const MipLevel base{static_cast<const unsigned char*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch};
        int level = 0;
        forEachSmallerLevel(base, maxLevel, [&](const MipLevel& smaller) {
            glTexSubImage2D(GL_TEXTURE_2D, ++level, 0, 0, smaller.width, smaller.height, GL_RGBA, GL_UNSIGNED_BYTE,
                            smaller.pixels);
        });
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (rgba != surface) SDL_FreeSurface(rgba);
    return t;
}

TextureCache::~TextureCache() {
    for (auto& [file, t] : textures_)
        if (t.id) glDeleteTextures(1, &t.id);
}

GlTexture TextureCache::get(const std::filesystem::path& file, int maxLevel, std::string_view consequence) {
    auto [it, fresh] = textures_.try_emplace(file.string());
    if (!fresh) return it->second;
#ifdef __GLIBC__
    // Compiling GL programs leaves the heap full of freed blocks; giving them back before a
    // large decode keeps them out of the peak that the decode and upload make.
    malloc_trim(0);
#endif
    SDL_Surface* surface = IMG_Load_RW(SDL_RWFromFile(file.c_str(), "rb"), 1);
    if (!surface) {
        log_->error("cannot load texture " + file.string() + ": " + IMG_GetError() + std::string(consequence));
        return {};
    }
    it->second = uploadSurface(surface, true, maxLevel);
    SDL_FreeSurface(surface);
    return it->second;
}

} // namespace engine
