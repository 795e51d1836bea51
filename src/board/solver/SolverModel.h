#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "board/model/BoardMatrix.h"
#include "board/model/PlayMode.h"

namespace levels::solver {

constexpr int kNever = 1 << 28; // a cover count that never reaches 0

// The board as the search sees it: per block its face, what closes its sides and which
// blocks cover it on each face, with the reverse lists for updating after a removal.
struct SolverModel {
    int n = 0;
    int faceEnd = 1;
    bool dual = false;
    std::vector<int> face;
    std::vector<std::uint8_t> edge;      // first or last column: always side-free
    std::vector<int> leftBlock;          // block in column x - 1, or -1
    std::vector<int> rightBlock;         // block in column x + 1, or -1
    std::vector<std::uint8_t> leftOpen0; // the cell in column x - 1 holds 0
    std::vector<std::uint8_t> rightOpen0;
    std::vector<int> frontNeed0; // covering blocks in front (kNever: never free from the front)
    std::vector<int> backNeed0;
    // Blocks whose front (back) cover count drops when block r goes: deps[start[r] .. start[r+1]).
    std::vector<int> frontDepStart, frontDeps, backDepStart, backDeps;
    std::vector<int> weight;   // how many blocks this one holds back directly
    std::vector<int> heldBack; // how many blocks must wait for this one
    // Blocks that must be gone before this one can be free, whatever is played: words
    // bitset words per block (see computeMustBefore). neverFree: the block can never go.
    int words = 1;
    std::vector<std::uint64_t> mustBefore;
    std::vector<std::uint8_t> neverFree;
};

// The model of one deal of the board: deal[j] is the face of block index j.
SolverModel buildModel(const BoardMatrix& board, std::span<const int> deal, PlayMode mode);

} // namespace levels::solver
