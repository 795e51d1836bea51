#include "services/StaticSettingsForMap.h"

namespace GameSettings {

void StaticSettingsForMap::reset() {
    MapGame = false;
    CurrentLevelNumber = 0;
    SelectedDualLevelFile.clear();
    SelectedSingleLevelFile.clear();
    MapLevelsArr.clear();
    size = 0.0f;
}

} // namespace GameSettings
