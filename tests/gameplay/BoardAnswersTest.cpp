// The solver's answers about the boards a game went through, kept by undo depth.

#include "gameplay/BoardAnswers.h"

#include "board/model/LayoutReader.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using levels::SolveOutcome;

TEST(BoardAnswers, AnEarlierBoardHelpsUnlessProvenLost) {
    using Answer = std::optional<SolveOutcome>;
    const struct {
        const char* what;
        std::vector<Answer> earlier; // depth 0 up; the game stands one deeper
        bool helps;
    } cases[] = {
        {"only the deal", {}, false},
        {"an earlier board proven lost", {SolveOutcome::Lost}, false},
        {"one given up on", {SolveOutcome::Lost, SolveOutcome::Undecided}, true},
        {"one never asked about", {std::nullopt, SolveOutcome::Lost}, true},
        {"one proven winnable", {SolveOutcome::Won}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BoardAnswers answers;
        for (std::size_t depth = 0; depth < c.earlier.size(); ++depth)
            if (c.earlier[depth]) answers.note(depth, *c.earlier[depth]);
        answers.standAt(c.earlier.size());
        // The answer about the board shown is no earlier board.
        answers.noteCurrent(c.earlier.size(), SolveOutcome::Won);
        EXPECT_EQ(answers.earlierMayBeCleared(), c.helps);
    }
}

// Two rows of two, faces 7 7 / 3 3 by block index: two pairs taken, the board empty.
struct TwoPairsTaken {
    levels::BoardMatrix board = levels::readLayout("square\n1\n2\n2\n4\n11\n11\n").value();
    levels::BoardBlocks blocks;
    levels::UndoHistory history;
    TwoPairsTaken() {
        const std::vector<levels::BoardBlock> dealt{{0, 0, 0, 7, 0}, {1, 0, 0, 7, 1}, {0, 0, 1, 3, 2}, {1, 0, 1, 3, 3}};
        blocks.assign(4, std::nullopt);
        history.removal(dealt[0], dealt[1]);
        history.removal(dealt[2], dealt[3]);
        for (const auto& b : dealt) board.removeBlock(b.x, b.y, b.z);
    }
};

TEST(BoardAnswers, TheNewestEarlierWinnableBoardIsFoundAndItsAnswerKept) {
    TwoPairsTaken g;
    BoardAnswers answers;
    answers.standAt(2);
    EXPECT_EQ(answers.lastWinnableDepth(g.board, g.blocks, g.history, levels::PlayMode::SingleSided, 0, 1000),
              std::nullopt)
        << "no search allowed and no answer known";
    EXPECT_EQ(answers.lastWinnableDepth(g.board, g.blocks, g.history, levels::PlayMode::SingleSided, 4, 1000),
              std::optional<std::size_t>{1})
        << "one pair back, a free pair is left";
    // Kept: the next look needs no search.
    EXPECT_EQ(answers.lastWinnableDepth(g.board, g.blocks, g.history, levels::PlayMode::SingleSided, 0, 1000),
              std::optional<std::size_t>{1});
    EXPECT_TRUE(answers.earlierMayBeCleared());
}

} // namespace
