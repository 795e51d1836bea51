/*
 * Raises the stored "CompletedLevels" to the map node in the shared static state when that node is
 * a new highest, and puts that state back to its starting values. CurrentLevelNumber must
 * therefore hold the node just won when CheckNewLevel runs.
 */
#include "services/StaticSettingsForMap.h"

#include "engine/Log.h"
#include "services/StoredPrefs.h"

#include <string>

namespace GameSettings {

void StaticSettingsForMap::CheckNewLevel(engine::Prefs& prefs, engine::Log& log) {
    const int completed = StoredPrefs::read(prefs, StoredPrefs::CompletedLevels);
    log.info("CompletedLevels " + std::to_string(completed));
    if (CurrentLevelNumber < 1 || CurrentLevelNumber > kMapNodeCount) {
        log.error("campaign node " + std::to_string(CurrentLevelNumber) + " is not on the map; progress stays");
        return;
    }
    // With 7 stored, winning node 3 or 7 writes nothing and winning 8 stores 8.
    if (completed < CurrentLevelNumber) {
        log.info("StaticSettingsForMap.CurrentLevelNumber " + std::to_string(CurrentLevelNumber));
        StoredPrefs::write(prefs, StoredPrefs::CompletedLevels, CurrentLevelNumber);
    }
}

void StaticSettingsForMap::reset() {
    MapGame = false;
    CurrentLevelNumber = 0;
    SelectedDualLevelFile.clear();
    SelectedSingleLevelFile.clear();
    MapLevelsArr.clear();
    size = 0.0f;
}

} // namespace GameSettings
