/*
 * Tests the blocks of a kept game against a layout and cuts that layout down to them. The test
 * only reads and stops at the first mismatch, naming the block. The cut changes the matrix and
 * checks nothing itself, so the test has to come first.
 */
#include "board/model/SavedBoard.h"

#include <set>
#include <tuple>

namespace levels {

namespace {

using Cell = std::tuple<int, int, int>;

constexpr int kHighestFace = 39;

std::string where(const BoardBlock& b) {
    return "block " + std::to_string(b.index) + " at layer " + std::to_string(b.y) + ", row " + std::to_string(b.z) +
           ", column " + std::to_string(b.x);
}

} // namespace

std::optional<std::string> savedBoardProblem(const BoardMatrix& layout, std::span<const BoardBlock> blocks, int slots) {
    if (static_cast<int>(blocks.size()) > slots) return "more blocks than places in the block list";
    std::set<Cell> cells;
    std::set<int> indices;
    for (const BoardBlock& b : blocks) {
        // The layer is tested first because it indexes LevelMatrix; row and column are then held
        // against that layer's own grid.
        if (b.y < 0 || b.y >= layout.LayerCount ||
            !layout.LevelMatrix[static_cast<std::size_t>(b.y)].contains(b.z, b.x))
            return where(b) + " lies outside the layout";
        if (layout.cell(b.x, b.y, b.z) != 1) return where(b) + " stands where the layout has no block";
        if (b.face < 1 || b.face > kHighestFace) return where(b) + " has face " + std::to_string(b.face);
        if (b.index < 0 || b.index >= slots) return where(b) + " has an index outside the block list";
        // insert() gives false in `second` when the cell was already there, so the later of two
        // clashing blocks is named.
        if (!cells.insert({b.x, b.y, b.z}).second) return where(b) + " shares its cell";
        if (!indices.insert(b.index).second) return where(b) + " shares its index";
    }
    return std::nullopt;
}

void keepOnlySavedBlocks(BoardMatrix& layout, std::span<const BoardBlock> blocks) {
    // Blocks are matched by cell alone, whatever their face or index.
    std::set<Cell> kept;
    for (const BoardBlock& b : blocks) kept.insert({b.x, b.y, b.z});
    for (const CellRef& c : layout.blockCells())
        if (!kept.count({c.x, c.y, c.z})) layout.removeBlock(c.x, c.y, c.z);
}

} // namespace levels
