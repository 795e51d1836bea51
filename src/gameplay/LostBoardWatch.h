#pragma once

#include "board/solver/Solver.h"
#include "gameplay/LostBoardCheck.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

namespace engine {
class Log;
}

// The play scene's use of the lost-board check: one question about the board as it stands,
// searched a slice a frame, and its answer taken in the first frame it is in, or, in a
// reproducible run (a fixed time step), at a frame fixed when it was asked, searching to the
// end there if need be, so that every run takes it in the same frame.
class LostBoardWatch {
public:
    LostBoardWatch(std::uint64_t nodeBudget, int answerFrames, std::chrono::microseconds slice);
    ~LostBoardWatch();
    LostBoardWatch(const LostBoardWatch&) = delete;
    LostBoardWatch& operator=(const LostBoardWatch&) = delete;

    // Asks about a board in frame `frame`; an answer still to come about an earlier board is
    // dropped. No question (no blocks, or blocks that do not fit the board) asks nothing. A
    // board past the check's size gets no answer; the first such board is logged once.
    void ask(const std::optional<LostBoardCheck::Question>& question, std::uint64_t frame, engine::Log& log);

    // A slice of the search, then the answer if it is taken in this frame.
    struct Taken {
        bool taken = false;
        std::optional<levels::SolveOutcome> outcome; // none: the search gave no answer
    };
    Taken take(std::uint64_t frame, bool reproducible);

private:
    std::uint64_t nodeBudget_;
    int answerFrames_;
    std::chrono::microseconds slice_;
    std::unique_ptr<LostBoardCheck> check_;
    bool awaiting_ = false;
    bool declinedLogged_ = false; // logged once that a board is past the check's size
    std::uint64_t dueFrame_ = 0;
};
