#pragma once

#include "board/model/BoardBlock.h"
#include "board/model/BoardMatrix.h"
#include "board/model/PlayMode.h"
#include "board/solver/Solver.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The solver's last winning answer about the board of a game: the position it was asked
// about and the order of pairs that clears it. While the game follows that order the next
// pair is known without a new search; once the board leaves it (another pair taken, an
// undo, a shuffle) the line no longer speaks of the board and a new search is needed.
class WinningLine {
public:
    using Pair = std::array<levels::BoardBlock, 2>;

    // The solver's answer about this board: its matrix and its blocks by block index, as
    // the play scene holds them. Won keeps the order as the new line; any other answer
    // leaves the line empty.
    levels::SolveOutcome solve(const levels::BoardMatrix& board, const levels::BoardBlocks& blocks,
                               levels::PlayMode mode, std::uint64_t nodeBudget);

    // The next pair of the line on this board: nothing when there is no line or the board
    // is no longer a position of it.
    std::optional<Pair> nextPair(const levels::BoardBlocks& blocks) const;

    // The whole order from the position solved (for tests that replay it).
    const std::vector<Pair>& pairs() const { return pairs_; }
    bool empty() const { return pairs_.empty(); }
    void clear();

private:
    std::vector<levels::BoardBlock> start_; // the blocks on the board the line starts from
    std::vector<Pair> pairs_;
};
