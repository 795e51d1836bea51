/*
 * Collects the blocks free in the given mode and counts their face pairs; FreeBlocks must be
 * filled before pairFreeBlocks runs, because that sorts and flags it in place.
 */
#include "board/model/FreePairCount.h"

namespace levels {

FreePairResult countFreePair(const BoardMatrix& board, std::span<const BoardBlock> blocks, PlayMode mode,
                             std::vector<FreeBlock>& FreeBlocks) {
    FreeBlocks.clear();
    for (const BoardBlock& b : blocks)
        if (isFreeInMode(board, b.x, b.y, b.z, mode)) FreeBlocks.push_back({b.x, b.y, b.z, b.face, b.index, false});
    FreePairResult result;
    result.availableBlocksCount = static_cast<int>(FreeBlocks.size());
    result.pairs = pairFreeBlocks(FreeBlocks);
    return result;
}

} // namespace levels
