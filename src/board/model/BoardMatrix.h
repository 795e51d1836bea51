#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "board/model/BlockGeometry.h"

namespace levels {

// One layer's grid of cells, stored flat row by row: at(row, column).
// Cell values: 1 a block, 0 empty, 2 to 9 no block but an occupied neighbour for the side rule.
struct LayerGrid {
    int rows = 0;
    int columns = 0;
    std::vector<std::uint8_t> cells;

    LayerGrid() = default;
    LayerGrid(int rowCount, int columnCount)
        : rows(rowCount), columns(columnCount),
          cells(static_cast<std::size_t>(rowCount) * static_cast<std::size_t>(columnCount), 0) {}

    bool contains(int row, int column) const { return row >= 0 && row < rows && column >= 0 && column < columns; }
    std::uint8_t& at(int row, int column) {
        assert(contains(row, column) && "cell outside the layer's grid");
        return cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                     static_cast<std::size_t>(column)];
    }
    std::uint8_t at(int row, int column) const {
        assert(contains(row, column) && "cell outside the layer's grid");
        return cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                     static_cast<std::size_t>(column)];
    }
};

// A cell of the stack by the board's own coordinates: x column, y layer, z row.
struct CellRef {
    int x = 0;
    int y = 0;
    int z = 0;
    friend bool operator==(const CellRef&, const CellRef&) = default;
};

// The board matrix of a level: the stack of layer grids read from a layout file, its
// counts and sizes, and the free-block rules. The front of the board is the side of the
// last layer, the back the side of layer 0. `currentLevel` and `showLevel` derive from it;
// the level tool and the solver use it as it is.
//
// Every cell operation takes (x, y, z) = (column, layer, row).
struct BoardMatrix {
    // Half sizes of the stack (set by computeHalfSizes from the counts and block sizes).
    float LevelSizeY = 0.0f;
    float LevelSizeZ = 0.0f;
    float LevelSizeX = 0.0f;

    // Block sizes in scene units: thickness along the stacking axis, length along the
    // rows axis, width along the columns axis, and the gaps between them.
    float ySize = BlockGeometry::thickness;
    float zSize = BlockGeometry::length;
    float xSize = BlockGeometry::width;
    float ySpace = BlockGeometry::gap;
    float zSpace = BlockGeometry::gap;
    float xSpace = BlockGeometry::gap;

    // Blocks on the board: cells read as 1, less one for every removeBlock.
    int blocksCount = 0;

    std::string LevelName; // line 0 of the layout file, kept whole (a CR included)
    int LayerCount = 0;
    std::vector<int> LayerShift; // shift type per layer (1 to 4; others place like 4)
    std::vector<int> LayerZ;     // row count per layer
    std::vector<int> LayerX;     // column count per layer
    int MaxLayerZ = 0;
    int MaxLayerX = 0;
    std::vector<LayerGrid> LevelMatrix; // LevelMatrix[layer].at(row, column)

    // Cell value at (x, y, z); the cell must lie inside layer y's grid.
    int cell(int x, int y, int z) const { return LevelMatrix[static_cast<std::size_t>(y)].at(z, x); }

    // True when the cell holds no block: outside layer y's grid, or a value other than 1.
    // Layer y must exist.
    bool blockExist(int x, int y, int z) const {
        assert(y >= 0 && y < LayerCount && "blockExist asks for a layer outside the stack");
        const LayerGrid& grid = LevelMatrix[static_cast<std::size_t>(y)];
        return !grid.contains(z, x) || grid.at(z, x) != 1;
    }

    // Side rule: first or last column of the layer, or a neighbour in the same row holding 0.
    bool checkSideRemovePossibility(int x, int y, int z) const;
    // Front rule: side-free and clear in layer y + 1 (the last layer: side-free alone).
    bool checkRemoveFromFront(int x, int y, int z) const;
    // Back rule: side-free and clear in layer y - 1 (layer 0: side-free alone).
    bool checkRemoveFromBack(int x, int y, int z) const;
    // Sets the cell to 0 and lowers blocksCount by one.
    void removeBlock(int x, int y, int z);

    // The half sizes LevelSizeY, LevelSizeZ and LevelSizeX from LayerCount, MaxLayerZ,
    // MaxLayerX and the block sizes.
    void computeHalfSizes();

    // Offset of a layer of that shift type: element 0 along x, element 1 along z.
    std::array<float, 2> calcShift(int ShiftType) const;
    // Centre of the block in (layer, row, column) in the board container's space, before
    // the container is scaled; the same place for the play board and the previews.
    glm::vec3 blockPosition(int layer, int row, int column) const;

    // Cells holding 1, in block-index order: layer by layer, row by row, column by column.
    std::vector<CellRef> blockCells() const;
};

} // namespace levels
