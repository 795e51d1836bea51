#include "engine/backend/sdl/TextureCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

namespace engine {

GlTexture uploadSurface(SDL_Surface* surface, bool mipmaps, int maxLevel) {
    if (!surface) return {};
    // ABGR8888 is R, G, B, A in memory on little-endian machines: GL's RGBA bytes.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    if (!rgba) return {};
    GlTexture t{0, rgba->w, rgba->h};
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmaps) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, maxLevel);
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    SDL_FreeSurface(rgba);
    return t;
}

TextureCache::~TextureCache() {
    for (auto& [file, t] : textures_)
        if (t.id) glDeleteTextures(1, &t.id);
}

GlTexture TextureCache::get(const std::filesystem::path& file, int maxLevel, std::string_view consequence) {
    auto [it, fresh] = textures_.try_emplace(file.string());
    if (!fresh) return it->second;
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
