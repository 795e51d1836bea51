/*
 * Turns the level report's text into a lookup from layout file to clear chance, and that chance
 * into one to five marks. load fetches the resource and hands its text to parse, which judges each
 * line by itself and gathers the complaints into one string for the log. marks then goes through
 * clearChance and marksFor, and markText writes the result out; a missing entry passes along as an
 * empty optional and ends as empty text.
 */
#include "board/DifficultyTable.h"

#include "engine/Log.h"
#include "engine/Resources.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace levels {

namespace {

// The random player's clear chance (percent) at and above which a layout gets 1, 2, 3 and
// 4 marks; below the last one it gets 5. The shipped layouts run from about 99.8 % down to
// 30 %, and the steps spread them over all five.
constexpr double kMarkSteps[] = {97.0, 92.0, 85.0, 70.0};
constexpr std::string_view kMark = "\u2605";

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Accepts 1 to 32 ASCII letters, digits, '_' or '-', so a name with a slash or a dot never becomes
// a key.
bool plainName(std::string_view name) {
    if (name.empty() || name.size() > 32) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

} // namespace

DifficultyTable DifficultyTable::parse(std::string_view text, std::string* problem) {
    DifficultyTable table;
    int number = 0;
    // Adds to what the string already holds without clearing it; with no string given the messages
    // are dropped.
    auto bad = [&](const std::string& why) {
        if (!problem) return;
        if (!problem->empty()) *problem += "; ";
        *problem += "line " + std::to_string(number) + ": " + why;
    };
    while (!text.empty()) {
        // Counted before blank and comment lines are skipped, so a message gives the line's place
        // in the file.
        ++number;
        const std::size_t end = text.find('\n');
        std::string_view line = trimmed(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        const std::size_t space = line.find_first_of(" \t");
        if (space == std::string_view::npos) {
            bad("expected a layout file and a percentage");
            continue;
        }
        const std::string_view name = line.substr(0, space);
        const std::string_view value = trimmed(line.substr(space));
        // strtod, not from_chars: the browser build's library has no floating-point
        // from_chars. The game never sets a locale, so the decimal point is '.'.
        const std::string number(value);
        char* stop = nullptr;
        const double percent = number.empty() ? 0.0 : std::strtod(number.c_str(), &stop);
        // The number must start with a digit and fill the whole value: "97.5" reads, while
        // "97.5%", "-3" and "nan" do not.
        const bool read = !number.empty() && stop == number.c_str() + number.size() &&
                          (std::isdigit(static_cast<unsigned char>(number.front())) != 0);
        // A name listed twice keeps its last good percentage.
        if (!plainName(name)) bad("\"" + std::string(name) + "\" is not a layout file name");
        else if (!read || !std::isfinite(percent) || percent < 0.0 || percent > 100.0)
            bad("\"" + std::string(value) + "\" is not a percentage from 0 to 100");
        else table.percent_[std::string(name)] = percent;
    }
    return table;
}

DifficultyTable DifficultyTable::load(const engine::Resources& resources, engine::Log& log) {
    const std::optional<std::string> text = resources.loadText(kResource);
    if (!text) return {};
    std::string problem;
    DifficultyTable table = parse(*text, &problem);
    if (!problem.empty()) log.error(std::string(kResource) + ": " + problem);
    return table;
}

std::optional<double> DifficultyTable::clearChance(const std::string& fileName) const {
    const auto it = percent_.find(fileName);
    if (it == percent_.end()) return std::nullopt;
    return it->second;
}

// Starts at one mark and adds one for each step the chance lies below: 90.0 is under 97 and 92 but
// not 85, so it gets 3, while exactly 97.0 gets 1.
int DifficultyTable::marksFor(double clearPercent) {
    int marks = 1;
    for (double step : kMarkSteps)
        if (clearPercent < step) ++marks;
    return marks;
}

std::optional<int> DifficultyTable::marks(const std::string& fileName) const {
    const std::optional<double> chance = clearChance(fileName);
    if (!chance) return std::nullopt;
    return marksFor(*chance);
}

std::string DifficultyTable::markText(std::optional<int> marks) {
    std::string text;
    for (int i = 0; i < marks.value_or(0); ++i) text += kMark;
    return text;
}

} // namespace levels
