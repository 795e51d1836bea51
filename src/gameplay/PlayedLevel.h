#pragma once

#include "board/LevelChoice.h"

#include <optional>

// The level the play scene plays, as the shared state chose it.
namespace PlayedLevel {

// The layout and mode: the daily deal's, else the campaign's file when a map level is
// played, else the free-play choice, of the current mode.
levels::LevelChoice chosen();

// The catalogue scale of the selected free-play level, if the catalogue knows it.
std::optional<float> catalogueScale();

} // namespace PlayedLevel
