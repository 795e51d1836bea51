/*
 * Turns strings into textures and keeps them while they are in use. A request picks one font for
 * the whole text, breaks the text into lines by its script, renders it with SDL_ttf and stores the
 * picture under a key of text, size, weight, wrap width and alignment. layout() takes the same
 * path through font and line breaking without rendering, so its measurements describe the picture
 * get() makes. endFrame() moves the frame count that ages the pictures, and setLanguage() drops
 * them because the font choice may change; both end the life of pointers that get() returned.
 */
#include "engine/backend/sdl/TextCache.h"

#include "engine/backend/sdl/SdlFile.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <algorithm>
#include <string_view>

namespace engine {

namespace {

// A picture last used in frame 10 survives through frame 100 and goes when the count reaches 101.
constexpr long long kKeepFrames = 90;

// The game's own copy under assets/fonts wins; the system's DejaVu is the fallback. Asked
// through SDL_RWops, which also sees the fonts inside an Android APK.
std::string findFont(const std::filesystem::path& assetsDir, const char* name) {
    for (const std::filesystem::path& dir :
         {assetsDir / "fonts", std::filesystem::path("/usr/share/fonts/truetype/dejavu")}) {
        if (fileExistsForSdl(dir / name)) return (dir / name).string();
    }
    // An empty path means no font was found; font() turns it into a null font.
    return {};
}

// One code point of UTF-8 at `at`, and where the next begins. A broken sequence reads as
// its first byte alone.
char32_t decode(std::string_view s, std::size_t at, std::size_t& next) {
    const auto b = static_cast<unsigned char>(s[at]);
    // The number of continuation bytes, read from the lead byte's high bits; -1 marks a byte that
    // cannot start a sequence.
    const int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    if (extra <= 0 || at + static_cast<std::size_t>(extra) >= s.size()) {
        next = at + 1;
        return extra == 0 ? b : 0xFFFD;
    }
    // Keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 further bytes. For C3 A9 that is
    // 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
    char32_t c = b & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        const auto t = static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
        if ((t & 0xC0) != 0x80) {
            // Steps over one byte only, so a valid character that starts inside the broken
            // sequence is still read.
            next = at + 1;
            return 0xFFFD;
        }
        c = (c << 6) | (t & 0x3F);
    }
    next = at + 1 + static_cast<std::size_t>(extra);
    return c;
}

// Scripts written without spaces between words: a line may break between any two of
// their characters. Hangul is written with spaces and breaks there.
bool breaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x303F) || (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) || c >= 0x20000;
}

// If the width runs out at one of these, the line ends at an earlier break. Where two characters
// fit, "あい。" becomes "あ" and "い。", not a line that starts with the full stop.
constexpr std::u32string_view kNoLineStart =
    U"、。，．・：；？！ー）」』】〕〉》”’…‥ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々ゝゞヽヾ).,!?:;%";
constexpr std::u32string_view kNoLineEnd = U"（「『【〔〈《“‘(";

// U+3000 is the full-width space. A no-break space is not listed, so it gives no place to break.
bool isSpace(char32_t c) { return c == U' ' || c == U'\u3000'; }

int widthOf(TTF_Font* font, const std::string& line) {
    int w = 0;
    int h = 0;
    // A line that cannot be measured counts as 0 wide, so it is taken to fit.
    if (line.empty() || TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Greedy: the line grows one character at a time, is measured whole, and on overflow is cut at the
// latest break. With room for five equal characters, "one two" overflows at "w", so "one" goes out
// and reading resumes at "t". Positions are byte offsets that fall on character starts.
void wrapParagraph(TTF_Font* font, std::string_view text, int wrapPixels, std::vector<std::string>& out) {
    std::size_t lineStart = 0;
    // The latest place the line may end: where the line's text stops, and where the next
    // line begins (past a space, which a break swallows).
    std::size_t breakEnd = std::string_view::npos;
    std::size_t breakResume = 0;
    char32_t previous = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t next = at;
        const char32_t c = decode(text, at, next);
        // Between two characters of a script without spaces, unless the next one may not
        // begin a line or the last one may not end it.
        if (at > lineStart && !isSpace(previous) && !isSpace(c) && (breaksAnywhere(previous) || breaksAnywhere(c)) &&
            kNoLineStart.find(c) == std::u32string_view::npos &&
            kNoLineEnd.find(previous) == std::u32string_view::npos) {
            breakEnd = at;
            breakResume = at;
        }
        // Each space of a run moves the break on, so only the last is swallowed and the others
        // stay at the line's end. Spaces do not trigger the overflow test below, so they may hang
        // past the width.
        if (isSpace(c) && at > lineStart) {
            breakEnd = at;
            breakResume = next;
        }
        // Requiring a character before this one gives each line at least one, even if it is wider
        // than wrapPixels; without that the loop would not advance.
        if (!isSpace(c) && widthOf(font, std::string(text.substr(lineStart, next - lineStart))) > wrapPixels &&
            at > lineStart) {
            if (breakEnd != std::string_view::npos && breakEnd > lineStart) {
                out.emplace_back(text.substr(lineStart, breakEnd - lineStart));
                lineStart = breakResume;
            } else {
                // A word longer than the line has no break place, so it is cut before the
                // character that overflowed.
                out.emplace_back(text.substr(lineStart, at - lineStart));
                lineStart = at;
            }
            // Read the new line again from its start.
            breakEnd = std::string_view::npos;
            previous = 0;
            at = lineStart;
            continue;
        }
        previous = c;
        at = next;
    }
    // Also runs for an empty paragraph, which keeps blank lines.
    out.emplace_back(text.substr(std::min(lineStart, text.size())));
}

} // namespace

