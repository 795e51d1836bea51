#include "services/InitLevelsForMap.h"

#include "board/MahjongLevels.h"
#include "engine/Application.h"
#include "services/CurrentState.h"
#include "services/SettingsEditor.h"

#include <memory>

void InitLevelsForMap::start() {
    using GameSettings::CurrentState;
    CurrentState::levels = std::make_shared<levels::MahjongLevels>();
    CurrentState::levels->initializeLevels(resources(), log());
    // The main menu makes the store; a map scene loaded without it (a script, a test)
    // gets one of its own rather than a crash.
    if (!CurrentState::editor)
        CurrentState::editor = std::make_shared<GameSettings::SettingsEditor>(app().dataPath(), log());
    CurrentState::editor->LoadSettingsFromDisk();
}
