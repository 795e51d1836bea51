/*
 * Reads the shared game state to tell which layout file and mode to play, and which scale the
 * catalogue lists for the selected level. Both functions only read that state and keep nothing.
 * catalogueScale looks at the free-play selection alone, so its result does not describe a daily
 * deal or a map level.
 */
#include "gameplay/PlayedLevel.h"

#include "board/MahjongLevels.h"
#include "services/CurrentState.h"
#include "services/StaticSettingsForMap.h"

namespace PlayedLevel {

using GameSettings::CurrentState;
using GameSettings::StaticSettingsForMap;

levels::LevelChoice chosen() {
    const bool single = CurrentState::gui_switcher2;
    const bool map = StaticSettingsForMap::MapGame;
    levels::LevelChoice choice;
    choice.mode = single ? levels::PlayMode::SingleSided : levels::PlayMode::DoubleSided;
    choice.fileName =
        single ? (map ? StaticSettingsForMap::SelectedSingleLevelFile : CurrentState::SelectedSingleLevelFile)
               : (map ? StaticSettingsForMap::SelectedDualLevelFile : CurrentState::SelectedDualLevelFile);
    // Applied last, so the deal replaces the mode as well as the file, whatever the switch says.
    if (const auto& daily = CurrentState::daily) {
        choice.mode = daily->singleSided ? levels::PlayMode::SingleSided : levels::PlayMode::DoubleSided;
        choice.fileName = daily->fileName;
    }
    return choice;
}

std::optional<float> catalogueScale() {
    const auto& catalogue = CurrentState::levels;
    if (!catalogue) return std::nullopt;
    if (!CurrentState::gui_switcher2) {
        const auto index = static_cast<std::size_t>(CurrentState::SelectedDualLevelNumber);
        // A negative number or one past the end gives no scale: with 5 entries, 4 is the last
        // accepted.
        if (CurrentState::SelectedDualLevelNumber < 0 || index >= catalogue->DualLevels.size()) return std::nullopt;
        return catalogue->DualLevels[index].size;
    }
    const auto index = static_cast<std::size_t>(CurrentState::SelectedSingleLevelNumber);
    if (CurrentState::SelectedSingleLevelNumber < 0 || index >= catalogue->SingleLevels.size()) return std::nullopt;
    return catalogue->SingleLevels[index].size;
}

} // namespace PlayedLevel
