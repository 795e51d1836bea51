#pragma once

#include <vector>

#include "board/model/BoardMatrix.h"

namespace levels {

// The free rule looks only at the covering layer next to a block. That is right for a stack
// in which every block rests on the layer below it, toward each side that is played; but
// under a hole in the next layer it would count a block free while a block of a farther
// layer still lies over it. These are the layouts the level checker turns away.
struct BuriedBlock {
    CellRef block;     // the block the rule can count free
    CellRef over;      // a block of a farther layer whose footprint overlaps it
    int holeLayer = 0; // a layer between the two that leaves the overlap open
    bool front = true; // looking from the front (the last layer); false: from the back
};

// Every block that can be counted free from the front (and, when `backToo`, from the
// back) while a block of a farther layer overlaps it, at most one finding per block and
// side (the nearest such layer). A block is safe from a farther one when some part of
// their overlap is held by a block in every layer between them: none of those can go
// first. Blocks that can never be free through their covering layer (shift types that do
// not match) or never side-free (a digit 2 to 9 on both sides) are left out.
std::vector<BuriedBlock> findBuriedBlocks(const BoardMatrix& board, bool backToo);

} // namespace levels
