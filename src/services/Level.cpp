/*
 * Runs one node of the campaign map: two methods switch its closed, opened and completed objects,
 * and StartLevel() starts its game. StartLevel() first settles the layout and its scale, then
 * saves the map position, swaps the content for the loading object and fills the static state that
 * carries the choice across the scene change.
 */
#include "services/Level.h"

#include "engine/AudioSource.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/UI.h"
#include "services/CampaignLevelScale.h"
#include "services/CurrentState.h"
#include "services/StaticSettingsForMap.h"
#include "services/StoredPrefs.h"

#include <optional>
#include <string>

namespace {

// An empty reference is skipped, so a node need not have every object set.
void setActive(const engine::ObjectRef& object, bool active) {
    if (engine::GameObject* o = object.get()) o->setActive(active);
}

} // namespace

void Level::OpenLevel() {
    setActive(LevelClosed, false);
    setActive(LevelOpened, true);
}

void Level::CompleteLevel() {
    setActive(LevelClosed, false);
    setActive(LevelCompleted, true);
}

void Level::StartLevel() {
    using GameSettings::CurrentState;
    using GameSettings::LevelTypes;
    using GameSettings::StaticSettingsForMap;

    const std::string file = GameSettings::campaignLevelFile(LevelType, LevelName);
    // The file is checked first because a catalogue entry can supply a scale even when its layout
    // file is gone.
    const std::optional<float> scale =
        GameSettings::campaignLevelExists(LevelType, LevelName, resources())
            ? GameSettings::campaignLevelScale(LevelType, LevelName, CurrentState::levels.get(), resources(), log())
            : std::nullopt;
    // Returning here, before anything is stored or hidden, leaves the map as it was.
    if (!scale) {
        log().error("map level " + std::to_string(LevelNumber) + ": no layout \"Levels/" + file +
                    "\" to play; the level does not start");
        return;
    }

    if (StoredPrefs::read(prefs(), StoredPrefs::Sound) == 1)
        if (engine::GameObject* click = scene().find("ButtonClickSound"))
            if (auto* source = click->getComponent<engine::AudioSource>()) source->play();
    // Only the vertical position is kept, and it is read before the scene change while the map
    // object still exists.
    if (engine::GameObject* map = Map.get())
        if (auto* rect = map->getComponent<engine::UIRect>())
            StoredPrefs::write(prefs(), StoredPrefs::MapPosition, rect->anchoredPosition.y);
    if (engine::GameObject* content = scene().find("Content")) content->setActive(false);
    setActive(Loading, true);

    // Written before load(), so this node's choice is in place when the next scene starts.
    StaticSettingsForMap::MapGame = true;
    StaticSettingsForMap::CurrentLevelNumber = LevelNumber;
    CurrentState::gui_switcher1 = MapSkin == GameSettings::MapSkins::Inside;
    if (LevelType == LevelTypes::Dubleside) {
        CurrentState::gui_switcher2 = false;
        StaticSettingsForMap::SelectedDualLevelFile = file;
    } else {
        CurrentState::gui_switcher2 = true;
        StaticSettingsForMap::SelectedSingleLevelFile = file;
    }
    StaticSettingsForMap::size = *scale;
    scenes().load("dualSideGame");
}
