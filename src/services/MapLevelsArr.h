#pragma once

#include <cstdint>

namespace GameSettings {

// Which kind of layout a campaign node plays: prefix "d" and the double-sided list, or
// prefix "s" and the single-sided list.
enum class LevelTypes : std::int32_t { Dubleside = 0, Singleside = 1 };

// Board skin of a campaign node: Outside is the skin switch off, Inside the switch on.
enum class MapSkins : std::int32_t { Outside = 0, Inside = 1 };

// One node of the campaign map, in map order.
struct MapLevelsArr {
    MapSkins Skin = MapSkins::Outside;
    LevelTypes Type = LevelTypes::Dubleside;
    std::int32_t LevelName = 0; // number of the node's layout file
    float size = 0.0f;          // board scale of that layout, from the catalogue
};

} // namespace GameSettings
