#include "gameplay/LostBoardCheck.h"

#include "board/model/LayoutReader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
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
        check.ask(std::move(*question));
        EXPECT_EQ(check.waitForAnswer(), c.outcome);
        EXPECT_EQ(check.answer(), c.outcome) << "the answer stays until the next question";
    }
    LostBoardCheck tiny(0);
    tiny.ask(*LostBoardCheck::question(board(kRow), blocksOf(board(kRow), {1, 2, 2, 1}), PlayMode::SingleSided));
    EXPECT_EQ(tiny.waitForAnswer(), SolveOutcome::Undecided) << "past the node budget";
}

// A search that the test holds until it lets it go: the first question's search waits at
// a gate (or, if told so, until it is cancelled) and then answers "lost"; later ones answer
// "won" at once.
class GatedSearch {
public:
    LostBoardCheck::Solve solve() {
        return [this](const LostBoardCheck::Question&, const std::atomic<bool>& cancel) {
            std::unique_lock lock(mutex_);
            if (started_++ > 0) return SolveOutcome::Won;
            changed_.notify_all();
            // The cancel flag is raised without a word to this search: it looks again now and then.
            while (!open_ && !(stopOnCancel_ && cancel.load())) changed_.wait_for(lock, std::chrono::milliseconds(1));
            return SolveOutcome::Lost;
        };
    }
    void waitUntilStarted() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return started_ > 0; });
    }
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    bool stopOnCancel_ = false;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int started_ = 0;
    bool open_ = false;
};

LostBoardCheck::Question someQuestion() {
    const BoardMatrix matrix = board(kRow);
    return *LostBoardCheck::question(matrix, blocksOf(matrix, {1, 2, 2, 1}), PlayMode::SingleSided);
}

TEST(LostBoardCheck, AnAnswerForABoardThatHasChangedSinceIsDropped) {
    GatedSearch search;
    LostBoardCheck check(search.solve());
    check.ask(someQuestion());
    search.waitUntilStarted();
    EXPECT_FALSE(check.answer()) << "nothing before the search has answered";
    check.ask(someQuestion()); // the board changed while the first search ran
    search.open();
    EXPECT_EQ(check.waitForAnswer(), SolveOutcome::Won) << "the first search's 'lost' belongs to an older board";
    EXPECT_EQ(check.answer(), SolveOutcome::Won);
}

// An old answer is not the answer to a new question, even while the new one has none.
TEST(LostBoardCheck, NewQuestionHasNoAnswerUntilItsOwn) {
    std::mutex mutex;
    std::condition_variable changed;
    int calls = 0;
    bool open = false;
    LostBoardCheck check([&](const LostBoardCheck::Question&, const std::atomic<bool>&) {
        std::unique_lock lock(mutex);
        if (calls++ == 0) return SolveOutcome::Lost;
        changed.notify_all();
        changed.wait(lock, [&] { return open; });
        return SolveOutcome::Won;
    });
    check.ask(someQuestion());
    ASSERT_EQ(check.waitForAnswer(), SolveOutcome::Lost);
    check.ask(someQuestion());
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return calls == 2; });
    }
    EXPECT_FALSE(check.answer()) << "the first board's answer";
    {
        std::lock_guard lock(mutex);
        open = true;
    }
    changed.notify_all();
    EXPECT_EQ(check.waitForAnswer(), SolveOutcome::Won);
}

TEST(LostBoardCheck, ForgottenQuestionHasNoAnswer) {
    GatedSearch search;
    LostBoardCheck check(search.solve());
    EXPECT_FALSE(check.waitForAnswer()) << "no question: nothing to wait for";
    check.ask(someQuestion());
    search.waitUntilStarted();
    check.forget();
    EXPECT_FALSE(check.asking());
    EXPECT_FALSE(check.waitForAnswer()) << "returns at once";
    search.open();
    check.ask(someQuestion());
    EXPECT_EQ(check.waitForAnswer(), SolveOutcome::Won);
}

TEST(LostBoardCheck, NewQuestionCancelsTheSearchUnderWay) {
    GatedSearch search;
    search.stopOnCancel_ = true;
    LostBoardCheck check(search.solve());
    check.ask(someQuestion());
    search.waitUntilStarted();
    check.ask(someQuestion()); // the gate never opens: only the cancel lets the first search end
    EXPECT_EQ(check.waitForAnswer(), SolveOutcome::Won);
}

TEST(LostBoardCheck, GoingAwayStopsTheSearchUnderWay) {
    GatedSearch search;
    search.stopOnCancel_ = true;
    auto check = std::make_unique<LostBoardCheck>(search.solve());
    check->ask(someQuestion());
    search.waitUntilStarted();
    check.reset(); // joins the worker, which only a cancel ends: a fault here hangs the test
}

} // namespace
