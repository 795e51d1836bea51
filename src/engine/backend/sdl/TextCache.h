#pragma once

#include "engine/backend/sdl/BackendLog.h"
#include "engine/backend/sdl/TextureCache.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

// SDL_ttf's own spelling of its font type, declared here to keep its header out.
typedef struct _TTF_Font TTF_Font; // NOLINT(bugprone-reserved-identifier)

namespace engine {

// Text rendered by SDL2_ttf into textures, kept while they are drawn and dropped a little
// after they stop being drawn (a ticking timer makes a new texture each second). DejaVu
// Sans draws Latin, Cyrillic and Greek; a language with a font of its own script under
// assets/fonts ("NotoSansCJK-<Language>-Regular.otf" and "-Bold.otf", the regional form of
// that language) draws every text whose characters that font holds with it.
class TextCache {
public:
    enum class Align { Left, Center, Right };

    struct Image {
        GlTexture texture;
        int lineHeight = 0; // pixels from one line to the next
        // DejaVu's line at this size: the line a label's character size stands for, so a
        // text in another script's font shows its glyphs as large as Latin ones.
        int lineBox = 0;
    };

    // The lines a text is drawn in, and the size they take.
    struct Layout {
        std::vector<std::string> lines;
        int width = 0;
        int height = 0;
        int lineHeight = 0;
        int lineBox = 0;        // as Image::lineBox
        bool ownScript = false; // drawn with the language's own font, not DejaVu
        bool allGlyphs = true;  // the font holds every character of the text
    };

    TextCache(const std::filesystem::path& assetsDir, const BackendLog& log);
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;
    ~TextCache();

    bool available() const { return !latin_.regular.empty(); }
    // The fonts of the language's script from now on ("Japanese", "German", ...).
    void setLanguage(const std::string& language);
    // Null for empty text or when no font could be opened. wrapPixels 0: break only at
    // newlines.
    const Image* get(const std::string& text, int pixelSize, bool bold, int wrapPixels, Align align);
    // How get() lays the text out, without rendering (no GL needed).
    std::optional<Layout> layout(const std::string& text, int pixelSize, bool bold, int wrapPixels);
    // DejaVu's line height at a font size (Image::lineBox), without rendering.
    int lineHeight(int pixelSize, bool bold);
    void endFrame();

private:
    struct Family {
        std::string regular, bold;
    };
    TTF_Font* font(const Family& family, int pixelSize, bool bold);
    // The language's own font when it holds every character of the text, else DejaVu.
    TTF_Font* fontFor(const std::string& text, int pixelSize, bool bold, bool* ownScript = nullptr);

    struct Entry {
        Image image;
        long long lastUsed = 0;
    };
    const BackendLog* log_;
    std::filesystem::path assetsDir_;
    Family latin_;
    Family script_; // empty for languages DejaVu draws
    std::string language_;
    std::map<std::tuple<std::string, int, bool>, TTF_Font*> fonts_; // by file, size, bold
    std::unordered_map<std::string, Entry> entries_;
    long long frame_ = 0;
    bool ttfReady_ = false;
};

// Breaks `text` into lines no wider than `wrapPixels` as `font` draws them: at spaces, and
// between the characters of Chinese and Japanese text (never before closing punctuation
// or small kana, never after an opening bracket). Newlines always break; a piece wider
// than the line is cut between characters. wrapPixels 0: only the newlines.
std::vector<std::string> wrapLines(TTF_Font* font, const std::string& text, int wrapPixels);

} // namespace engine
