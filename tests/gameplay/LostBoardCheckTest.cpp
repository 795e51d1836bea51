#include "gameplay/LostBoardCheck.h"

#include "board/model/LayoutReader.h"
#include "board/model/SeededRandom.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using levels::BoardBlock;
using levels::BoardBlocks;
using levels::BoardMatrix;
using levels::PlayMode;
using levels::SolveOutcome;

BoardMatrix board(const char* layout) { return levels::readLayout(layout).value(); }

// Blocks on every cell holding one, numbered in cell order, with these faces.
BoardBlocks blocksOf(const BoardMatrix& matrix, const std::vector<int>& faces) {
    BoardBlocks blocks;
    int j = 0;
    for (const levels::CellRef& c : matrix.blockCells()) {
        blocks.push_back(BoardBlock{c.x, c.y, c.z, faces.at(static_cast<std::size_t>(j)), j});
        ++j;
    }
    return blocks;
}

const char* kRow = "row\n1\n1\n4\n4\n1111\n";
// Four single blocks stacked: free from the front the top one only, from the back the
// bottom one.
const char* kStack = "stack\n4\n1\n1\n4\n1\n1\n1\n4\n1\n1\n1\n4\n1\n1\n1\n4\n1\n";

TEST(LostBoardCheck, QuestionTakesTheFacesInTheSolversOrder) {
    BoardMatrix matrix = board(kRow);
    // Block indices from an earlier deal: index 5 stands in the first cell.
    BoardBlocks blocks{std::nullopt,
                       BoardBlock{3, 0, 0, 7, 1},
                       std::nullopt,
                       BoardBlock{1, 0, 0, 8, 3},
                       BoardBlock{2, 0, 0, 8, 4},
                       BoardBlock{0, 0, 0, 7, 5}};
    const auto question = LostBoardCheck::question(matrix, blocks, PlayMode::DoubleSided);
    ASSERT_TRUE(question);
    EXPECT_EQ(question->deal, (std::vector<int>{7, 8, 8, 7}));
    EXPECT_EQ(question->mode, PlayMode::DoubleSided);

    // A board and a block list that disagree give no question.
    const struct {
        const char* name;
        void (*spoil)(BoardMatrix&, BoardBlocks&);
    } cases[] = {
        {"a cell with no block in the list", [](BoardMatrix&, BoardBlocks& b) { b[1].reset(); }},
        {"a listed block on an empty cell", [](BoardMatrix& m, BoardBlocks&) { m.removeBlock(3, 0, 0); }},
        {"two blocks in one cell", [](BoardMatrix&, BoardBlocks& b) { b[3]->x = 0; }},
        {"a block outside the board", [](BoardMatrix&, BoardBlocks& b) { b[3]->z = 4; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoardMatrix m = matrix;
        BoardBlocks b = blocks;
        c.spoil(m, b);
        EXPECT_FALSE(LostBoardCheck::question(m, b, PlayMode::SingleSided));
    }
}

TEST(LostBoardCheck, AnswersWhetherTheBoardCanBeClearedInTheModePlayed) {
    const struct {
        const char* layout;
        std::vector<int> faces;
        PlayMode mode;
        SolveOutcome outcome;
    } cases[] = {
        {kRow, {1, 2, 2, 1}, PlayMode::SingleSided, SolveOutcome::Won},
        {kRow, {1, 2, 1, 2}, PlayMode::SingleSided, SolveOutcome::Lost},
        {kRow, {1, 2, 1, 2}, PlayMode::DoubleSided, SolveOutcome::Lost},
        // The top block's partner is at the bottom: buried from the front, free from the back.
        {kStack, {1, 2, 2, 1}, PlayMode::SingleSided, SolveOutcome::Lost},
        {kStack, {1, 2, 2, 1}, PlayMode::DoubleSided, SolveOutcome::Won},
    };
    LostBoardCheck check(200'000);
    for (const auto& c : cases) {
        const BoardMatrix matrix = board(c.layout);
        auto question = LostBoardCheck::question(matrix, blocksOf(matrix, c.faces), c.mode);
        ASSERT_TRUE(question);
        check.ask(*question);
        EXPECT_EQ(check.waitForAnswer(), c.outcome);
        EXPECT_EQ(check.answer(), c.outcome) << "the answer stays until the next question";
    }
    LostBoardCheck tiny(0);
    tiny.ask(*LostBoardCheck::question(board(kRow), blocksOf(board(kRow), {1, 2, 2, 1}), PlayMode::SingleSided));
    EXPECT_EQ(tiny.waitForAnswer(), SolveOutcome::Undecided) << "past the node budget";
}

LostBoardCheck::Question someQuestion() {
    const BoardMatrix matrix = board(kRow);
    return *LostBoardCheck::question(matrix, blocksOf(matrix, {1, 2, 2, 1}), PlayMode::SingleSided);
}

// A pyramid of 36 + 16 + 4 blocks: big enough that a search takes many slices.
const char* kPyramid = "P\n3\n6\n6\n4\n111111\n111111\n111111\n111111\n111111\n111111\n"
                       "4\n4\n1\n1111\n1111\n1111\n1111\n2\n2\n4\n11\n11\n";

// Deals of the pyramid as the game deals them, as questions.
std::vector<LostBoardCheck::Question> pyramidQuestions(int count, PlayMode mode) {
    const BoardMatrix matrix = board(kPyramid);
    levels::SeededRandom random(11);
    std::vector<LostBoardCheck::Question> questions;
    for (int i = 0; i < count; ++i) {
        const auto deal = levels::firstDeal(matrix, mode, random);
        questions.push_back({matrix, *deal, mode});
    }
    return questions;
}

// Slice after slice, the check gives the answer the solver gives in one go.
TEST(LostBoardCheck, SlicesGiveTheSolversAnswer) {
    LostBoardCheck check(200'000);
    int lost = 0;
    int manySlices = 0; // deals whose search took more than a few slices
    for (PlayMode mode : {PlayMode::SingleSided, PlayMode::DoubleSided})
        for (const auto& q : pyramidQuestions(12, mode)) {
            levels::SolverOptions options;
            options.nodeBudget = 200'000;
            const SolveOutcome expected = levels::solveDeal(q.board, q.deal, q.mode, options).outcome;
            ASSERT_TRUE(check.ask(q));
            EXPECT_TRUE(check.answerComing());
            int slices = 0;
            while (!check.answer()) {
                check.advance(std::chrono::microseconds(0)); // the least a slice does: a few nodes
                ASSERT_LT(++slices, 1'000'000);
            }
            EXPECT_EQ(check.answer(), expected);
            manySlices += slices > 3;
            lost += expected == SolveOutcome::Lost;
        }
    EXPECT_GT(lost, 0) << "the sample should hold a lost deal";
    EXPECT_GT(manySlices, 0) << "a slice of no time runs a few nodes, not the whole search";
}

TEST(LostBoardCheck, AnAnswerForABoardThatHasChangedSinceIsDropped) {
    // A deal whose search takes more than one slice.
    std::optional<LostBoardCheck::Question> slow;
    for (const auto& q : pyramidQuestions(40, PlayMode::SingleSided))
        if (!slow && levels::solveDeal(q.board, q.deal, q.mode).nodes > 64) slow = q;
    ASSERT_TRUE(slow);
    LostBoardCheck check(200'000);
    check.ask(*slow);
    check.advance(std::chrono::microseconds(0));
    EXPECT_FALSE(check.answer()) << "nothing before the search has answered";
    const LostBoardCheck::Question lost =
        *LostBoardCheck::question(board(kRow), blocksOf(board(kRow), {1, 2, 1, 2}), PlayMode::SingleSided);
    check.ask(lost); // the board changed while the first search ran
    EXPECT_FALSE(check.answer()) << "the first board's search is dropped";
    EXPECT_EQ(check.waitForAnswer(), SolveOutcome::Lost);
    EXPECT_EQ(check.answer(), SolveOutcome::Lost);
    check.ask(someQuestion());
    EXPECT_FALSE(check.answer()) << "an old answer is not the answer to a new question";
    EXPECT_EQ(check.waitForAnswer(), SolveOutcome::Won);
}

TEST(LostBoardCheck, ForgottenQuestionHasNoAnswer) {
    LostBoardCheck check(200'000);
    EXPECT_FALSE(check.waitForAnswer()) << "no question: nothing to wait for";
    check.ask(pyramidQuestions(1, PlayMode::DoubleSided)[0]);
    check.forget();
    EXPECT_FALSE(check.asking());
    EXPECT_FALSE(check.answerComing());
    check.advance(std::chrono::microseconds(1000));
    EXPECT_FALSE(check.waitForAnswer()) << "returns at once";
    check.ask(someQuestion());
    EXPECT_EQ(check.waitForAnswer(), SolveOutcome::Won);
}

// A board past the check's size is not searched: the question is open, no answer comes,
// and waiting for one returns at once.
TEST(LostBoardCheck, BoardsPastItsSizeGetNoAnswer) {
    LostBoardCheck small(200'000, 2);
    EXPECT_FALSE(small.ask(someQuestion()));
    EXPECT_TRUE(small.asking());
    EXPECT_FALSE(small.answerComing());
    small.advance(std::chrono::microseconds(1000));
    EXPECT_FALSE(small.waitForAnswer());

    // Just past the check's limit: full layers as large as a layout may have them.
    std::string text = "big\n";
    const int perLayer = levels::kMaxRows * levels::kMaxColumns;
    const int fullLayers = LostBoardCheck::kMaxBlocks / perLayer + 1;
    ASSERT_LE(fullLayers, levels::kMaxLayers) << "a layout can be larger than the check";
    text += std::to_string(fullLayers) + "\n";
    for (int k = 0; k < fullLayers; ++k) {
        text += std::to_string(levels::kMaxRows) + "\n" + std::to_string(levels::kMaxColumns) + "\n4\n";
        for (int r = 0; r < levels::kMaxRows; ++r)
            text += std::string(static_cast<std::size_t>(levels::kMaxColumns), '1') + "\n";
    }
    const BoardMatrix big = board(text.c_str());
    ASSERT_GT(big.blocksCount, LostBoardCheck::kMaxBlocks);
    std::vector<int> faces(static_cast<std::size_t>(big.blocksCount));
    for (std::size_t j = 0; j < faces.size(); ++j) faces[j] = static_cast<int>(j / 2 % 30) + 1;
    LostBoardCheck check(200'000);
    EXPECT_FALSE(check.ask(*LostBoardCheck::question(big, blocksOf(big, faces), PlayMode::DoubleSided)));
    EXPECT_FALSE(check.waitForAnswer());
    EXPECT_TRUE(check.ask(someQuestion())) << "a small board after it is answered";
    EXPECT_EQ(check.waitForAnswer(), SolveOutcome::Won);
}

} // namespace
