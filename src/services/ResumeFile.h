#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "board/model/BoardBlock.h"
#include "board/model/PlaySession.h"
#include "board/model/UndoHistory.h"
#include "engine/Result.h"

namespace engine {
class Log;
class StoredFile;
} // namespace engine
namespace levels {
struct BoardMatrix;
}

namespace GameSettings {

// A game in progress, as the play scene keeps it when the app goes away.
struct SavedGame {
    bool singleSided = false;
    bool skin = false;               // CurrentState::gui_switcher1 of the game
    bool clearFaces = false;         // drawn with the clear face set; files kept before it have the first set
    std::string layout;              // the layout's file name: "d5", "s12"
    int levelNumber = 0;             // its free-play catalogue index
    float scale = 1.0f;              // the board's scale
    int layoutBlocks = 0;            // blocks of the untouched layout
    int campaignNode = 0;            // the map node played, counted from 1; 0 in free play
    levels::SessionSnapshot session; // the board, side, shuffles, time and undo history
    std::string daily = {};          // the date of the daily deal played; empty for any other game
    friend bool operator==(const SavedGame&, const SavedGame&) = default;
};

// The file "<data folder>/game.resume" that keeps a game in progress between runs: JSON
// with a format version, written whole and atomically, deleted once the game is decided or
// left. Version 1 files, written before undo, read as games with no history. A file that cannot be read is logged and
// kept aside as "game.resume.bad"; one of a later format version is left as it is, with one log line.
class ResumeFile {
public:
    static constexpr int kFormatVersion = 2;

    ResumeFile(std::filesystem::path dataFolder, engine::Log& log);

    std::filesystem::path path() const { return dataFolder_ / "game.resume"; }

    // False (and logged) when the file could not be written; an earlier file then stays.
    bool save(const SavedGame& game) const;
    // False (and logged) when the file stays, as on a read-only data folder.
    bool remove() const;
    // The kept game; nothing when there is none or it cannot be used (logged once here).
    std::optional<SavedGame> load() const;

    static std::string serialise(const SavedGame& game);
    // The game, or why the text is not one of this format version.
    static engine::Result<SavedGame> parse(const std::string& text);
    // The format version of a file written by a later game, which this one leaves alone.
    static std::optional<long long> laterVersion(const std::string& text);

    // Why the game cannot be played on this layout as read now (the file changed since it
    // was kept), or nothing when it can.
    static std::optional<std::string> fitProblem(const levels::BoardMatrix& layout, const SavedGame& game);

    // The game the main menu's Continue hands to the play scene, taken by its set-up.
    static inline std::optional<SavedGame> pending;

private:
    engine::StoredFile store() const;
    // The text of a decided game whose file could not be removed in this run.
    static std::optional<std::string>& decidedButKept();

    std::filesystem::path dataFolder_;
    engine::Log* log_;
};

} // namespace GameSettings
