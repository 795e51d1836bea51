#include "board/model/BuriedBlocks.h"

#include <algorithm>
#include <cstdint>

#include "board/model/CoveringTable.h"

namespace levels {

namespace {

// Footprints on a grid of half cells: a block covers two by two of them, and a layer's
// shift type moves it by one half cell (shiftHalfColumn, shiftHalfRow).

struct Rect {
    int row0 = 0, row1 = 0, column0 = 0, column1 = 0; // half cells, ends exclusive
    bool empty() const { return row0 >= row1 || column0 >= column1; }
};

class HalfGrid {
public:
    explicit HalfGrid(const BoardMatrix& board)
        : board_(board), rows_(2 * board.MaxLayerZ + 2), columns_(2 * board.MaxLayerX + 2) {
        held_.assign(static_cast<std::size_t>(board.LayerCount) * static_cast<std::size_t>(rows_ * columns_), 0);
        for (const CellRef& c : board.blockCells()) {
            const Rect f = footprint(c);
            for (int r = f.row0; r < f.row1; ++r)
                for (int q = f.column0; q < f.column1; ++q) held_[index(c.y, r, q)] = 1;
        }
    }

    Rect footprint(const CellRef& c) const {
        const int shift = board_.LayerShift[static_cast<std::size_t>(c.y)];
        const int row = 2 * c.z + shiftHalfRow(shift);
        const int column = 2 * c.x + shiftHalfColumn(shift);
        return {row, row + 2, column, column + 2};
    }

    bool held(int layer, int row, int column) const { return held_[index(layer, row, column)] != 0; }

private:
    const BoardMatrix& board_;
    int rows_;
    int columns_;
    std::vector<std::uint8_t> held_; // per layer and half cell: a block of that layer covers it

    std::size_t index(int layer, int row, int column) const {
        return (static_cast<std::size_t>(layer) * static_cast<std::size_t>(rows_) + static_cast<std::size_t>(row)) *
                   static_cast<std::size_t>(columns_) +
               static_cast<std::size_t>(column);
    }
};

bool closedSide(int value) { return value >= 2; }

// A digit 2 to 9 on both sides of a block that is not at an end of its row: never side-free.
bool neverSideFree(const BoardMatrix& board, const CellRef& c) {
    if (c.x == 0 || c.x >= board.LayerX[static_cast<std::size_t>(c.y)] - 1) return false;
    return closedSide(board.cell(c.x - 1, c.y, c.z)) && closedSide(board.cell(c.x + 1, c.y, c.z));
}

// The layer between `near` and `far` (exclusive) that leaves every half cell of the overlap
// open somewhere, or -1 when some half cell is held in every layer between them.
int openLayer(const HalfGrid& grid, const Rect& overlap, int near, int far) {
    const int step = far > near ? 1 : -1;
    int first = -1;
    for (int r = overlap.row0; r < overlap.row1; ++r)
        for (int q = overlap.column0; q < overlap.column1; ++q) {
            int open = -1;
            for (int k = near + step; k != far && open < 0; k += step)
                if (!grid.held(k, r, q)) open = k;
            if (open < 0) return -1;
            if (first < 0) first = open;
        }
    return first;
}

// The nearest block beyond the covering layer, looking along `step`, that overlaps `block`
// with nothing holding the overlap in between.
bool findOver(const BoardMatrix& board, const HalfGrid& grid, const CellRef& block, int step, BuriedBlock& out) {
    const Rect own = grid.footprint(block);
    for (int k = block.y + 2 * step; k >= 0 && k < board.LayerCount; k += step) {
        const LayerGrid& layer = board.LevelMatrix[static_cast<std::size_t>(k)];
        for (int r = block.z - 1; r <= block.z + 1; ++r)
            for (int c = block.x - 1; c <= block.x + 1; ++c) {
                if (!layer.contains(r, c) || layer.at(r, c) != 1) continue;
                const CellRef over{c, k, r};
                const Rect f = grid.footprint(over);
                const Rect overlap{std::max(own.row0, f.row0), std::min(own.row1, f.row1),
                                   std::max(own.column0, f.column0), std::min(own.column1, f.column1)};
                if (overlap.empty()) continue;
                const int hole = openLayer(grid, overlap, block.y, k);
                if (hole < 0) continue;
                out = {block, over, hole, step > 0};
                return true;
            }
    }
    return false;
}

bool canBeFreeThrough(const BoardMatrix& board, int covering, int own) {
    if (covering < 0 || covering >= board.LayerCount) return false;
    return !coveringCells(board.LayerShift[static_cast<std::size_t>(covering)],
                          board.LayerShift[static_cast<std::size_t>(own)])
                .neverFree();
}

} // namespace

std::vector<BuriedBlock> findBuriedBlocks(const BoardMatrix& board, bool backToo) {
    std::vector<BuriedBlock> found;
    const HalfGrid grid(board);
    for (const CellRef& block : board.blockCells()) {
        if (neverSideFree(board, block)) continue;
        BuriedBlock finding;
        if (canBeFreeThrough(board, block.y + 1, block.y) && findOver(board, grid, block, +1, finding))
            found.push_back(finding);
        if (backToo && canBeFreeThrough(board, block.y - 1, block.y) && findOver(board, grid, block, -1, finding))
            found.push_back(finding);
    }
    return found;
}

} // namespace levels
