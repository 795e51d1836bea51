#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "board/model/BoardBlock.h"

namespace levels {

// "y_" layer "_z_" row "_x_" column "_" face "_" block index, plain decimals:
// y_2_z_0_x_5_17_43. The only link from a picked block object back to its cell and face.
std::string blockName(const BoardBlock& block);

// The block a name stands for; nothing when the name is not in that format.
std::optional<BoardBlock> parseBlockName(std::string_view name);

} // namespace levels
