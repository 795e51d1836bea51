#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "services/DailyDeal.h"
#include "services/MapLevelsArr.h"
#include "services/StaticSettingsForMap.h"

namespace levels {
class MahjongLevels;
}

namespace GameSettings {

class SettingsEditor;

// What passes between scenes in free play, kept for the whole process: the level chosen in
// each mode, the mode and skin switches, the catalogue and the settings store.
class CurrentState {
public:
    CurrentState() = delete;

    // Catalogue indices (from 0) and file names ("d"/"s" + number) of the carousel's choice.
    static inline std::int32_t SelectedDualLevelNumber = 0;
    static inline std::string SelectedDualLevelFile;
    static inline std::int32_t SelectedSingleLevelNumber = 0;
    static inline std::string SelectedSingleLevelFile;
    // Mode: false double-sided layouts, true single-sided.
    static inline bool gui_switcher2 = false;
    // Skin: false "bambooWoods", true "summerNignt".
    static inline bool gui_switcher1 = false;
    // "Winnable deals": every deal and shuffle is re-dealt until the solver proves it can be
    // cleared. Off unless the player turns it on.
    static inline bool winnableDeals = false;
    // "Clear faces": the play scene draws its blocks with the face set of large shapes and numerals.
    static inline bool clearFaces = false;
    // Set while the daily deal is played (from the main menu's daily button, or a kept
    // daily game played on); the main menu clears it.
    static inline std::optional<DailyDeal> daily;
    // The catalogue the whole game uses; the settings load may replace it whole.
    static inline std::shared_ptr<::levels::MahjongLevels> levels;
    // The settings store, made anew at every start of the main menu.
    static inline std::shared_ptr<SettingsEditor> editor;

    // Back to the values of process start. The game never calls it; tests that share the
    // process need a clean state.
    static void reset();
};

} // namespace GameSettings
