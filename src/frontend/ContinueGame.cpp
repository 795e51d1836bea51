/*
 * Decides whether the game kept on disk can still be continued, and sets up the shared static
 * state for it. continuableGame loads the game and tests it against its layout; prepareToContinue
 * then writes the game's choices over the stored settings in CurrentState and StaticSettingsForMap
 * and leaves the game itself in ResumeFile::pending.
 */
#include "frontend/ContinueGame.h"

#include "board/MahjongLevels.h"
#include "board/model/BoardMatrix.h"
#include "board/model/LayoutReader.h"
#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "frontend/MenuSupport.h"
#include "services/CampaignNodes.h"
#include "services/CurrentState.h"
#include "services/SettingsEditor.h"
#include "services/StaticSettingsForMap.h"

#include <memory>

namespace frontend {

using GameSettings::CurrentState;
using GameSettings::StaticSettingsForMap;

std::optional<GameSettings::SavedGame> continuableGame(const engine::Component& caller) {
    const GameSettings::ResumeFile file(caller.app().dataPath(), caller.log());
    std::optional<GameSettings::SavedGame> game = file.load();
    if (!game) return std::nullopt;
    const std::string path = "Levels/" + game->layout;
    const std::optional<std::string> text = caller.resources().loadText(path);
    levels::BoardMatrix layout;
    std::optional<std::string> problem;
    // Each test needs the one before it: the text must load before it can be read, and the layout
    // must be read before the game can be fitted to it. The first failure becomes the logged
    // reason.
    if (!text) problem = "there is no layout " + path + " any more";
    else if (const auto read = levels::readLayoutInto(*text, layout); !read) problem = read.error().at(path);
    else problem = GameSettings::ResumeFile::fitProblem(layout, *game);
    if (!problem) return game;
    caller.log().info("game in progress not offered: " + *problem);
    return std::nullopt;
}

void prepareToContinue(const engine::Component& caller, GameSettings::SavedGame game) {
    // The stored catalogue and choices first, as the carousel would load them; the kept
    // game's own choice then goes over them.
    CurrentState::levels = std::make_shared<levels::MahjongLevels>();
    CurrentState::levels->initializeLevels(caller.resources(), caller.log());
    settingsStore(caller).LoadSettingsFromDisk();

    CurrentState::gui_switcher2 = game.singleSided;
    CurrentState::gui_switcher1 = game.skin;
    // A campaign node of 0 means the game was not played from the map.
    StaticSettingsForMap::MapGame = game.campaignNode > 0;
    // Clears a deal set earlier, so that only a kept daily game leaves one here.
    CurrentState::daily.reset();
    if (!game.daily.empty()) {
        // The kept daily game: its layout and mode as kept; its board is restored, not dealt.
        CurrentState::daily = GameSettings::DailyDeal{game.daily, game.singleSided, game.layout, 0};
        // Being a daily game outweighs a campaign node, should the kept game name both.
        StaticSettingsForMap::MapGame = false;
    } else if (StaticSettingsForMap::MapGame) {
        StaticSettingsForMap::CurrentLevelNumber = game.campaignNode;
        (game.singleSided ? StaticSettingsForMap::SelectedSingleLevelFile
                          : StaticSettingsForMap::SelectedDualLevelFile) = game.layout;
        StaticSettingsForMap::size = game.scale;
        // Only the map's set-up fills the node table; the win dialog reads it for the next level.
        GameSettings::fillCampaignTable(CurrentState::levels.get(), caller.resources(), caller.log());
    } else if (game.singleSided) {
        CurrentState::SelectedSingleLevelFile = game.layout;
        CurrentState::SelectedSingleLevelNumber = game.levelNumber;
    } else {
        CurrentState::SelectedDualLevelFile = game.layout;
        CurrentState::SelectedDualLevelNumber = game.levelNumber;
    }
    // Moved last, since the lines above still read `game`.
    GameSettings::ResumeFile::pending = std::move(game);
}

} // namespace frontend
