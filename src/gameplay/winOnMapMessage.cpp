/*
 * Fills the campaign's win dialog at start and, through chooseNextLevel, moves the shared map
 * state on to the following level. Both parts rest on CurrentLevelNumber, which counts from one,
 * so used as an index it already points at the next record.
 */
#include "gameplay/winOnMapMessage.h"

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Rendering.h"
#include "engine/Scene.h"
#include "services/CampaignLevelScale.h"
#include "services/CurrentState.h"
#include "services/Localization.h"
#include "services/StaticSettingsForMap.h"

using GameSettings::CurrentState;
using GameSettings::StaticSettingsForMap;
using Tavren::Localization;

void winOnMapMessage::start() {
    log().info(std::to_string(StaticSettingsForMap::CurrentLevelNumber));
    myCamera = scene().mainCamera();
    if (won.timeText) timeValue = won.timeText->text;
    showBestTime(won.record, bestTimeText, newBestText);
    showCertified(won.certified, certifiedText);
    closeUpLines({timeTextOutput.get(), bestTimeText.get(), newBestText.get()});
    // With 20 records, number 20 hides the button and 19 keeps it.
    if (StaticSettingsForMap::CurrentLevelNumber >= static_cast<int>(StaticSettingsForMap::MapLevelsArr.size()))
        if (engine::GameObject* next = NextLevelButton.get()) next->setActive(false);
    if (headerText) headerText->text = Localization::GetString("youWin");
    if (timeTextOutput) timeTextOutput->text = Localization::GetString("pyramidSolvedFor") + " " + timeValue;
}

// Every check comes before the first write, so a false return leaves the shared selection as it
// was.
bool winOnMapMessage::chooseNextLevel(const engine::Resources& resources, engine::Log& log) {
    const int n = StaticSettingsForMap::CurrentLevelNumber;
    const auto& table = StaticSettingsForMap::MapLevelsArr;
    // The button is hidden on the last node; a table that changed under it is not read past.
    if (n < 0 || n >= static_cast<int>(table.size())) return false;
    // With CurrentLevelNumber 3 this reads index 3, the fourth record, and the number stored below
    // becomes 4.
    const GameSettings::MapLevelsArr record = table[static_cast<std::size_t>(n)];
    if (!GameSettings::campaignLevelExists(record.Type, record.LevelName, resources)) {
        log.error("map level " + std::to_string(n + 1) + ": no layout \"Levels/" +
                  GameSettings::campaignLevelFile(record.Type, record.LevelName) +
                  "\" to play; the level does not start");
        return false;
    }
    StaticSettingsForMap::MapGame = true;
    StaticSettingsForMap::CurrentLevelNumber = n + 1;
    CurrentState::gui_switcher1 = record.Skin == GameSettings::MapSkins::Inside;
    const std::string file = GameSettings::campaignLevelFile(record.Type, record.LevelName);
    // Only the file of the record's own kind is replaced; the other keeps its earlier value, so
    // gui_switcher2 has to change together with the file.
    if (record.Type == GameSettings::LevelTypes::Dubleside) {
        CurrentState::gui_switcher2 = false;
        StaticSettingsForMap::SelectedDualLevelFile = file;
    } else {
        CurrentState::gui_switcher2 = true;
        StaticSettingsForMap::SelectedSingleLevelFile = file;
    }
    StaticSettingsForMap::size = record.size;
    return true;
}
