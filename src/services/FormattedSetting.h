#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "board/MahjongLevels.h"

namespace GameSettings {

// What the settings file holds: the free-play selection and switches of CurrentState and
// the whole level catalogue with its solved marks.
struct FormattedSetting {
    std::int32_t SelectedDualLevelNumber = 0;
    std::string SelectedDualLevelFile;
    std::int32_t SelectedSingleLevelNumber = 0;
    std::string SelectedSingleLevelFile;
    bool gui_switcher2 = false;
    bool gui_switcher1 = false;
    // Absent from files written before the switch existed: off.
    bool winnableDeals = false;
    bool clearFaces = false;
    // Shared with CurrentState::levels after a save or a load, never copied, so a level
    // marked solved later is seen by both.
    std::shared_ptr<::levels::MahjongLevels> levels;
    // Nothing sets it and nothing reads it; the sound switch is the preference "Sound".
    bool soundEnabled = false;
};

} // namespace GameSettings
