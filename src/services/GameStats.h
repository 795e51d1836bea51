#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/Result.h"

namespace engine {
class Log;
class StoredFile;
} // namespace engine

namespace GameSettings {

// What the game remembers of one layout played in one mode.
struct LayoutStats {
    int started = 0;
    int won = 0;
    int lost = 0;
    std::optional<int> bestTime; // whole seconds as the timer showed them; none until a win
    std::int64_t lastPlayed = 0; // seconds since 1970 (UTC); 0 never
    friend bool operator==(const LayoutStats&, const LayoutStats&) = default;
};

// The outcome of a recorded win, for the win dialogs.
struct WinRecord {
    int time = 0;     // this game's time in whole seconds
    int bestTime = 0; // the best time after this win
    bool newBest = false;
};

// The statistics file "<data folder>/stats.json": per layout and mode, games started, won
// and lost, the best time and when the layout was last played. Written whole and atomically
// at every change as a StoredFile; a file that cannot be read or decoded is logged, kept
// aside as "stats.json.bad" (never written over) and replaced by its last good copy, or
// counting starts afresh. The settings file and its solved marks are not touched.
class GameStats {
public:
    static constexpr int kFormatVersion = 1;

    GameStats(std::filesystem::path dataFolder, engine::Log& log);

    // The key of a layout in a mode: "dual/d5", "single/s12".
    static std::string key(bool singleSided, const std::string& fileName);

    // Each reads the file afresh, counts and writes it back.
    void recordStart(bool singleSided, const std::string& fileName);
    void recordLoss(bool singleSided, const std::string& fileName);
    // A loss the player took back with undo: the game goes on, so it was not lost.
    void takeBackLoss(bool singleSided, const std::string& fileName);
    // A win in `seconds`; a new best when faster than every earlier win (or the first).
    WinRecord recordWin(bool singleSided, const std::string& fileName, int seconds);

    // What the file holds for that layout and mode; nothing when it was never played.
    std::optional<LayoutStats> find(bool singleSided, const std::string& fileName) const;

    // The same records under a key of the table: a layout and mode, or a day's daily deal.
    void recordStart(const std::string& key);
    void recordLoss(const std::string& key);
    void takeBackLoss(const std::string& key);
    WinRecord recordWin(const std::string& key, int seconds);
    std::optional<LayoutStats> find(const std::string& key) const;

    // The daily deal of a date (YYYY-MM-DD) is counted under "daily/" + date, with its own
    // best time for that day.
    static std::string dailyKey(const std::string& date);
    static bool isDailyKey(const std::string& key);
    // Days in a row whose daily deal was won, up to `today`: today counts once it is won,
    // and a run that reached yesterday still stands while today is not won yet. A day
    // missed ends the run.
    int dailyStreak(const std::string& today) const;

    struct Totals {
        int started = 0;
        int won = 0;
        int lost = 0;
        int layoutsWon = 0; // layouts and modes won at least once
    };
    Totals totals() const;

    std::filesystem::path path() const { return dataFolder_ / "stats.json"; }

    using Table = std::map<std::string, LayoutStats>;
    // The whole table, or why the text is not one.
    static engine::Result<Table> parse(const std::string& text);
    static std::string serialise(const Table& table);

private:
    // The table on disk; empty when there is no file or it could not be read (then logged
    // and kept aside).
    // `blocked`: a bad file could not be moved away, so it must not be written over.
    Table load(bool* blocked = nullptr) const;
    void save(const Table& table) const;
    engine::StoredFile store() const;
    template <class Change>
    auto change(const std::string& key, Change change);

    std::filesystem::path dataFolder_;
    engine::Log* log_;
};

} // namespace GameSettings
