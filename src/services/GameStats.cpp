/*
 * Keeps per-layout play statistics in a versioned JSON file. Nothing is cached: queries load the
 * table afresh, and the record methods go through change(), which loads, alters one entry and
 * writes the whole table back. Entries are found by a string key with a prefix for double-sided,
 * single-sided or daily games. Parsing is all or nothing, so whatever the record methods write
 * must stay within what parse() accepts.
 */
#include "services/GameStats.h"

#include "engine/FileUtil.h"
#include "engine/Log.h"
#include "engine/StoredFile.h"
#include "services/DailyDeal.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

namespace GameSettings {

namespace {

using nlohmann::json;

std::int64_t now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Compares in 64 bits before narrowing to int, so a count too large for int is refused instead of
// being cut down. On failure out keeps its old value.
bool readCount(const json& entry, const char* field, int& out) {
    const auto it = entry.find(field);
    if (it == entry.end() || !it->is_number_integer() || it->get<std::int64_t>() < 0 ||
        it->get<std::int64_t>() > std::numeric_limits<int>::max())
        return false;
    out = it->get<int>();
    return true;
}

// A count at the largest int stays there: wrapping would make the file unreadable.
int saturatedIncrement(int n) { return n < std::numeric_limits<int>::max() ? n + 1 : n; }

// Totals add up in 64 bits and stop at the largest int.
int saturatedSum(std::int64_t n) {
    return static_cast<int>(std::min<std::int64_t>(n, std::numeric_limits<int>::max()));
}

} // namespace

// Only the address of the log is kept, so the log must outlive this object.
GameStats::GameStats(std::filesystem::path dataFolder, engine::Log& log)
    : dataFolder_(std::move(dataFolder)), log_(&log) {}

std::string GameStats::key(bool singleSided, const std::string& fileName) {
    return (singleSided ? "single/" : "dual/") + fileName;
}

engine::Result<GameStats::Table> GameStats::parse(const std::string& text) {
    // With exceptions off, malformed text comes back as a discarded value, which the next line
    // turns into an error.
    const json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return engine::Error{"not a JSON document"};
    if (!doc.is_object()) return engine::Error{"not a JSON object"};
    const auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer()) return engine::Error{"no format version"};
    if (version->get<std::int64_t>() != kFormatVersion)
        return engine::Error{"format version " + version->dump() + ", expected " + std::to_string(kFormatVersion)};
    const auto layouts = doc.find("layouts");
    if (layouts == doc.end() || !layouts->is_object()) return engine::Error{"no \"layouts\" object"};

    Table table;
    // The first bad entry fails the whole table, so a caller never gets part of the statistics.
    // The error names the entry, for example "layouts.dual/d7 is not an object".
    for (const auto& item : layouts->items()) {
        const std::string& name = item.key();
        const auto& entry = item.value();
        LayoutStats stats;
        const auto bad = [&](const char* what) { return engine::Error{"layouts." + name + " " + what}; };
        if (!entry.is_object()) return bad("is not an object");
        if (!readCount(entry, "started", stats.started) || !readCount(entry, "won", stats.won) ||
            !readCount(entry, "lost", stats.lost))
            return bad("has a count that is missing or not a whole number from 0");
        const auto best = entry.find("bestTime");
        // A missing or null bestTime is valid and means no win has been timed; a time of 0 is a
        // real best time and must stay distinct from it.
        if (best != entry.end() && !best->is_null()) {
            int seconds = 0;
            if (!readCount(entry, "bestTime", seconds)) return bad("has a bestTime that is not whole seconds");
            stats.bestTime = seconds;
        }
        const auto last = entry.find("lastPlayed");
        if (last == entry.end() || !last->is_number_integer()) return bad("has no lastPlayed time");
        stats.lastPlayed = last->get<std::int64_t>();
        table.emplace(name, stats);
    }
    return table;
}

// The counterpart of parse(): a field renamed or dropped here must change there too, or saved
// files will no longer load. An unset best time is written as null.
std::string GameStats::serialise(const Table& table) {
    json layouts = json::object();
    for (const auto& [name, stats] : table)
        layouts[name] = {{"started", stats.started},
                         {"won", stats.won},
                         {"lost", stats.lost},
                         {"bestTime", stats.bestTime ? json(*stats.bestTime) : json(nullptr)},
                         {"lastPlayed", stats.lastPlayed}};
    return json{{"version", kFormatVersion}, {"layouts", std::move(layouts)}}.dump(2) + "\n";
}

GameStats::Table GameStats::load(bool* blocked) const {
    using State = engine::StoredFile::Loaded::State;
    // The callback lets the store judge the text by the same rules as parse(): a message means
    // refused, nothing means accepted. The accepted text is parsed again below, because the
    // callback hands back no table.
    const engine::StoredFile::Loaded loaded = store().load([](const std::string& text) -> std::optional<std::string> {
        if (engine::Result<Table> table = parse(text); !table) return table.error().message;
        return std::nullopt;
    });
    if (blocked) *blocked = loaded.blocked();
    if (loaded.state == State::Missing) return {};
    // An unreadable file is kept aside like a damaged one: counting afresh never writes over it.
    if (loaded.state != State::Good)
        log_->error("statistics file " + path().string() + " cannot be read (" + loaded.problem + "); " + loaded.moved);
    // A state that is neither Good nor Unusable has been logged by now but still goes on, and its
    // text is used.
    if (loaded.state == State::Unusable) return {};
    engine::Result<Table> table = parse(loaded.text);
    return table ? std::move(table).value() : Table{};
}

