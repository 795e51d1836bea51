#pragma once

#include <optional>
#include <string>

#include "board/model/PlaySession.h"
#include "engine/GameObject.h"

namespace levels {

// One free block found by currentLevel::countFreePair (one record per block).
struct FreePair {
    int x = 0;      // column
    int y = 0;      // layer
    int z = 0;      // row
    int id = 0;     // face number
    int number = 0; // block index, its place in blocksOnLevel
    engine::ObjectRef block;
    bool free = false; // part of a counted pair
    // Side from which the hint shows the block; unset until the hint sets it.
    std::optional<Side> position;
};

} // namespace levels
