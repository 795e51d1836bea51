#pragma once

#include "board/model/BoardBlock.h"
#include "board/model/BoardMatrix.h"
#include "board/model/PlayMode.h"
#include "board/solver/Solver.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

// Asks the solver whether the board left can still be cleared without shuffles. The search
// runs in slices on the caller's thread (advance(), a frame's share at a time) and keeps
// its state between them, so it never holds a frame for long (in the browser that thread
// is the page's only one) and dropping it mid-search costs nothing. Only the newest
// question counts: asking again, or forgetting, drops the search under way, so an answer
// never speaks of a board that has changed since. A board with more blocks than the check
// can answer in its budget is not searched at all: no answer comes for it.
class LostBoardCheck {
public:
    struct Question {
        levels::BoardMatrix board;
        std::vector<int> deal; // faces by block index, as the solver numbers the board's blocks
        levels::PlayMode mode = levels::PlayMode::SingleSided;
    };

    // The largest board the check searches, measured by bench/gameplay's lost_check_bench
    // (the largest shipped layout laid out side by side). The search starts from a model of
    // the board built in one piece, which must fit a frame's 2 ms: 1.5 ms at 1,264 blocks,
    // 2.1 ms at 1,580, 3.9 ms at 2,212. (Every check decides up to 2,212 blocks, none from
    // 2,844 on.)
    static constexpr int kMaxBlocks = 1300;

    // The solver's search with this node budget: past it the answer is 'undecided'.
    explicit LostBoardCheck(std::uint64_t nodeBudget, int maxBlocks = kMaxBlocks);

    // The question about a board of the game: its matrix, and the faces of its blocks read
    // from the block list. Nothing when the two do not agree (a cell holding a block with no
    // block in the list, or the other way round).
    static std::optional<Question> question(const levels::BoardMatrix& board, const levels::BoardBlocks& blocks,
                                            levels::PlayMode mode);

    // Asks about a board; earlier questions are dropped. False when the board is past the
    // check's size: the question is open, but no answer will come.
    bool ask(const Question& question);
    // Drops the question under way without a new one.
    void forget();
    // Whether a question is open (asked, neither forgotten nor replaced).
    bool asking() const { return open_; }
    // Whether an answer to the open question is there or on its way.
    bool answerComing() const { return open_ && (answer_ || solver_); }
    // The answer to the open question once the search has given it; nothing before.
    std::optional<levels::SolveOutcome> answer() const { return open_ ? answer_ : std::nullopt; }
    // Runs the open question's search for about `slice` of wall time (nothing once answered).
    void advance(std::chrono::microseconds slice);
    // Runs the open question's search to its end; nothing when no answer is coming.
    std::optional<levels::SolveOutcome> waitForAnswer();

private:
    void take();

    std::uint64_t nodeBudget_;
    int maxBlocks_;
    bool open_ = false;
    std::optional<levels::DealSolver> solver_; // the search under way
    std::optional<levels::SolveOutcome> answer_;
};
