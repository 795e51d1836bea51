#pragma once

#include "engine/backend/sdl/BackendLog.h"
#include "engine/backend/sdl/TextureCache.h"

#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>

// SDL_ttf's own spelling of its font type, declared here to keep its header out.
typedef struct _TTF_Font TTF_Font; // NOLINT(bugprone-reserved-identifier)

namespace engine {

// Text rendered by SDL2_ttf (DejaVu Sans: Latin and Cyrillic, UTF-8) into textures, kept
// while they are drawn and dropped a little after they stop being drawn (a ticking timer
// makes a new texture each second).
class TextCache {
public:
    enum class Align { Left, Center, Right };

    struct Image {
        GlTexture texture;
        int lineHeight = 0; // pixels from one line to the next
    };

    TextCache(const std::filesystem::path& assetsDir, const BackendLog& log);
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;
    ~TextCache();

    bool available() const { return !regular_.empty(); }
    // Null for empty text or when no font could be opened. wrapPixels 0: break only at
    // newlines.
    const Image* get(const std::string& text, int pixelSize, bool bold, int wrapPixels, Align align);
    // The line height a font size gives, without rendering.
    int lineHeight(int pixelSize, bool bold);
    void endFrame();

private:
    TTF_Font* font(int pixelSize, bool bold);

    struct Entry {
        Image image;
        long long lastUsed = 0;
    };
    const BackendLog* log_;
    std::string regular_, bold_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    std::unordered_map<std::string, Entry> entries_;
    long long frame_ = 0;
    bool ttfReady_ = false;
};

} // namespace engine
