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

// Marks the played catalogue entry solved: the selected one when it holds the layout played,
// else the entry of that layout (a kept game's number may be older than the catalogue).
// False when the list has no entry for the layout.
template <class List>
bool markEntrySolved(List& list, std::int32_t index, const std::string& fileName) {
    if (index >= 0 && static_cast<std::size_t>(index) < list.size() &&
        list[static_cast<std::size_t>(index)].fileName == fileName) {
        list[static_cast<std::size_t>(index)].solved = true;
        return true;
    }
    for (auto& entry : list)
        if (entry.fileName == fileName) {
            entry.solved = true;
            return true;
        }
    return false;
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
        // The mode the game was played in, which the shared switch need not show.
        (singleSided ? markEntrySolved(catalogue->SingleLevels, CurrentState::SelectedSingleLevelNumber, fileName)
                     : markEntrySolved(catalogue->DualLevels, CurrentState::SelectedDualLevelNumber, fileName));
    if (!marked) log.error("winMessage: the catalogue has no entry for the won level; nothing marked solved");
    if (CurrentState::editor) CurrentState::editor->SaveSettingsToDisk();
    else log.error("winMessage: no settings store; the win is not saved");
    return record;
}