engine::StoredFile GameStats::store() const { return engine::StoredFile(path(), engine::fileCap::kDataFile); }

void GameStats::save(const Table& table) const {
    if (auto written = store().save(serialise(table)); !written)
        log_->error("statistics not saved, the previous file stays: " + written.error().message);
}

// The shared path of the record methods. An unknown key gets a zeroed entry first, and lastPlayed
// is set for every kind of change, taking back a loss included. The caller gets the callback's
// result even if the table was not written.
template <class Change>
auto GameStats::change(const std::string& key, Change change) {
    bool blocked = false;
    Table table = load(&blocked);
    LayoutStats& stats = table[key];
    stats.lastPlayed = now();
    auto result = change(stats);
    // When load() reports the file as blocked, the change is dropped after computing its result,
    // and the stored file is left alone.
    if (!blocked) save(table);
    return result;
}

void GameStats::recordStart(bool singleSided, const std::string& fileName) { recordStart(key(singleSided, fileName)); }

void GameStats::recordLoss(bool singleSided, const std::string& fileName) { recordLoss(key(singleSided, fileName)); }

void GameStats::takeBackLoss(bool singleSided, const std::string& fileName) {
    takeBackLoss(key(singleSided, fileName));
}

WinRecord GameStats::recordWin(bool singleSided, const std::string& fileName, int seconds) {
    return recordWin(key(singleSided, fileName), seconds);
}

std::optional<LayoutStats> GameStats::find(bool singleSided, const std::string& fileName) const {
    return find(key(singleSided, fileName));
}

// The overloads that take a finished key also serve daily games, whose keys come from dailyKey()
// and not from a mode and a file name.
void GameStats::recordStart(const std::string& key) {
    change(key, [](LayoutStats& s) { return s.started = saturatedIncrement(s.started); });
}

void GameStats::recordLoss(const std::string& key) {
    change(key, [](LayoutStats& s) { return s.lost = saturatedIncrement(s.lost); });
}

void GameStats::takeBackLoss(const std::string& key) {
    // Stops at 0, because parse() refuses the whole file over one negative count.
    change(key, [](LayoutStats& s) { return s.lost = std::max(0, s.lost - 1); });
}

// With a best time of 90, a win in 75 seconds returns newBest true and bestTime 75. A win in
// exactly 90 is no new best, since the comparison is strict. The first win always sets the best
// time.
WinRecord GameStats::recordWin(const std::string& key, int seconds) {
    return change(key, [seconds](LayoutStats& s) {
        s.won = saturatedIncrement(s.won);
        WinRecord record;
        // A negative time is stored as 0; written as it came, it would make the file fail to
        // parse.
        record.time = std::max(0, seconds);
        record.newBest = !s.bestTime || record.time < *s.bestTime;
        if (record.newBest) s.bestTime = record.time;
        record.bestTime = *s.bestTime;
        return record;
    });
}

// An empty result means the key was never recorded, which differs from an entry whose counts are
// all 0.
std::optional<LayoutStats> GameStats::find(const std::string& key) const {
    const Table table = load();
    const auto it = table.find(key);
    if (it == table.end()) return std::nullopt;
    return it->second;
}

std::string GameStats::dailyKey(const std::string& date) { return "daily/" + date; }

bool GameStats::isDailyKey(const std::string& key) { return key.starts_with("daily/"); }

// Counts backwards over consecutive days with a won daily deal. A date that cannot be parsed gives
// 0.
int GameStats::dailyStreak(const std::string& today) const {
    const std::optional<std::int64_t> day = DailyDeal::dayNumber(today);
    if (!day) return 0;
    const Table table = load();
    auto won = [&](std::int64_t d) {
        const auto it = table.find(dailyKey(DailyDeal::dateOf(d)));
        return it != table.end() && it->second.won > 0;
    };
    // Today's deal not yet won does not break the streak. With wins on the 3rd and 4th and today
    // the 5th, the count starts at the 4th and gives 2; once the 5th is won it gives 3. If the 4th
    // was missed too, it is 0.
    std::int64_t d = won(*day) ? *day : *day - 1;
    int streak = 0;
    while (won(d)) {
        ++streak;
        --d;
    }
    return streak;
}

GameStats::Totals GameStats::totals() const {
    // Summed in 64 bits because each count may itself be as large as an int can hold, so two
    // entries could already overflow one.
    std::int64_t started = 0, won = 0, lost = 0;
    Totals totals;
    for (const auto& [name, stats] : load()) {
        started += stats.started;
        won += stats.won;
        lost += stats.lost;
        // A daily deal is a game like any other, but not a layout of its own.
        if (stats.won > 0 && !isDailyKey(name)) ++totals.layoutsWon;
    }
    totals.started = saturatedSum(started);
    totals.won = saturatedSum(won);
    totals.lost = saturatedSum(lost);
    return totals;
}

} // namespace GameSettings
