#pragma once

#include <algorithm>
#include <span>
#include <vector>

#include "board/model/BoardBlock.h"
#include "board/model/BoardMatrix.h"
#include "board/model/PlayMode.h"

namespace levels {

// Free in the sense of the free-pair count: double-sided, from the front or from the back
// (whatever side faces the player); single-sided, from the front.
inline bool isFreeInMode(const BoardMatrix& board, int x, int y, int z, PlayMode mode) {
    if (board.checkRemoveFromFront(x, y, z)) return true;
    return mode == PlayMode::DoubleSided && board.checkRemoveFromBack(x, y, z);
}

// One free block found by the count (the scene's FreePair adds the object and hint side).
struct FreeBlock {
    int x = 0;
    int y = 0;
    int z = 0;
    int id = 0;     // face number
    int number = 0; // block index
    bool free = false;
};

// The pairing of the count on any record type with an int `id` and a bool `free`: sorts
// highest face first (CompFreePair's order; equal faces in no promised order), then walks
// i = 1, 2, ...: when records i and i - 1 share a face, both are flagged and i skips the
// partner. Returns the number of pairs; fewer than 2 records give 0.
template <class Record>
int pairFreeBlocks(std::vector<Record>& records) {
    std::sort(records.begin(), records.end(), [](const Record& a, const Record& b) { return a.id > b.id; });
    if (records.size() < 2) return 0;
    int count = 0;
    for (std::size_t i = 1; i < records.size(); ++i) {
        if (records[i].id == records[i - 1].id) {
            records[i].free = true;
            records[i - 1].free = true;
            ++count;
            ++i;
        }
    }
    return count;
}

struct FreePairResult {
    int pairs = 0;
    int availableBlocksCount = 0;
};

// The count without the scene: `blocks` are the blocks still on the board in block-index
// order. FreeBlocks is cleared and filled with the free ones, sorted and flagged as above.
FreePairResult countFreePair(const BoardMatrix& board, std::span<const BoardBlock> blocks, PlayMode mode,
                             std::vector<FreeBlock>& FreeBlocks);

} // namespace levels
