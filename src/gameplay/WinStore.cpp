#include "gameplay/WinStore.h"

#include "board/MahjongLevels.h"
#include "engine/Log.h"
#include "services/CurrentState.h"
#include "services/SettingsEditor.h"
#include "services/StaticSettingsForMap.h"

#include <cstdint>

using GameSettings::CurrentState;
using GameSettings::StaticSettingsForMap;

namespace {

// Marks the played catalogue entry solved; false when the catalogue has no such entry.
template <class List>
bool markEntrySolved(List& list, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return false;
    list[static_cast<std::size_t>(index)].solved = true;
    return true;
}

} // namespace

GameSettings::WinRecord WinStore::store(bool singleSided, const std::string& fileName, int seconds) const {
    GameSettings::WinRecord record = stats.recordWin(singleSided, fileName, seconds);
    if (StaticSettingsForMap::MapGame) {
        StaticSettingsForMap::CheckNewLevel(prefs, log);
        return record;
    }
    const auto& catalogue = CurrentState::levels;
    const bool marked =
        catalogue &&
        (CurrentState::gui_switcher2 ? markEntrySolved(catalogue->SingleLevels, CurrentState::SelectedSingleLevelNumber)
                                     : markEntrySolved(catalogue->DualLevels, CurrentState::SelectedDualLevelNumber));
    if (!marked) log.error("winMessage: the catalogue has no entry for the won level; nothing marked solved");
    if (CurrentState::editor) CurrentState::editor->SaveSettingsToDisk();
    else log.error("winMessage: no settings store; the win is not saved");
    return record;
}
