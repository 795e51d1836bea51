#include "app/CommandLine.h"

#include <charconv>

namespace app {

namespace {

template <class T>
bool parseWhole(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

std::optional<glm::ivec2> parseSize(const std::string& text) {
    const auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    int w = 0;
    int h = 0;
    if (!parseWhole(text.substr(0, x), w) || !parseWhole(text.substr(x + 1), h)) return std::nullopt;
    if (w < 16 || h < 16 || w > 16384 || h > 16384) return std::nullopt;
    return glm::ivec2(w, h);
}

} // namespace

const char* usageText() {
    return "usage: quintaro [--headless] [--assets DIR] [--levels DIR] [--data-dir DIR] [--lang NAME]\n"
           "                [--seed N] [--size WxH] [--script FILE] [--frames N] [--screenshot FILE]\n"
           "                [--verbose]\n";
}

engine::Result<CommandLine> parseCommandLine(const std::vector<std::string>& args) {
    CommandLine o;
    std::string error;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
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
                std::uint64_t s = 0;
                if (parseWhole(*v, s)) o.seed = s;
                else error = "--seed takes a whole number, not \"" + *v + "\"";
            }
        } else if (a == "--frames") {
            if (auto v = value()) {
                int n = 0;
                if (parseWhole(*v, n) && n >= 0) o.frames = n;
                else error = "--frames takes a whole number >= 0, not \"" + *v + "\"";
            }
        } else if (a == "--size") {
            if (auto v = value()) {
                o.size = parseSize(*v);
                if (!o.size) error = "--size takes WIDTHxHEIGHT such as 540x960, not \"" + *v + "\"";
            }
        } else {
            error = "unknown option \"" + a + "\"";
        }
        if (!error.empty()) return engine::Error{error};
    }
    return o;
}

} // namespace app
