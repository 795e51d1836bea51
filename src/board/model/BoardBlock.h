#pragma once

namespace levels {

// One block on the board: its cell, its face number and its block index.
struct BoardBlock {
    int x = 0; // column
    int y = 0; // layer
    int z = 0; // row
    int face = 0;
    int index = 0;
    friend bool operator==(const BoardBlock&, const BoardBlock&) = default;
};

} // namespace levels
