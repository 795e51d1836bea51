#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/MapLevelsArr.h"

namespace engine {
class Log;
class Prefs;
} // namespace engine

namespace GameSettings {

// The campaign's state, kept for the whole process: whether the level being played came
// from the map, which node it is, its layout file and scale, and the node table. Never
// saved; the free-play choice lives apart in CurrentState.
class StaticSettingsForMap {
public:
    StaticSettingsForMap() = delete;

    // The nodes of the campaign map; a node number from outside (a kept game) lies in 1..this.
    static constexpr int kMapNodeCount = 62;

    static inline bool MapGame = false;
    static inline std::int32_t CurrentLevelNumber = 0; // map node being played, from 1
    static inline std::string SelectedDualLevelFile;   // "d" + file number
    static inline std::string SelectedSingleLevelFile; // "s" + file number
    static inline std::vector<GameSettings::MapLevelsArr> MapLevelsArr;
    static inline float size = 0.0f;

    // Records a won campaign level: "CompletedLevels" rises to CurrentLevelNumber and never
    // falls, so progress is the highest node ever won. Both decisions leave a log line. A
    // node number off the map raises nothing.
    static void CheckNewLevel(engine::Prefs& prefs, engine::Log& log);

    // Back to the values of process start. The game never calls it; tests that share the
    // process need a clean state.
    static void reset();
};

} // namespace GameSettings
