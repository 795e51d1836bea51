#pragma once

#include <array>

namespace levels {

// The cells of a covering layer that must be clear for a block below (or above) it to be
// free, as offsets (column, row) from the block's own column x and row z. They are exactly
// the cells whose footprint overlaps the block's footprint under the half-cell shifts of
// the two layers' shift types.
struct CoverCells {
    // Number of cells in `offsets`; -1 when the two shift types differ and one of them is
    // not 1 to 4: then no cell is looked at and the block is never free through that layer.
    int count = 0;
    std::array<std::array<int, 2>, 4> offsets{};

    bool neverFree() const { return count < 0; }
};

// covering: shift type of the covering layer (C); own: shift type of the block's layer (O).
CoverCells coveringCells(int covering, int own);

// Half-cell offsets of a layer of shift type `type`: types 1 and 3 lie half a column further
// toward +x, types 1 and 2 half a row further toward higher rows; other types lie like 4.
int shiftHalfColumn(int type);
int shiftHalfRow(int type);

} // namespace levels
