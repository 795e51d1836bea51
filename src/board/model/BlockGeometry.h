#pragma once

namespace levels {

// A block's size in scene units and the gaps between neighbouring blocks: the board
// matrix places blocks by these, and the block templates are built to them.
struct BlockGeometry {
    static constexpr float width = 0.669f;     // along the columns (x)
    static constexpr float thickness = 0.306f; // along the layers (y)
    static constexpr float length = 0.937f;    // along the rows (z)
    static constexpr float gap = 0.001f;       // between layers, rows and columns alike
};

} // namespace levels