// Returns at least one line, even for empty text, which get() relies on when it strips the last
// newline. "a\n\nb" gives "a", "" and "b". A width of 0 or less, or a null font, splits at
// newlines only.
std::vector<std::string> wrapLines(TTF_Font* font, const std::string& text, int wrapPixels) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        const std::string_view paragraph =
            std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (wrapPixels > 0 && font) wrapParagraph(font, paragraph, wrapPixels, lines);
        else lines.emplace_back(paragraph);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// The log is kept by pointer and used later, so it must outlive the cache. If SDL_ttf does not
// start, the font paths stay empty and get() returns null.
TextCache::TextCache(const std::filesystem::path& assetsDir, const BackendLog& log)
    : log_(&log), assetsDir_(assetsDir) {
    if (TTF_Init() != 0) {
        log_->error(std::string("cannot start SDL_ttf, no text will show: ") + TTF_GetError());
        return;
    }
    ttfReady_ = true;
    latin_.regular = findFont(assetsDir, "DejaVuSans.ttf");
    latin_.bold = findFont(assetsDir, "DejaVuSans-Bold.ttf");
    if (latin_.bold.empty()) latin_.bold = latin_.regular;
    if (latin_.regular.empty())
        log_->error("missing font DejaVuSans.ttf (assets/fonts or fonts-dejavu-core): no text will show");
}

TextCache::~TextCache() {
    for (auto& [key, e] : entries_) deleteTexture(e.image.texture);
    // Fonts that failed to open are stored as null. The rest must be closed before TTF_Quit.
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttfReady_) TTF_Quit();
}

