#pragma once

// A game in free play on one of the shipped layouts, as the new-game screen leaves it.

#include "board/MahjongLevels.h"
#include "scenes/GameScenes.h"
#include "services/CurrentState.h"
#include "services/Localization.h"
#include "services/SettingsEditor.h"
#include "services/StaticSettingsForMap.h"
#include "support/TestRuntime.h"

#include <filesystem>
#include <memory>
#include <string>

namespace testing_support {

// Forgets what the game keeps between its scenes, as a fresh start of the app does.
inline void resetGameState() {
    GameSettings::CurrentState::reset();
    GameSettings::StaticSettingsForMap::reset();
    Tavren::Localization::resetForTests();
}

// The play scene of the shipped layout `file` ("d8", "s3") on a screen of `screen` pixels,
// half a second after it opened, with its prefs and settings in `dataDir`.
inline std::unique_ptr<TestRuntime> startFreePlay(const std::filesystem::path& dataDir, const std::string& file,
                                                  glm::ivec2 screen) {
    using GameSettings::CurrentState;
    resetGameState();
    TestRuntimeOptions options;
    options.screen = screen;
    auto game = std::make_unique<TestRuntime>(dataDir, options);
    scenes::registerGameScenes(game->runtime());
    auto catalogue = std::make_shared<levels::MahjongLevels>();
    catalogue->initializeLevels(game->runtime().resources(), game->runtime().log());
    CurrentState::levels = catalogue;
    CurrentState::editor =
        std::make_shared<GameSettings::SettingsEditor>(game->runtime().app().dataPath(), game->runtime().log());
    const bool single = file.front() == 's';
    CurrentState::gui_switcher2 = single;
    (single ? CurrentState::SelectedSingleLevelFile : CurrentState::SelectedDualLevelFile) = file;
    (single ? CurrentState::SelectedSingleLevelNumber : CurrentState::SelectedDualLevelNumber) =
        std::stoi(file.substr(1)) - 1;
    game->run("scene dualSideGame\nwait 0.5");
    return game;
}

} // namespace testing_support
