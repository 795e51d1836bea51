#pragma once

#include <optional>
#include <span>
#include <string>

#include "board/model/BoardBlock.h"
#include "board/model/BoardMatrix.h"

namespace levels {

// Why the blocks of a game kept from an earlier run cannot stand on this layout (the
// layout file changed since), or nothing when they can: every block on a cell of the
// untouched layout that holds one, no cell or block index twice, every index below
// `slots` (the length of the block list), every face one a block can show (1 to 39).
std::optional<std::string> savedBoardProblem(const BoardMatrix& layout, std::span<const BoardBlock> blocks, int slots);

// Takes from the untouched layout every block that is not among `blocks`, so the matrix
// and its count are those of the game that was kept. The blocks must fit
// (savedBoardProblem).
void keepOnlySavedBlocks(BoardMatrix& layout, std::span<const BoardBlock> blocks);

} // namespace levels
