#pragma once

#include <span>

#include "services/MapLevelsArr.h"

namespace engine {
class Log;
class Resources;
} // namespace engine

namespace levels {
class MahjongLevels;
}

namespace GameSettings {

// One node of the campaign map as the map shows it: the kind and number of its layout and
// the skin it is played in.
struct CampaignNode {
    LevelTypes type = LevelTypes::Dubleside;
    int levelName = 0;
    MapSkins skin = MapSkins::Outside;
};

// The map's nodes, bottom to top.
std::span<const CampaignNode> campaignNodes();

// Fills StaticSettingsForMap::MapLevelsArr from the node list as the map's set-up does, each
// node with the board scale of its layout (0 when it has none). A campaign game that starts
// anywhere but on the map (a kept game played on) needs the table for its next level.
void fillCampaignTable(const levels::MahjongLevels* catalogue, const engine::Resources& resources, engine::Log& log);

} // namespace GameSettings