void TextCache::setLanguage(const std::string& language) {
    // Setting the same language again keeps the pictures, so repeated calls are cheap.
    if (language == language_) return;
    language_ = language;
    script_ = {};
    // Only a plain word names a font file; anything else draws with DejaVu.
    const bool plain = !language.empty() && std::all_of(language.begin(), language.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
    if (plain) {
        const std::filesystem::path dir = assetsDir_ / "fonts";
        const std::filesystem::path regular = dir / ("NotoSansCJK-" + language + "-Regular.otf");
        const std::filesystem::path bold = dir / ("NotoSansCJK-" + language + "-Bold.otf");
        // The bold file counts only beside a regular one; without it, bold text uses the regular
        // file.
        if (fileExistsForSdl(regular)) {
            script_.regular = regular.string();
            script_.bold = fileExistsForSdl(bold) ? bold.string() : script_.regular;
        }
    }
    // Cached pictures were drawn in the last language's fonts.
    for (auto& [key, e] : entries_) deleteTexture(e.image.texture);
    entries_.clear();
}

TTF_Font* TextCache::font(const Family& family, int pixelSize, bool bold) {
    if (family.regular.empty()) return nullptr;
    const std::string& file = bold ? family.bold : family.regular;
    // A failed open stays in the map as null, so it is logged once and not tried again on later
    // calls. The 1 passed to TTF_OpenFontRW lets SDL_ttf close the file stream.
    auto [it, fresh] = fonts_.try_emplace({file, pixelSize, bold}, nullptr);
    if (fresh) {
        it->second = TTF_OpenFontRW(SDL_RWFromFile(file.c_str(), "rb"), 1, pixelSize);
        if (!it->second) log_->error("cannot open font " + file + ": " + TTF_GetError());
        else TTF_SetFontHinting(it->second, TTF_HINTING_LIGHT);
    }
    return it->second;
}

namespace {

bool holdsAll(TTF_Font* f, const std::string& text) {
    if (!f) return false;
    for (std::size_t at = 0, next = 0; at < text.size(); at = next) {
        const char32_t c = decode(text, at, next);
        // Newlines need no glyph because they are split off before rendering.
        if (c != U'\n' && !TTF_GlyphIsProvided32(f, static_cast<Uint32>(c))) return false;
    }
    return true;
}

} // namespace

// One font draws the whole text, so digits beside Japanese come from the script's font. If neither
// font has every glyph, the DejaVu one is returned, which may be null.
TTF_Font* TextCache::fontFor(const std::string& text, int pixelSize, bool bold, bool* ownScript) {
    if (ownScript) *ownScript = false;
    // What DejaVu draws (digits, names, signs) looks the same in every language; the
    // language's own font draws the texts of its script.
    TTF_Font* latin = font(latin_, pixelSize, bold);
    if (script_.regular.empty() || holdsAll(latin, text)) return latin;
    TTF_Font* own = font(script_, pixelSize, bold);
    if (!holdsAll(own, text)) return latin;
    if (ownScript) *ownScript = true;
    return own;
}

// Measured with the DejaVu font whatever font draws the text, so the line box stays the same
// across languages.
int TextCache::lineHeight(int pixelSize, bool bold) {
    TTF_Font* f = font(latin_, pixelSize, bold);
    return f ? TTF_FontLineSkip(f) : pixelSize;
}

std::optional<TextCache::Layout> TextCache::layout(const std::string& text, int pixelSize, bool bold, int wrapPixels) {
    // The same limits as in get(), so that both work at the same size.
    pixelSize = std::clamp(pixelSize, 4, 400);
    Layout out;
    TTF_Font* f = fontFor(text, pixelSize, bold, &out.ownScript);
    if (!f) return std::nullopt;
    out.lines = wrapLines(f, text, wrapPixels);
    out.lineHeight = TTF_FontLineSkip(f);
    out.lineBox = lineHeight(pixelSize, bold);
    out.height = out.lineHeight * static_cast<int>(out.lines.size());
    for (const std::string& line : out.lines) out.width = std::max(out.width, widthOf(f, line));
    out.allGlyphs = holdsAll(f, text);
    return out;
}

// The cache owns the image. Null means empty text, no font, or a failed render or upload; failures
// are not stored, so the next call tries again.
const TextCache::Image* TextCache::get(const std::string& text, int pixelSize, bool bold, int wrapPixels, Align align) {
    if (text.empty()) return nullptr;
    pixelSize = std::clamp(pixelSize, 4, 400);
    std::string key = text;
    // Size 24, bold, wrap 300 and alignment value 1 append "24b300a1" after the separator.
    key += '\x1f' + std::to_string(pixelSize) + (bold ? "b" : "r") + std::to_string(wrapPixels) + "a" +
           std::to_string(static_cast<int>(align));
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return &it->second.image;
    }
    TTF_Font* f = fontFor(text, pixelSize, bold);
    if (!f) return nullptr;
    // The lines are broken here, by script, and SDL_ttf only follows the newlines.
    std::string broken;
    for (const std::string& line : wrapLines(f, text, wrapPixels)) broken += line + '\n';
    broken.pop_back();
    // Alignment is a setting of the font, which texts of other alignments share, so it is set
    // before each render.
    TTF_SetFontWrappedAlign(f, align == Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                               : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                       : TTF_WRAPPED_ALIGN_CENTER);
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(f, broken.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (!surface) return nullptr;
    Entry e;
    e.image.texture = uploadSurface(surface, false);
    e.image.lineHeight = TTF_FontLineSkip(f);
    e.image.lineBox = lineHeight(pixelSize, bold);
    e.lastUsed = frame_;
    SDL_FreeSurface(surface);
    if (!e.image.texture) return nullptr;
    return &entries_.emplace(std::move(key), e).first->second.image;
}

void TextCache::endFrame() {
    ++frame_;
    std::erase_if(entries_, [&](auto& kv) {
        if (frame_ - kv.second.lastUsed <= kKeepFrames) return false;
        // Erasing the entry does not delete its texture, so that is done first.
        deleteTexture(kv.second.image.texture);
        return true;
    });
}

} // namespace engine
