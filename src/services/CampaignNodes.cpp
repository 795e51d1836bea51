#include "services/CampaignNodes.h"

#include "services/CampaignLevelScale.h"
#include "services/StaticSettingsForMap.h"

#include <array>

namespace GameSettings {

namespace {

constexpr LevelTypes D = LevelTypes::Dubleside;
constexpr LevelTypes S = LevelTypes::Singleside;
constexpr MapSkins Out = MapSkins::Outside;
constexpr MapSkins In = MapSkins::Inside;

// Every shipped layout once. Each list is ordered by how often a random player clears it
// (docs/levels.md); the map follows both orders, weighing in the board's size so that large
// boards wait a little, and alternates the modes so that a player learns to turn the board
// early. The skin changes every three levels.
constexpr std::array<CampaignNode, StaticSettingsForMap::kMapNodeCount> kCampaignNodes{{
    {S, 1, Out},  {D, 1, Out},  {S, 2, Out},  {D, 2, In},   {D, 3, In},   {S, 3, In},   {D, 5, Out},  {D, 4, Out},
    {S, 4, Out},  {D, 6, In},   {D, 10, In},  {D, 15, In},  {D, 9, Out},  {S, 5, Out},  {D, 8, Out},  {D, 14, In},
    {S, 8, In},   {D, 7, In},   {S, 6, Out},  {D, 12, Out}, {S, 7, Out},  {D, 11, In},  {S, 9, In},   {D, 17, In},
    {S, 10, Out}, {D, 13, Out}, {S, 12, Out}, {D, 18, In},  {S, 11, In},  {D, 16, In},  {S, 13, Out}, {D, 19, Out},
    {S, 14, Out}, {D, 20, In},  {S, 15, In},  {D, 21, In},  {S, 16, Out}, {D, 24, Out}, {S, 18, Out}, {D, 23, In},
    {S, 17, In},  {D, 22, In},  {S, 19, Out}, {D, 25, Out}, {S, 20, Out}, {D, 27, In},  {S, 21, In},  {D, 26, In},
    {S, 22, Out}, {D, 28, Out}, {S, 23, Out}, {S, 24, In},  {D, 29, In},  {S, 25, In},  {S, 26, Out}, {S, 27, Out},
    {S, 28, Out}, {D, 30, In},  {S, 29, In},  {S, 31, In},  {S, 30, Out}, {S, 32, Out},
}};

} // namespace

std::span<const CampaignNode> campaignNodes() { return kCampaignNodes; }

void fillCampaignTable(const levels::MahjongLevels* catalogue, const engine::Resources& resources, engine::Log& log) {
    auto& table = StaticSettingsForMap::MapLevelsArr;
    table.assign(kCampaignNodes.size(), {});
    for (std::size_t i = 0; i < kCampaignNodes.size(); ++i) {
        const CampaignNode& node = kCampaignNodes[i];
        table[i] = {node.skin, node.type, node.levelName,
                    campaignLevelScale(node.type, node.levelName, catalogue, resources, log).value_or(0.0f)};
    }
}

} // namespace GameSettings
