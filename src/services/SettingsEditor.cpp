/*
 * Carries the player's settings and level catalogue between CurrentState and one CBOR file. Saving
 * gathers the current values in a record and encodes it; loading decodes the file into such a
 * record, merges the catalogue and only then replaces the current values. A file that does not
 * decode therefore leaves CurrentState as it was. The two directions also share a flag set by
 * loading: while an unreadable file still occupies its place, saving does not write over it.
 */
#include "services/SettingsEditor.h"

#include "engine/FileUtil.h"
#include "engine/Log.h"
#include "engine/StoredFile.h"
#include "services/CatalogueMerge.h"
#include "services/CborShape.h"
#include "services/CurrentState.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>
#include <system_error>
#include <utility>

namespace GameSettings {

namespace {

using nlohmann::json;

// The decoder reads a CBOR map field by field and stops at the first field that is missing
// or of the wrong type, naming it.
class Reader {
public:
    // The first field that was missing or wrong; empty while every field read well.
    const std::string& failure() const { return error_; }

    // The result points into the map and is valid only as long as the map. Once an error is
    // recorded, each call returns null, so callers can read on without testing.
    const json* field(const json& map, std::string_view key, json::value_t type, std::string_view where) {
        if (!error_.empty()) return nullptr;
        const auto it = map.find(key);
        if (it == map.end()) return fail(where, key, "is missing");
        // Two kinds are matched loosely: the float kind takes any number, and the integer kind
        // takes signed and unsigned ones, as the decoder stores non-negative integers as unsigned.
        // Other kinds must match exactly.
        const bool number = type == json::value_t::number_float;
        const bool integer = type == json::value_t::number_integer;
        if (number ? !it->is_number() : integer ? !it->is_number_integer() : it->type() != type)
            return fail(where, key, "has the wrong type");
        return &*it;
    }

    void read(const json& map, std::string_view key, std::int32_t& out, std::string_view where) {
        const json* value = field(map, key, json::value_t::number_integer, where);
        if (!value) return;
        // Unsigned values are compared as unsigned, because a very large one would turn negative
        // as a signed number and could slip through. For example, 3000000000 is above 2147483647
        // and is reported as out of range.
        const bool fits = value->is_number_unsigned()
                              ? value->get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
                              : value->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                    value->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
        if (!fits) {
            fail(where, key, "is out of range");
            return;
        }
        out = static_cast<std::int32_t>(value->get<std::int64_t>());
    }
    void read(const json& map, std::string_view key, std::string& out, std::string_view where) {
        if (const json* value = field(map, key, json::value_t::string, where)) out = value->get<std::string>();
    }
    void read(const json& map, std::string_view key, bool& out, std::string_view where) {
        if (const json* value = field(map, key, json::value_t::boolean, where)) out = value->get<bool>();
    }
    // CBOR, unlike JSON text, can hold infinities and NaN, and a double may exceed what a float
    // can hold. Both are refused before the cast: 1e300 is finite but still fails.
    void read(const json& map, std::string_view key, float& out, std::string_view where) {
        const json* value = field(map, key, json::value_t::number_float, where);
        if (!value) return;
        const double number = value->get<double>();
        if (!std::isfinite(number) || std::abs(number) > static_cast<double>(std::numeric_limits<float>::max())) {
            fail(where, key, "is not a finite number");
            return;
        }
        out = static_cast<float>(number);
    }

    // Works for any entry type with the five fields named below. The list is replaced, not
    // extended, and stays untouched when the key is missing or is no array.
    template <class Entry>
    void readList(const json& map, std::string_view key, std::vector<Entry>& out) {
        const json* list = field(map, key, json::value_t::array, "levels");
        if (!list) return;
        out.clear();
        out.reserve(list->size());
        // The loop ends at the first bad entry. That entry is still appended half read, so the
        // list may be used only after failure() has come back empty.
        for (std::size_t i = 0; i < list->size() && error_.empty(); ++i) {
            const json& item = (*list)[i];
            // Names the entry in errors: a fourth entry without its file name gives
            // "DualLevels[3].fileName is missing".
            const std::string where = std::string(key) + "[" + std::to_string(i) + "]";
            if (!item.is_object()) {
                // With an empty key the message is about the entry itself, as in "DualLevels[3] is
                // not a map".
                fail(where, "", "is not a map");
                return;
            }
            Entry entry;
            read(item, "solved", entry.solved, where);
            read(item, "solveTime", entry.solveTime, where);
            read(item, "levelName", entry.levelName, where);
            read(item, "fileName", entry.fileName, where);
            read(item, "size", entry.size, where);
            out.push_back(std::move(entry));
        }
    }

private:
    // Builds "where.key what", without the dot when where is empty. It returns null so that field
    // can report and leave in one statement. It overwrites the message, and the first error stays
    // only because field blocks the reads that follow.
    const json* fail(std::string_view where, std::string_view key, std::string_view what) {
        error_ = std::string(where);
        if (!key.empty()) error_ += (where.empty() ? "" : ".") + std::string(key);
        error_ += " " + std::string(what);
        return nullptr;
    }

