#pragma once

#include <string>
#include <vector>

#include "board/model/BoardMatrix.h"

namespace levels::test {

struct LayerDef {
    int shift = 4;
    std::vector<std::string> rows; // each row's characters are its cells' digits
};

// A board built straight from layers, without the reader's checks (odd counts allowed),
// so a rule test can set up any stack it needs.
inline BoardMatrix boardFrom(const std::vector<LayerDef>& layers) {
    BoardMatrix board;
    board.LayerCount = static_cast<int>(layers.size());
    for (const LayerDef& layer : layers) {
        const int rows = static_cast<int>(layer.rows.size());
        const int columns = rows > 0 ? static_cast<int>(layer.rows[0].size()) : 0;
        board.LayerShift.push_back(layer.shift);
        board.LayerZ.push_back(rows);
        board.LayerX.push_back(columns);
        if (rows > board.MaxLayerZ) board.MaxLayerZ = rows;
        if (columns > board.MaxLayerX) board.MaxLayerX = columns;
        LayerGrid grid(rows, columns);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                grid.at(r, c) = static_cast<std::uint8_t>(
                    layer.rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] - '0');
                if (grid.at(r, c) == 1) ++board.blocksCount;
            }
        board.LevelMatrix.push_back(std::move(grid));
    }
    board.computeHalfSizes();
    return board;
}

// The example layout: ten blocks in two layers.
inline const char* const kExampleLayout = "Example\n2\n2\n4\n4\n1111\n1111\n1\n2\n3\n11\n";

} // namespace levels::test
