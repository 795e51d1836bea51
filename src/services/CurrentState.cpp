/*
 * Puts CurrentState's static fields back to their initial values; the catalogue and the settings
 * store lose only the references held here.
 */
#include "services/CurrentState.h"

namespace GameSettings {

void CurrentState::reset() {
    SelectedDualLevelNumber = 0;
    SelectedDualLevelFile.clear();
    SelectedSingleLevelNumber = 0;
    SelectedSingleLevelFile.clear();
    gui_switcher2 = false;
    gui_switcher1 = false;
    winnableDeals = false;
    clearFaces = false;
    daily.reset();
    levels.reset();
    editor.reset();
}

} // namespace GameSettings
