#pragma once

#include "engine/Result.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// One file of the player's data (settings, prefs, statistics, the kept game), stored the
// one guarded way: each save is written atomically (see writeFileAtomically) and again as the
// last good copy "<file>.last" beside it. A file that cannot be used is kept aside (never
// overwritten) and the last good copy put back in its place before anything starts afresh.
// While another game holds the data folder (DataFolderLock) nothing is written or moved.
class StoredFile {
public:
    // Says why a text cannot be used, or nothing when it can.
    using Check = std::function<std::optional<std::string>(const std::string& text)>;

    struct Loaded {
        enum class State {
            Missing,  // no file: a first run, or the data was removed
            Good,     // the file as it was stored
            Restored, // the file could not be used; the last good copy is back in its place
            Unusable, // the file could not be used and there is no good copy to put back
        };
        State state = State::Missing;
        std::string text;    // the usable text (Good, Restored)
        std::string problem; // why the file could not be used (Restored, Unusable)
        std::string moved;   // what became of the bad file, for the log line: "moved aside as ..."
        bool keptAside = false;
        // The bad file could not be moved away and stays: a save must not write over it.
        bool blocked() const { return (state == State::Restored || state == State::Unusable) && !keptAside; }
    };

    StoredFile(std::filesystem::path file, std::size_t cap);

    const std::filesystem::path& path() const { return file_; }
    std::filesystem::path lastGoodPath() const;

    Loaded load(const Check& check) const;
    Result<void> save(std::string_view bytes) const;
    // Removes the file and its last good copy; an error when the file stays.
    Result<void> remove() const;

    // Set by a second game on one data folder: it plays, and stores nothing.
    static void setReadOnly(bool readOnly);
    static bool readOnly();

private:
    std::filesystem::path file_;
    std::size_t cap_;
};

} // namespace engine
