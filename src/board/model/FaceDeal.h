#pragma once

#include <span>
#include <vector>

#include "board/model/BoardBlock.h"
#include "board/model/BoardMatrix.h"
#include "board/model/PlayMode.h"
#include "board/model/RandomSource.h"

namespace levels {

// Upper bound (exclusive) of the face draw: 39 double-sided, 20 single-sided; face 39 is
// never dealt.
constexpr int faceRangeEnd(PlayMode mode) { return mode == PlayMode::DoubleSided ? 39 : 20; }

// Sattolo's shuffle: for i from the last index down to 1, swap arr[i] with arr[r], r drawn
// from 0 to i - 1 (range(0, i)). Every element leaves its place. Length 0 or 1: untouched.
void RandomizeArray(std::span<int> arr, RandomSource& random);

// The game's deal for `blocksCount` blocks: for i = 0, 2, 4, ... one draw range(1,
// faceEnd) stored at deal[i] and deal[i + 1]; then RandomizeArray. deal[j] is the face of
// block index j. The draws come in this order, so the same generator state gives the
// game's deal. An odd count (a malformed layout) gives the last block a face of its own.
std::vector<int> dealFaces(int blocksCount, int faceEnd, RandomSource& random);
inline std::vector<int> dealFaces(int blocksCount, PlayMode mode, RandomSource& random) {
    return dealFaces(blocksCount, faceRangeEnd(mode), random);
}

// The blocks of the board in block-index order, with faces from the deal (deal.size()
// must be at least board.blocksCount).
std::vector<BoardBlock> placeDeal(const BoardMatrix& board, std::span<const int> deal);

} // namespace levels
