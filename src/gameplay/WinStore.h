#pragma once

#include "services/GameStats.h"

#include <string>

namespace engine {
class Log;
class Prefs;
} // namespace engine

// Everything a won game leaves behind, stored in the frame the win is decided and before
// the kept game is deleted, so that a kill at any moment leaves the game to play on or the
// win recorded: the statistics, and the solved mark of the catalogue entry (free play) or
// the campaign progress (a map game).
struct WinStore {
    GameSettings::GameStats& stats;
    engine::Prefs& prefs;
    engine::Log& log;

    GameSettings::WinRecord store(bool singleSided, const std::string& fileName, int seconds) const;
};
