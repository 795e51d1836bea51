#include "engine/backend/sdl/TextCache.h"

#include "engine/backend/sdl/SdlFile.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <algorithm>

namespace engine {

namespace {

constexpr long long kKeepFrames = 90;

// The game's own copy under assets/fonts wins; the system's DejaVu is the fallback. Asked
// through SDL_RWops, which also sees the fonts inside an Android APK.
std::string findFont(const std::filesystem::path& assetsDir, const char* name) {
    for (const std::filesystem::path& dir :
         {assetsDir / "fonts", std::filesystem::path("/usr/share/fonts/truetype/dejavu")}) {
        if (fileExistsForSdl(dir / name)) return (dir / name).string();
    }
    return {};
}

} // namespace

TextCache::TextCache(const std::filesystem::path& assetsDir, const BackendLog& log) : log_(&log) {
    if (TTF_Init() != 0) {
        log_->error(std::string("cannot start SDL_ttf, no text will show: ") + TTF_GetError());
        return;
    }
    ttfReady_ = true;
    regular_ = findFont(assetsDir, "DejaVuSans.ttf");
    bold_ = findFont(assetsDir, "DejaVuSans-Bold.ttf");
    if (bold_.empty()) bold_ = regular_;
    if (regular_.empty())
        log_->error("missing font DejaVuSans.ttf (assets/fonts or fonts-dejavu-core): no text will show");
}

TextCache::~TextCache() {
    for (auto& [key, e] : entries_) deleteTexture(e.image.texture);
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttfReady_) TTF_Quit();
}

TTF_Font* TextCache::font(int pixelSize, bool bold) {
    if (regular_.empty()) return nullptr;
    auto [it, fresh] = fonts_.try_emplace({pixelSize, bold}, nullptr);
    if (fresh) {
        const std::string& file = bold ? bold_ : regular_;
        it->second = TTF_OpenFontRW(SDL_RWFromFile(file.c_str(), "rb"), 1, pixelSize);
        if (!it->second) log_->error("cannot open font " + file + ": " + TTF_GetError());
        else TTF_SetFontHinting(it->second, TTF_HINTING_LIGHT);
    }
    return it->second;
}

int TextCache::lineHeight(int pixelSize, bool bold) {
    TTF_Font* f = font(pixelSize, bold);
    return f ? TTF_FontLineSkip(f) : pixelSize;
}

const TextCache::Image* TextCache::get(const std::string& text, int pixelSize, bool bold, int wrapPixels, Align align) {
    if (text.empty()) return nullptr;
    pixelSize = std::clamp(pixelSize, 4, 400);
    std::string key = text;
    key += '\x1f' + std::to_string(pixelSize) + (bold ? "b" : "r") + std::to_string(wrapPixels) + "a" +
           std::to_string(static_cast<int>(align));
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return &it->second.image;
    }
    TTF_Font* f = font(pixelSize, bold);
    if (!f) return nullptr;
    TTF_SetFontWrappedAlign(f, align == Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                               : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                       : TTF_WRAPPED_ALIGN_CENTER);
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                          static_cast<Uint32>(std::max(0, wrapPixels)));
    if (!surface) return nullptr;
    Entry e;
    e.image.texture = uploadSurface(surface, false);
    e.image.lineHeight = TTF_FontLineSkip(f);
    e.lastUsed = frame_;
    SDL_FreeSurface(surface);
    if (!e.image.texture) return nullptr;
    return &entries_.emplace(std::move(key), e).first->second.image;
}

void TextCache::endFrame() {
    ++frame_;
    std::erase_if(entries_, [&](auto& kv) {
        if (frame_ - kv.second.lastUsed <= kKeepFrames) return false;
        deleteTexture(kv.second.image.texture);
        return true;
    });
}

} // namespace engine
