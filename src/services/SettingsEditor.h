#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/Result.h"
#include "services/FormattedSetting.h"

namespace engine {
class Log;
class StoredFile;
} // namespace engine

namespace GameSettings {

// The settings file "<data folder>/game.settings": a CBOR map with a format version, the
// fields of CurrentState and the level catalogue.
class SettingsEditor {
public:
    using Bytes = std::vector<std::uint8_t>;

    static constexpr std::int64_t kFormatVersion = 1;

    // The store of the settings file in that data folder; its failures go to that log.
    SettingsEditor(std::filesystem::path dataFolder, engine::Log& log);

    // The record last written by a save or read by a load; empty before the first of either.
    std::optional<FormattedSetting> Settings;

    // Writes CurrentState to the settings file. The file is replaced whole and atomically;
    // when the write fails the error is logged and the old file stays.
    void SaveSettingsToDisk();

    // Reads the settings file, if there is one, into CurrentState. The stored catalogue,
    // brought up to date with the fresh one in CurrentState::levels (mergeCatalogue), takes
    // its place. A file that cannot be decoded is logged, moved aside as
    // "game.settings.bad" (".bad2", ... when that is taken) and replaced by its last good
    // copy; without one CurrentState stays as it was.
    void LoadSettingsFromDisk();

    static Bytes SettingsToBytes(const FormattedSetting& data);
    // The decoded record, or why the bytes are not one.
    static engine::Result<FormattedSetting> BytesToSettings(const Bytes& data);

    // "<data folder>/game.settings".
    std::string settingsPath() const;

private:
    void logError(const std::string& text) const;
    engine::StoredFile store() const;

    std::filesystem::path dataFolder_;
    engine::Log* log_;
    bool blocked_ = false; // a bad file could not be moved away: it is not written over
};

} // namespace GameSettings
