#include "gameplay/LostBoardWatch.h"

#include "engine/Log.h"

#include <string>

LostBoardWatch::LostBoardWatch(std::uint64_t nodeBudget, int answerFrames, std::chrono::microseconds slice)
    : nodeBudget_(nodeBudget), answerFrames_(answerFrames), slice_(slice) {}

// The check searches on the game's own thread, a slice a frame: a search under way is
// simply dropped.
LostBoardWatch::~LostBoardWatch() = default;

void LostBoardWatch::ask(const std::optional<LostBoardCheck::Question>& question, std::uint64_t frame,
                         engine::Log& log) {
    awaiting_ = false;
    if (!question) {
        if (check_) check_->forget();
        return;
    }
    if (!check_) check_ = std::make_unique<LostBoardCheck>(nodeBudget_);
    if (!check_->ask(*question)) {
        // No answer will come: the notice stays off, and the log says why once.
        if (!declinedLogged_)
            log.info("lost-board check: " + std::to_string(question->deal.size()) + " blocks are past the " +
                     std::to_string(LostBoardCheck::kMaxBlocks) + " it answers in its budget; the notice stays off");
        declinedLogged_ = true;
        return;
    }
    awaiting_ = true;
    dueFrame_ = frame + static_cast<std::uint64_t>(answerFrames_);
}

LostBoardWatch::Taken LostBoardWatch::take(std::uint64_t frame, bool reproducible) {
    if (!awaiting_ || !check_) return {};
    check_->advance(slice_);
    Taken taken{true, std::nullopt};
    if (reproducible) {
        if (frame < dueFrame_) return {};
        taken.outcome = check_->waitForAnswer();
    } else {
        taken.outcome = check_->answer();
        if (!taken.outcome) return {};
    }
    awaiting_ = false;
    return taken;
}
