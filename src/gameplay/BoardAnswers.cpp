/*
 * Keeps one optional solver answer per undo depth and searches backwards through them for the
 * newest board that can be won.
 */
#include "gameplay/BoardAnswers.h"

#include "gameplay/WinningLine.h"

#include <algorithm>

// Grows the list but never cuts it; depths skipped over stay empty, meaning not asked.
void BoardAnswers::note(std::size_t depth, levels::SolveOutcome outcome) {
    if (answers_.size() <= depth) answers_.resize(depth + 1);
    answers_[depth] = outcome;
}

void BoardAnswers::standAt(std::size_t depth) {
    answers_.resize(depth + 1);
    answers_.back().reset();
}

void BoardAnswers::noteCurrent(std::size_t depth, std::optional<levels::SolveOutcome> outcome) {
    answers_.resize(depth + 1);
    answers_.back() = outcome;
}

bool BoardAnswers::earlierMayBeCleared() const {
    // The last entry is the current position and is left out. An empty answer differs from Lost,
    // so it counts as maybe clearable.
    return answers_.size() > 1 && std::any_of(answers_.begin(), answers_.end() - 1,
                                              [](const auto& answer) { return answer != levels::SolveOutcome::Lost; });
}

std::optional<std::size_t> BoardAnswers::lastWinnableDepth(levels::BoardMatrix board, levels::BoardBlocks blocks,
                                                           levels::UndoHistory history, levels::PlayMode mode,
                                                           int searches, std::uint64_t nodeBudget) {
    WinningLine probe;
    int searched = 0;
    while (!history.empty()) {
        if (!history.undo(board, blocks).step) return std::nullopt;
        // After the undo the history's length is the depth of the board just rebuilt.
        const std::size_t depth = history.size();
        std::optional<levels::SolveOutcome> known = depth < answers_.size() ? answers_[depth] : std::nullopt;
        if (!known) {
            // Stops here instead of skipping the board, as an older winnable one might not be the
            // newest. With searches at 2, the third unknown board ends the walk.
            if (searched++ >= searches) return std::nullopt;
            known = probe.solve(board, blocks, mode, nodeBudget);
            note(depth, *known);
        }
        if (known == levels::SolveOutcome::Won) return depth;
    }
    return std::nullopt;
}