    std::string error_;
};

// The keys have to match those in readList, which requires all five in each entry.
template <class Entry>
json listToJson(const std::vector<Entry>& list) {
    // Starts as an array so that an empty list is written as [] and not as null, which the decoder
    // would refuse.
    json out = json::array();
    for (const Entry& entry : list) {
        out.push_back({{"solved", entry.solved},
                       {"solveTime", entry.solveTime},
                       {"levelName", entry.levelName},
                       {"fileName", entry.fileName},
                       {"size", entry.size}});
    }
    return out;
}

} // namespace

// Reads nothing yet. The log is held by pointer and must outlive the editor.
SettingsEditor::SettingsEditor(std::filesystem::path dataFolder, engine::Log& log)
    : dataFolder_(std::move(dataFolder)), log_(&log) {}

std::string SettingsEditor::settingsPath() const { return dataFolder_.string() + "/game.settings"; }

void SettingsEditor::logError(const std::string& text) const { log_->error(text); }

SettingsEditor::Bytes SettingsEditor::SettingsToBytes(const FormattedSetting& data) {
    // Both lists are present even without a catalogue, because the decoder demands them. A new
    // setting needs a key in this function and a read in BytesToSettings.
    json levels = {{"DualLevels", json::array()}, {"SingleLevels", json::array()}};
    if (data.levels) {
        levels["DualLevels"] = listToJson(data.levels->DualLevels);
        levels["SingleLevels"] = listToJson(data.levels->SingleLevels);
    }
    const json map = {
        {"version", kFormatVersion},
        {"SelectedDualLevelNumber", data.SelectedDualLevelNumber},
        {"SelectedDualLevelFile", data.SelectedDualLevelFile},
        {"SelectedSingleLevelNumber", data.SelectedSingleLevelNumber},
        {"SelectedSingleLevelFile", data.SelectedSingleLevelFile},
        {"gui_switcher2", data.gui_switcher2},
        {"gui_switcher1", data.gui_switcher1},
        {"winnableDeals", data.winnableDeals},
        {"clearFaces", data.clearFaces},
        {"levels", std::move(levels)},
        {"soundEnabled", data.soundEnabled},
    };
    return json::to_cbor(map);
}

// Returns a complete record or the first error, never a half-filled record. It touches neither the
// disk nor CurrentState, so it can also serve as a mere test of the bytes.
engine::Result<FormattedSetting> SettingsEditor::BytesToSettings(const Bytes& data) {
    // Runs on the raw bytes, before the library builds a document from them.
    if (auto shape = CborShape::check(data); !shape) return shape.error();
    json map;
    try {
        // In strict mode, bytes left over after the document make it invalid too.
        map = json::from_cbor(data, /*strict=*/true, /*allow_exceptions=*/false);
    } catch (const json::exception& e) {
        // The document builder throws on some bad lengths even so; a bad file is no crash.
        return engine::Error{std::string("not a CBOR document (") + e.what() + ")"};
    }
    if (map.is_discarded()) return engine::Error{"not a CBOR document"};
    if (!map.is_object()) return engine::Error{"not a CBOR map"};
    const auto version = map.find("version");
    if (version == map.end() || !version->is_number_integer()) return engine::Error{"no format version"};
    // Only the exact version is accepted, lower ones included, so raising kFormatVersion makes
    // existing files unreadable. A setting that may be absent can be added without raising it.
    if (version->get<std::int64_t>() != kFormatVersion)
        return engine::Error{"format version " + version->dump() + ", expected " + std::to_string(kFormatVersion)};

    FormattedSetting settings;
    // Allocated here so that a successful result has a catalogue behind the pointer; loading
    // dereferences it without a test.
    settings.levels = std::make_shared<::levels::MahjongLevels>();
    Reader reader;
    reader.read(map, "SelectedDualLevelNumber", settings.SelectedDualLevelNumber, "");
    reader.read(map, "SelectedDualLevelFile", settings.SelectedDualLevelFile, "");
    reader.read(map, "SelectedSingleLevelNumber", settings.SelectedSingleLevelNumber, "");
    reader.read(map, "SelectedSingleLevelFile", settings.SelectedSingleLevelFile, "");
    reader.read(map, "gui_switcher2", settings.gui_switcher2, "");
    reader.read(map, "gui_switcher1", settings.gui_switcher1, "");
    reader.read(map, "soundEnabled", settings.soundEnabled, "");
    // This key and the next may be absent, and then the record's default stays. If present, they
    // must be booleans like the others.
    if (map.contains("winnableDeals")) reader.read(map, "winnableDeals", settings.winnableDeals, "");
    if (map.contains("clearFaces")) reader.read(map, "clearFaces", settings.clearFaces, "");
    if (const json* levels = reader.field(map, "levels", json::value_t::object, "")) {
        reader.readList(*levels, "DualLevels", settings.levels->DualLevels);
        reader.readList(*levels, "SingleLevels", settings.levels->SingleLevels);
    }
    // Has to come after the last read, since until here the record may hold a mixture of read
    // values and defaults.
    if (!reader.failure().empty()) return engine::Error{reader.failure()};
    return settings;
}

void SettingsEditor::SaveSettingsToDisk() {
    // Without a catalogue the file would say "no levels" and a later load would empty the
    // game's catalogue; the file on disk is the better record then.
    if (!CurrentState::levels) {
        logError("settings not saved: there is no level catalogue yet");
        return;
    }
    // Starts a fresh record, so nothing of an earlier save or load lingers in it. The reference
    // lasts until Settings is filled again.
    FormattedSetting& record = Settings.emplace();
    // Shares the catalogue instead of copying it, so later changes to the entries show in the
    // record as well.
    record.levels = CurrentState::levels;
    record.SelectedDualLevelFile = CurrentState::SelectedDualLevelFile;
    record.SelectedDualLevelNumber = CurrentState::SelectedDualLevelNumber;
    record.SelectedSingleLevelFile = CurrentState::SelectedSingleLevelFile;
    record.SelectedSingleLevelNumber = CurrentState::SelectedSingleLevelNumber;
    record.gui_switcher2 = CurrentState::gui_switcher2;
    record.gui_switcher1 = CurrentState::gui_switcher1;
    record.winnableDeals = CurrentState::winnableDeals;
    record.clearFaces = CurrentState::clearFaces;

    const Bytes bytes = SettingsToBytes(record);
    // Tested after the record has been filled, so Settings reflects the current values even when
    // nothing is written.
    if (blocked_) {
        logError("settings not saved: the file " + settingsPath() + " that could not be read is still in its place");
        return;
    }
    // Only a view of the bytes, which must therefore live until the save below is done.
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (auto written = store().save(view); !written)
        logError("settings not saved, the previous file stays: " + written.error().message);
}

engine::StoredFile SettingsEditor::store() const {
    return engine::StoredFile(settingsPath(), engine::fileCap::kDataFile);
}

void SettingsEditor::LoadSettingsFromDisk() {
    using State = engine::StoredFile::Loaded::State;
    // The check decodes the whole file and keeps nothing but the reason for a refusal.
    const engine::StoredFile::Loaded loaded = store().load([](const std::string& text) -> std::optional<std::string> {
        engine::Result<FormattedSetting> decoded = BytesToSettings(Bytes(text.begin(), text.end()));
        if (!decoded) return "cannot be decoded (" + decoded.error().message + ")";
        return std::nullopt;
    });
    // Set before any return, so each load refreshes what a later save relies on.
    blocked_ = loaded.blocked();
    if (loaded.state == State::Missing) return; // the first run
    // Kept aside rather than deleted: nothing the player had is destroyed, and the next save
    // starts a good file instead of replacing one that could not be read.
    if (loaded.state != State::Good)
        logError("settings file " + settingsPath() + " " + loaded.problem + "; " + loaded.moved);
    // CurrentState keeps its values here, as it does when the file is missing. Other states that
    // are not good go on with the text they carry.
    if (loaded.state == State::Unusable) return;
    // Decoded again because the check above passed on no record.
    engine::Result<FormattedSetting> decoded = BytesToSettings(Bytes(loaded.text.begin(), loaded.text.end()));
    if (!decoded) return;

    FormattedSetting& record = Settings.emplace(std::move(decoded).value());
    // Has to come before the next line: the merge needs the game's own catalogue, which that line
    // replaces. Without one, the stored catalogue is taken as it is.
    if (CurrentState::levels) mergeCatalogue(*record.levels, *CurrentState::levels);
    // From here the record and the running game share one catalogue, and code that still holds the
    // earlier pointer keeps seeing the old one.
    CurrentState::levels = record.levels;
    CurrentState::SelectedDualLevelFile = record.SelectedDualLevelFile;
    CurrentState::SelectedDualLevelNumber = record.SelectedDualLevelNumber;
    CurrentState::SelectedSingleLevelFile = record.SelectedSingleLevelFile;
    CurrentState::SelectedSingleLevelNumber = record.SelectedSingleLevelNumber;
    CurrentState::gui_switcher2 = record.gui_switcher2;
    CurrentState::gui_switcher1 = record.gui_switcher1;
    CurrentState::winnableDeals = record.winnableDeals;
    CurrentState::clearFaces = record.clearFaces;
}

} // namespace GameSettings
