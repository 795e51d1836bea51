#pragma once

#include "services/MapLevelsArr.h"

#include <optional>
#include <string>

namespace engine {
class Log;
class Resources;
} // namespace engine

namespace levels {
class MahjongLevels;
}

namespace GameSettings {

// The layout file of a campaign node: "d" or "s" followed by the file number.
std::string campaignLevelFile(LevelTypes type, int levelName);

// The board scale of a campaign node's layout: the size of its catalogue entry (file
// number N at position N - 1 of the list of its type). A node beyond the list (bad content,
// or a stored catalogue older than the map) is not read past the list's end: its scale
// comes from the layout file's head, computed as the catalogue computes it. Empty when
// that file does not exist or its head cannot be read.
std::optional<float> campaignLevelScale(LevelTypes type, int levelName, const levels::MahjongLevels* catalogue,
                                        const engine::Resources& resources, engine::Log& log);

// Whether the node's layout file can be loaded ("Levels/" + its file name).
bool campaignLevelExists(LevelTypes type, int levelName, const engine::Resources& resources);

} // namespace GameSettings
