#pragma once

#include <optional>
#include <vector>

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

// The blocks of a board by block index, an empty entry where a block has gone.
using BoardBlocks = std::vector<std::optional<BoardBlock>>;

} // namespace levels
