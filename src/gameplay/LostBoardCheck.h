#pragma once

#include "board/model/BoardBlock.h"
#include "board/model/BoardMatrix.h"
#include "board/model/PlayMode.h"
#include "board/solver/Solver.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// Asks the solver, on a thread of its own, whether the board left can still be cleared
// without shuffles. Only the newest question counts: asking again, or forgetting, stops the
// search under way and drops whatever it answers, so an answer never speaks of a board that
// has changed since. The main thread either looks for the answer without waiting (a window
// playing in real time) or waits for it at a frame fixed in advance (reproducible runs). A
// browser build without threads answers within ask().
class LostBoardCheck {
public:
    struct Question {
        levels::BoardMatrix board;
        std::vector<int> deal; // faces by block index, as the solver numbers the board's blocks
        levels::PlayMode mode = levels::PlayMode::SingleSided;
    };
    // The search: it should stop soon once `cancel` is raised (the answer is then dropped).
    using Solve = std::function<levels::SolveOutcome(const Question&, const std::atomic<bool>& cancel)>;

    // The solver's search with this node budget: past it the answer is 'undecided'.
    explicit LostBoardCheck(std::uint64_t nodeBudget);
    explicit LostBoardCheck(Solve solve);
    ~LostBoardCheck();
    LostBoardCheck(const LostBoardCheck&) = delete;
    LostBoardCheck& operator=(const LostBoardCheck&) = delete;

    // The question about a board of the game: its matrix, and the faces of its blocks read
    // from the block list. Nothing when the two do not agree (a cell holding a block with no
    // block in the list, or the other way round).
    static std::optional<Question> question(const levels::BoardMatrix& board, const levels::BoardBlocks& blocks,
                                            levels::PlayMode mode);

    // Asks about a board; earlier questions are dropped.
    void ask(Question question);
    // Drops the question under way without a new one.
    void forget();
    // Whether a question is open (asked, neither forgotten nor replaced).
    bool asking() const;
    // The answer to the open question once the search has given it; nothing before.
    std::optional<levels::SolveOutcome> answer() const;
    // Waits for the answer to the open question; nothing when no question is open.
    std::optional<levels::SolveOutcome> waitForAnswer();

private:
    void work();

    Solve solve_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Question> next_; // asked, not yet taken up by the worker
    std::uint64_t asked_ = 0;      // number of the newest question (or forget)
    bool open_ = false;
    std::uint64_t answeredFor_ = 0;
    levels::SolveOutcome outcome_ = levels::SolveOutcome::Undecided;
    bool stop_ = false;
    std::atomic<bool> cancel_{false};
    std::thread worker_; // started at the first question
};
