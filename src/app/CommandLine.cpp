/*
 * Turns the argument list into a CommandLine and holds the texts that describe the options.
 * Parsing is one pass from left to right that stops at the first bad argument, and it neither
 * prints nor exits: the caller gets the options or one error message and acts on it. Number and
 * size values go through strict helpers that accept a text only as a whole, while paths and names
 * are stored as given and judged later by the code that uses them.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <string>

namespace app {

namespace {

// Succeeds only if the number uses up the whole text: "12x" stops before the end and fails, and so
// do an empty text, a leading space or plus sign, and a value too large for T. On failure `out`
// keeps its old value.
template <class T>
bool parseWhole(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// The sides a window or headless screen may have, in pixels.
constexpr int kMinSide = 16;
constexpr int kMaxSide = 16384;

// The size, or what is wrong with the text.
engine::Result<glm::ivec2> parseSize(const std::string& text) {
    // Splits at the first 'x': "540x960" gives 540 and 960, while "540x960x2" leaves "960x2" for
    // the height, which is no whole number.
    const auto x = text.find('x');
    int w = 0;
    int h = 0;
    if (x == std::string::npos || !parseWhole(text.substr(0, x), w) || !parseWhole(text.substr(x + 1), h))
        return engine::Error{"--size takes WIDTHxHEIGHT such as 540x960, not \"" + text + "\""};
    // Both limits are allowed, so 16x16384 passes and 15x960 does not. Negative numbers parse as
    // int and are turned away here.
    if (w < kMinSide || h < kMinSide || w > kMaxSide || h > kMaxSide)
        return engine::Error{"--size takes a width and a height from " + std::to_string(kMinSide) + " to " +
                             std::to_string(kMaxSide) + " pixels, not \"" + text + "\""};
    return glm::ivec2(w, h);
}

} // namespace

const char* usageText() {
    return "Usage: quintaro [OPTION]...\n"
           "Try 'quintaro --help' for more information.\n";
}

// The two sizes given for --size are the fallbacks main.cpp uses when the option is absent, and
// the exit statuses are those returned there and in runGame, so a change in either place belongs
// here too.
const char* helpText() {
    return "Usage: quintaro [OPTION]...\n"
           "A 3D mahjong-solitaire game: take free tiles in matching pairs until the board is empty.\n"
           "\n"
           "With a window the mouse plays as one finger; Escape is the phone's back key. With\n"
           "--headless the same scenes run without a window, for scripts and tests.\n"
           "\n"
           "Options:\n"
           "  --headless          run without a window (for --script or --frames)\n"
           "  --assets DIR        read the game's assets from DIR\n"
           "  --levels DIR        read layout files (d1.txt, s1.txt, ...) from DIR\n"
           "  --data-dir DIR      keep prefs and the settings file in DIR\n"
           "  --lang NAME         language word (English, Russian) or locale (ru_RU)\n"
           "  --seed N            seed of every random draw\n"
           "  --size WxH          window size (540x960) or headless screen size (1080x1920)\n"
           "  --script FILE       run the driver commands in FILE\n"
           "  --frames N          run N frames\n"
           "  --screenshot FILE   after the script or the frames, save the window as PNG and exit\n"
           "  --verbose           copy the game's whole log to standard error (a window writes only errors there)\n"
           "  -h, --help          show this help and exit\n"
           "  --version           show the version and exit\n"
           "\n"
           "Files:\n"
           "  Without --assets the game reads ../share/quintaro beside its program (the\n"
           "  installed layout), then the build tree's assets folder. Without --data-dir it\n"
           "  keeps its data in the user's data folder (~/.local/share/Tavren/Quintaro).\n"
           "\n"
           "Environment:\n"
           "  QUINTARO_DATE=YYYY-MM-DD  play that day's daily deal and count its streak as if\n"
           "                      it were today (UTC); a bad value is ignored.\n"
           "\n"
           "Exit status:\n"
           "  0 when the game or the script ends, 1 when the game cannot start, 2 for a bad\n"
           "  option or script line.\n";
}

// The three parts are joined at compile time, so QUINTARO_VERSION has to be defined as a string
// literal.
const char* versionText() { return "quintaro " QUINTARO_VERSION "\n"; }

engine::Result<CommandLine> parseCommandLine(const std::vector<std::string>& args) {
    CommandLine o;
    std::string error;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the option's value and moves `i` onto it, so the loop does
        // not read it again as an option. Whatever follows is taken, even a text that starts with
        // dashes. With nothing left it sets `error` and returns null, which makes the branch skip
        // its assignment.
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--headless") o.headless = true;
        else if (a == "--verbose") o.verbose = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--assets") {
            if (auto v = value()) o.assets = *v;
        } else if (a == "--levels") {
            if (auto v = value()) o.levels = *v;
        } else if (a == "--data-dir") {
            if (auto v = value()) o.dataDir = *v;
        } else if (a == "--lang") {
            if (auto v = value()) o.lang = *v;
        } else if (a == "--script") {
            if (auto v = value()) o.script = *v;
        } else if (a == "--screenshot") {
            if (auto v = value()) o.screenshot = *v;
        } else if (a == "--seed") {
            if (auto v = value()) {
                // Unsigned, so "-1" is refused by the parser itself and the full 64-bit range is
                // open.
                std::uint64_t s = 0;
                if (parseWhole(*v, s)) o.seed = s;
                else error = "--seed takes a whole number, not \"" + *v + "\"";
            }
        } else if (a == "--frames") {
            if (auto v = value()) {
                int n = 0;
                // Zero is a valid count and differs from leaving the option out: it makes a
                // counted run that ends without a frame, where a window would otherwise play on.
                if (parseWhole(*v, n) && n >= 0) o.frames = n;
                else error = "--frames takes a whole number >= 0, not \"" + *v + "\"";
            }
        } else if (a == "--size") {
            if (auto v = value()) {
                if (const auto size = parseSize(*v); size.ok()) o.size = size.value();
                else error = size.error().message;
            }
        } else {
            error = "unknown option \"" + a + "\"";
        }
        // The one exit for every failure above, tested after each argument so a later one cannot
        // overwrite the message. A bad option therefore wins even after --help. An option given
        // twice is no error, and the last value stays: "--seed 1 --seed 2" gives 2.
        if (!error.empty()) return engine::Error{error};
    }
    return o;
}

} // namespace app
