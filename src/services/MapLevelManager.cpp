/*
 * Prepares the campaign map when its scene starts: restores the scroll position, fills in the
 * nodes' labels and publishes one record per slot in StaticSettingsForMap. A second pass then
 * turns the stored number of completed levels into completed nodes and at most one open node. The
 * level catalogue in CurrentState is read here, so it has to be set up earlier. Afterwards update
 * only watches for Escape, which leads to the main menu.
 */
#include "services/MapLevelManager.h"

#include "board/DifficultyTable.h"
#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/SceneManager.h"
#include "engine/UI.h"
#include "services/CampaignLevelScale.h"
#include "services/CurrentState.h"
#include "services/Level.h"
#include "services/StaticSettingsForMap.h"
#include "services/StoredPrefs.h"

#include <algorithm>
#include <string>

void MapLevelManager::start() {
    using GameSettings::StaticSettingsForMap;

    const float position = StoredPrefs::read(prefs(), StoredPrefs::MapPosition);
    if (position != 0.0f)
        if (auto* rect = gameObject().getComponent<engine::UIRect>()) rect->anchoredPosition = {kRestoredX, position};

    // Only a hand-edited prefs file holds a negative count; it counts as no progress.
    const int completed = std::max(0, StoredPrefs::read(prefs(), StoredPrefs::CompletedLevels));
    const int count = static_cast<int>(MapLevels.size());
    // Sized to the whole list, so record i belongs to slot i even where a slot has no node; such a
    // slot keeps a default record.
    StaticSettingsForMap::MapLevelsArr.assign(MapLevels.size(), {});

    const levels::DifficultyTable difficulty = levels::DifficultyTable::load(resources(), log());
    std::vector<Level*> nodes(MapLevels.size(), nullptr);
    for (int i = 0; i < count; ++i) {
        engine::GameObject* object = MapLevels[static_cast<std::size_t>(i)].get();
        Level* node = object ? object->getComponent<Level>() : nullptr;
        if (!node) continue;
        nodes[static_cast<std::size_t>(i)] = node;
        if (engine::GameObject* text = node->Text.get())
            if (auto* label = text->getComponent<engine::UIText>()) label->text = std::to_string(i + 1);
        node->LevelNumber = i + 1;
        if (engine::GameObject* marks = node->Difficulty.get())
            if (auto* label = marks->getComponent<engine::UIText>())
                label->text = levels::DifficultyTable::markText(
                    difficulty.marks(GameSettings::campaignLevelFile(node->LevelType, node->LevelName)));
        GameSettings::MapLevelsArr& record = StaticSettingsForMap::MapLevelsArr[static_cast<std::size_t>(i)];
        record.LevelName = node->LevelName;
        record.Skin = node->MapSkin;
        record.Type = node->LevelType;
        // A node without a layout file keeps scale 0; its start refuses to play it.
        record.size = GameSettings::campaignLevelScale(node->LevelType, node->LevelName,
                                                       GameSettings::CurrentState::levels.get(), resources(), log())
                          .value_or(0.0f);
    }

    // Progress is a count from the start of the list: with 10 nodes and 3 completed, indices 0 to
    // 2 are completed and index 3, labelled 4, is opened. The minimum keeps a count larger than
    // the map within the list; once all are completed, none is opened.
    for (int i = 0; i < std::min(completed, count); ++i)
        if (Level* node = nodes[static_cast<std::size_t>(i)]) node->CompleteLevel();
    if (completed < count)
        if (Level* node = nodes[static_cast<std::size_t>(completed)]) {
            node->OpenLevel();
            node->transform().setLocalScale(engine::Vec3(kOpenScale));
        }
}

void MapLevelManager::update() {
    if (input().keyDown(engine::Key::Escape)) scenes().load("mainmenu");
}
