/*
 * Answers which blocks can be taken and where each block lies, from the layer grids and their
 * shift types. A block must be free at one side in its own row and, unless it lies in the
 * outermost layer, clear of the neighbouring layer towards the side it is taken from. Positions
 * depend on the half sizes, so computeHalfSizes must run after the counts are set and before
 * blockPosition.
 */
#include "board/model/BoardMatrix.h"

#include "board/model/CoveringTable.h"

namespace levels {

namespace {

// Clear in the sense of blockExist for every cell that the covering layer must leave free.
bool clearInLayer(const BoardMatrix& board, int coveringLayer, int ownLayer, int x, int z) {
    // Which cells can cover (x, z) depends on how the two layers are shifted against each other,
    // so both shift types go in.
    const CoverCells cover = coveringCells(board.LayerShift[static_cast<std::size_t>(coveringLayer)],
                                           board.LayerShift[static_cast<std::size_t>(ownLayer)]);
    if (cover.neverFree()) return false;
    for (int i = 0; i < cover.count; ++i) {
        const auto [dx, dz] = cover.offsets[static_cast<std::size_t>(i)];
        if (!board.blockExist(x + dx, coveringLayer, z + dz)) return false;
    }
    return true;
}

} // namespace

bool BoardMatrix::checkSideRemovePossibility(int x, int y, int z) const {
    assert(y >= 0 && y < LayerCount && "side rule asks for a layer outside the stack");
    // Returning here for the edge columns keeps x - 1 and x + 1 inside the grid below.
    if (x == 0 || x >= LayerX[static_cast<std::size_t>(y)] - 1) return true;
    const LayerGrid& grid = LevelMatrix[static_cast<std::size_t>(y)];
    return grid.at(z, x - 1) == 0 || grid.at(z, x + 1) == 0;
}

bool BoardMatrix::checkRemoveFromFront(int x, int y, int z) const {
    // Settled first because the last layer has no layer y + 1 to look up.
    if (y >= LayerCount - 1) return checkSideRemovePossibility(x, y, z);
    if (!checkSideRemovePossibility(x, y, z)) return false;
    return clearInLayer(*this, y + 1, y, x, z);
}

bool BoardMatrix::checkRemoveFromBack(int x, int y, int z) const {
    if (y == 0) return checkSideRemovePossibility(x, y, z);
    if (!checkSideRemovePossibility(x, y, z)) return false;
    return clearInLayer(*this, y - 1, y, x, z);
}

// The cell should hold 1, since the count drops whatever was there. The 0 also opens the side of
// its row neighbours.
void BoardMatrix::removeBlock(int x, int y, int z) {
    LevelMatrix[static_cast<std::size_t>(y)].at(z, x) = 0;
    --blocksCount;
}

void BoardMatrix::computeHalfSizes() {
    // The last layer has no gap after it: three layers give (0.307 * 3 - 0.001) / 2 = 0.46.
    LevelSizeY = ((ySize + ySpace) * static_cast<float>(LayerCount) - ySpace) * 0.5f;
    LevelSizeZ = ((zSize + zSpace) * static_cast<float>(MaxLayerZ) - zSpace) * 0.5f;
    LevelSizeX = ((xSize + xSpace) * static_cast<float>(MaxLayerX) - xSpace) * 0.5f;
}

// Shifts are half a block plus half a gap: 0.335 along x and 0.469 along z. Negative z points
// towards higher rows.
std::array<float, 2> BoardMatrix::calcShift(int ShiftType) const {
    const float hx = xSize * 0.5f + xSpace * 0.5f;
    const float hz = zSize * 0.5f + zSpace * 0.5f;
    switch (ShiftType) {
    case 1:
        return {hx, -hz};
    case 2:
        return {0.0f, -hz};
    case 3:
        return {hx, 0.0f};
    default:
        return {0.0f, 0.0f};
    }
}

glm::vec3 BoardMatrix::blockPosition(int layer, int row, int column) const {
    const auto [dx, dz] = calcShift(LayerShift[static_cast<std::size_t>(layer)]);
    // Unshifted, column 0 has its outer edge at -LevelSizeX and row 0 at +LevelSizeZ; x grows with
    // the column while z falls with the row.
    return {xSize * 0.5f - LevelSizeX + dx + static_cast<float>(column) * (xSize + xSpace),
            ySize * 0.5f - LevelSizeY + static_cast<float>(layer) * (ySize + ySpace),
            LevelSizeZ - zSize * 0.5f + dz - static_cast<float>(row) * (zSize + zSpace)};
}

// A cell's place in this list equals its block index only while no block has been removed, as
// later cells move up.
std::vector<CellRef> BoardMatrix::blockCells() const {
    std::vector<CellRef> cells;
    cells.reserve(static_cast<std::size_t>(blocksCount > 0 ? blocksCount : 0));
    for (int k = 0; k < LayerCount; ++k) {
        const LayerGrid& grid = LevelMatrix[static_cast<std::size_t>(k)];
        for (int r = 0; r < grid.rows; ++r)
            for (int c = 0; c < grid.columns; ++c)
                if (grid.at(r, c) == 1) cells.push_back({c, k, r});
    }
    return cells;
}

} // namespace levels
