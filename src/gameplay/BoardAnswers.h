#pragma once

#include "board/model/BoardBlock.h"
#include "board/model/BoardMatrix.h"
#include "board/model/PlayMode.h"
#include "board/model/UndoHistory.h"
#include "board/solver/Solver.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// What the solver found about the boards a game went through: the deal at depth 0, then the
// position after each step of the undo history. An undo keeps the answers of the positions
// before; the position shown is asked about anew.
class BoardAnswers {
public:
    // The answer about the position at that depth.
    void note(std::size_t depth, levels::SolveOutcome outcome);
    // The game stands at `depth` (the history's length): later answers go, its own is unknown.
    void standAt(std::size_t depth);
    // The answer about the position the game stands at, at `depth` (none: the search gave none).
    void noteCurrent(std::size_t depth, std::optional<levels::SolveOutcome> outcome);

    // An earlier position than the one the game stands at may be cleared: one the solver gave
    // up on, or was not asked about (a game played on from the resume file), may still be.
    bool earlierMayBeCleared() const;

    // The undo depth of the newest earlier board proven winnable, rebuilt on copies of
    // `board`, `blocks` and `history`; a board with no answer yet is asked about, at most
    // `searches` of them, each with `nodeBudget` nodes, and its answer is kept. Nothing when
    // no earlier board is proven winnable.
    std::optional<std::size_t> lastWinnableDepth(levels::BoardMatrix board, levels::BoardBlocks blocks,
                                                 levels::UndoHistory history, levels::PlayMode mode, int searches,
                                                 std::uint64_t nodeBudget);

private:
    std::vector<std::optional<levels::SolveOutcome>> answers_;
};
