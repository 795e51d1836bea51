// When the play scene takes the lost-board check's answer: at a fixed frame in a
// reproducible run, as soon as it is there otherwise; one question at a time.

#include "gameplay/LostBoardWatch.h"

#include "board/model/LayoutReader.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace {

using levels::PlayMode;
using levels::SolveOutcome;

// One row of four, faces 1 2 2 1: only the ends are free, a pair; then the middle pair.
std::optional<LostBoardCheck::Question> rowQuestion(int firstFace) {
    const levels::BoardMatrix board = levels::readLayout("row\n1\n1\n4\n4\n1111\n").value();
    levels::BoardBlocks blocks;
    const int faces[] = {firstFace, 2, 2, 1};
    for (int j = 0; j < 4; ++j) blocks.emplace_back(levels::BoardBlock{j, 0, 0, faces[j], j});
    return LostBoardCheck::question(board, blocks, PlayMode::SingleSided);
}

constexpr int kFrames = 12;

LostBoardWatch watch() { return LostBoardWatch(200'000, kFrames, std::chrono::microseconds(2000)); }

TEST(LostBoardWatch, AReproducibleRunTakesTheAnswerAtTheFrameFixedWhenAsked) {
    LostBoardWatch w = watch();
    engine::Log log;
    w.ask(rowQuestion(1), 100, log);
    for (std::uint64_t frame = 100; frame < 100 + kFrames; ++frame) EXPECT_FALSE(w.take(frame, true).taken) << frame;
    const LostBoardWatch::Taken taken = w.take(100 + kFrames, true);
    ASSERT_TRUE(taken.taken);
    EXPECT_EQ(taken.outcome, SolveOutcome::Won);
    EXPECT_FALSE(w.take(200, true).taken) << "taken once";
}

TEST(LostBoardWatch, InRealTimeTheAnswerIsTakenOnceItIsThere) {
    LostBoardWatch w = watch();
    engine::Log log;
    // Faces 3 2 2 1: the free ends differ, no pair is ever free.
    w.ask(rowQuestion(3), 5, log);
    LostBoardWatch::Taken taken;
    for (std::uint64_t frame = 5; frame < 5000 && !taken.taken; ++frame) taken = w.take(frame, false);
    ASSERT_TRUE(taken.taken);
    EXPECT_EQ(taken.outcome, SolveOutcome::Lost);
}

TEST(LostBoardWatch, ANewQuestionOrNoneDropsTheOneUnderWay) {
    LostBoardWatch w = watch();
    engine::Log log;
    w.ask(rowQuestion(3), 0, log);
    w.ask(std::nullopt, 1, log);
    EXPECT_FALSE(w.take(100, true).taken) << "no question, no answer";
    w.ask(rowQuestion(3), 2, log);
    w.ask(rowQuestion(1), 3, log);
    const LostBoardWatch::Taken taken = w.take(3 + kFrames, true);
    ASSERT_TRUE(taken.taken);
    EXPECT_EQ(taken.outcome, SolveOutcome::Won) << "the answer speaks of the newest board";
}

TEST(LostBoardWatch, ABoardPastTheChecksSizeIsLoggedOnceAndGetsNoAnswer) {
    LostBoardWatch w = watch();
    engine::Log log;
    levels::BoardMatrix board = levels::readLayout("row\n1\n1\n4\n4\n1111\n").value();
    LostBoardCheck::Question large{board, std::vector<int>(LostBoardCheck::kMaxBlocks + 2, 1), PlayMode::SingleSided};
    w.ask(large, 0, log);
    w.ask(large, 1, log);
    EXPECT_FALSE(w.take(100, true).taken);
    int mentions = 0;
    for (const auto& line : log.lines())
        if (line.text.find("past the") != std::string::npos) ++mentions;
    EXPECT_EQ(mentions, 1);
}

} // namespace
