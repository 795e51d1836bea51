#pragma once

#include <string>

#include "board/model/PlayMode.h"

namespace levels {

// The level a play board is asked to read: its layout file under "Levels/" ("d3", "s1")
// and the mode it is played in. The scene that sets the board up works it out from the
// shared state (the campaign's file or the free-play choice) and hands it in.
struct LevelChoice {
    std::string fileName;
    PlayMode mode = PlayMode::DoubleSided;
};

} // namespace levels
