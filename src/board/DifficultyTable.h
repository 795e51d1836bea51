#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Log;
class Resources;
} // namespace engine

namespace levels {

// The difficulty of the shipped layouts: for each layout file ("d5", "s12") how often the
// level report's random player clears it, in percent. The report writes it as the text
// resource "Levels/difficulty.tsv", one "file<tab>percent" line each ('#' starts a comment); the
// carousel and the map show it as one to five marks. A layout without a line shows none.
class DifficultyTable {
public:
    static constexpr const char* kResource = "Levels/difficulty.tsv";

    // The table of the resources; empty when there is none. A line that does not read is
    // logged and skipped: the other layouts keep their marks.
    static DifficultyTable load(const engine::Resources& resources, engine::Log& log);
    // The table in the text; `problem` gets a message for each bad line (with its number).
    static DifficultyTable parse(std::string_view text, std::string* problem = nullptr);

    std::optional<double> clearChance(const std::string& fileName) const;
    // 1 (the random player nearly always clears it) to 5 (it rarely does); nothing without
    // an entry.
    std::optional<int> marks(const std::string& fileName) const;
    static int marksFor(double clearPercent);
    // The marks as the labels show them: "★★★" for three; empty for none.
    static std::string markText(std::optional<int> marks);

    bool empty() const { return percent_.empty(); }
    const std::map<std::string, double>& entries() const { return percent_; }

private:
    std::map<std::string, double> percent_;
};

} // namespace levels
