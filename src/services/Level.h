#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "services/MapLevelsArr.h"

// A node of the campaign map. The scene sets every field but LevelNumber, which the map
// set-up gives it (its position on the map, from 1); the node's button calls StartLevel.
class Level : public engine::Component {
public:
    int LevelNumber = 0;
    int LevelName = 0; // number of the node's layout file
    GameSettings::LevelTypes LevelType = GameSettings::LevelTypes::Dubleside;
    GameSettings::MapSkins MapSkin = GameSettings::MapSkins::Outside;
    engine::ObjectRef Loading;        // loading indicator, shown when the level starts
    engine::ObjectRef Map;            // the map's content, which carries MapLevelManager
    engine::ObjectRef LevelClosed;    // shown until the map set-up opens or completes the node
    engine::ObjectRef LevelCompleted; // hidden until the node is completed
    engine::ObjectRef LevelOpened;    // hidden until the node is the next one to play
    engine::ObjectRef Text;           // carries the UI text with the node's number
    engine::ObjectRef Difficulty;     // carries the UI text with the layout's difficulty marks

    void OpenLevel();
    void CompleteLevel();
    // Plays the node's level: stores the map's scroll position, shows the loading
    // indicator, hands the level to the play scene through StaticSettingsForMap and loads
    // it. A node whose layout file does not exist logs an error and does nothing.
    void StartLevel();
};
