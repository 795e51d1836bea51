// "Winnable deals": certified deals played to the end through the real play scene, the
// hint on a winning line, undo back to a winnable board, and the switch off dealing
// exactly as without it.

#include "PlaySceneFixture.h"

#include "board/model/BlockName.h"
#include "board/solver/Solver.h"
#include "gameplay/LostBoardCheck.h"
#include "services/DailyDeal.h"
#include "services/GameStats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gameplay_test {
namespace {

// Three layers of two, each over the one below: from the front only the top pair is free,
// from the back the bottom pair too.
const char* kTallStack = "stack\n3\n1\n2\n4\n11\n1\n2\n4\n11\n1\n2\n4\n11\n";

levels::SolveOutcome solveBoard(PlayScene& t) {
    const auto question = LostBoardCheck::question(t.board().board(), t.board().boardBlocks(), t.board().choice().mode);
    if (!question) return levels::SolveOutcome::Undecided;
    return levels::solveDeal(question->board, question->deal, question->mode).outcome;
}

// Takes one block: turns the board first when it is not free from the face shown.
void takeBlock(PlayScene& t, const levels::BoardBlock& b) {
    if (!t.board().checkRemovePossibility(b.x, b.y, b.z)) {
        t.swipe("left");
        t.run("wait 0.8");
    }
    t.tapBlock(b.index);
}

struct DealCase {
    const char* name;
    Mode mode;
    const char* layout;
    bool losesWithout; // some of the seeds deal a board that cannot be cleared
};
const DealCase kDealCases[] = {
    {"single-sided, one row of six", Mode::Single, layouts::kRow6, true},
    {"single-sided, two rows of four", Mode::Single, layouts::kRows, false},
    {"double-sided, a stack of three layers", Mode::Double, kTallStack, false},
};
constexpr int kSeeds = 12;

TEST(CertifiedDeals, TheSolversOrderPlayedThroughTheSceneWinsEveryDeal) {
    for (const DealCase& c : kDealCases) {
        int lostWithoutSwitch = 0;
        for (int seed = 1; seed <= kSeeds; ++seed) {
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            {
                PlayScene plain(c.mode, static_cast<std::uint64_t>(seed));
                plain.startFreePlay(c.layout);
                EXPECT_FALSE(plain.controller().dealCertified());
                if (solveBoard(plain) == levels::SolveOutcome::Lost) ++lostWithoutSwitch;
            }
            PlayScene t(c.mode, static_cast<std::uint64_t>(seed));
            CurrentState::winnableDeals = true;
            t.startFreePlay(c.layout);
            t.tapNothing();
            ASSERT_TRUE(t.controller().dealCertified());
            EXPECT_TRUE(t.logged("certified deal: proven winnable at try"));
            const std::vector<WinningLine::Pair> line = t.controller().winningLine().pairs();
            ASSERT_EQ(line.size() * 2, static_cast<std::size_t>(t.board().blocksCount));
            for (const WinningLine::Pair& pair : line) {
                takeBlock(t, pair[0]);
                takeBlock(t, pair[1]);
                t.run("wait 0.6");
            }
            t.frames(3);
            ASSERT_EQ(t.objectsNamed("youWinMessage"), 1) << "the order clears the board";
            EXPECT_TRUE(t.active("certifiedText"));
            EXPECT_EQ(t.text("certifiedText"), "Certified winnable");
        }
        // Without the switch some of these deals cannot be cleared: the certificate is what
        // made every one above winnable.
        EXPECT_TRUE(!c.losesWithout || lostWithoutSwitch > 0) << c.name;
    }
}

// Every shuffle of a certified game is certified too.
TEST(CertifiedDeals, AShuffleIsDealtAgainUntilItIsWinnable) {
    for (int seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        PlayScene t(Mode::Single, static_cast<std::uint64_t>(seed));
        CurrentState::winnableDeals = true;
        t.startFreePlay(layouts::kRow6);
        t.tapNothing();
        t.run("tap-object shuffle_button\nwait 0.3");
        ASSERT_EQ(t.controller().shuffleCount, 2);
        EXPECT_EQ(solveBoard(t), levels::SolveOutcome::Won);
        EXPECT_TRUE(t.controller().dealCertified());
    }
}

// On the map the switch certifies too, and the campaign's win dialog says so.
TEST(CertifiedDeals, TheCampaignsWinDialogShowsTheCertificate) {
    PlayScene t(Mode::Single);
    CurrentState::winnableDeals = true;
    t.startCampaign(layouts::kRows);
    t.tapNothing();
    ASSERT_TRUE(t.controller().dealCertified());
    for (const WinningLine::Pair& pair : t.controller().winningLine().pairs()) {
        takeBlock(t, pair[0]);
        takeBlock(t, pair[1]);
        t.run("wait 0.6");
    }
    t.frames(3);
    ASSERT_EQ(t.objectsNamed("winOnMapMessage"), 1);
    EXPECT_TRUE(t.active("certifiedText"));
    EXPECT_EQ(t.text("certifiedText"), "Certified winnable");
}

// The win dialog of a deal dealt without the switch says nothing of a certificate.
TEST(CertifiedDeals, AWinWithoutTheSwitchShowsNoCertificate) {
    PlayScene t(Mode::Single);
    t.startFreePlay(layouts::kPair);
    t.tapNothing();
    t.tapBlock(0);
    t.tapBlock(1);
    t.run("wait 0.6");
    t.frames(3);
    ASSERT_EQ(t.objectsNamed("youWinMessage"), 1);
    EXPECT_FALSE(t.active("certifiedText"));
}

// The names of the blocks on the board, by block index: cells, faces and indices.
std::vector<std::string> blockNames(PlayScene& t) {
    std::vector<std::string> names;
    for (const engine::ObjectRef& ref : t.board().blocksOnLevel)
        if (const engine::GameObject* block = ref.get(); block && !block->destroyed()) names.push_back(block->name());
    return names;
}

// With the switch off the game deals, hints and shuffles as it did before the switch
// existed: what these seeds give was recorded from the game without it.
TEST(CertifiedDeals, TheSwitchOffDealsAsBefore) {
    struct Recorded {
        std::uint64_t seed;
        std::vector<std::string> dealt;
        std::vector<int> hinted; // block indices of the hint's pair
        std::vector<std::string> shuffled;
    } const recorded[] = {
        {1,
         {"y_0_z_0_x_0_16_0", "y_0_z_0_x_1_16_1", "y_0_z_0_x_2_9_2", "y_0_z_0_x_3_14_3", "y_0_z_1_x_0_9_4",
          "y_0_z_1_x_1_17_5", "y_0_z_1_x_2_8_6", "y_0_z_1_x_3_8_7", "y_0_z_2_x_0_9_8", "y_0_z_2_x_1_9_9",
          "y_0_z_2_x_2_14_10", "y_0_z_2_x_3_17_11"},
         {4, 8},
         {"y_0_z_0_x_0_5_0", "y_0_z_0_x_1_5_1", "y_0_z_0_x_2_19_2", "y_0_z_0_x_3_7_3", "y_0_z_1_x_0_9_4",
          "y_0_z_1_x_1_13_5", "y_0_z_1_x_2_7_6", "y_0_z_1_x_3_17_7", "y_0_z_2_x_0_9_8", "y_0_z_2_x_1_17_9",
          "y_0_z_2_x_2_19_10", "y_0_z_2_x_3_13_11"}},
        {2,
         {"y_0_z_0_x_0_7_0", "y_0_z_0_x_1_14_1", "y_0_z_0_x_2_15_2", "y_0_z_0_x_3_8_3", "y_0_z_1_x_0_8_4",
          "y_0_z_1_x_1_8_5", "y_0_z_1_x_2_7_6", "y_0_z_1_x_3_10_7", "y_0_z_2_x_0_14_8", "y_0_z_2_x_1_8_9",
          "y_0_z_2_x_2_15_10", "y_0_z_2_x_3_10_11"},
         {7, 11},
         {"y_0_z_0_x_0_13_0", "y_0_z_0_x_1_12_1", "y_0_z_0_x_2_13_2", "y_0_z_0_x_3_1_3", "y_0_z_1_x_0_14_4",
          "y_0_z_1_x_1_12_5", "y_0_z_1_x_2_18_6", "y_0_z_1_x_3_1_7", "y_0_z_2_x_0_14_8", "y_0_z_2_x_1_19_9",
          "y_0_z_2_x_2_19_10", "y_0_z_2_x_3_18_11"}},
    };
    for (const Recorded& r : recorded) {
        SCOPED_TRACE("seed " + std::to_string(r.seed));
        PlayScene t(Mode::Single, r.seed);
        t.startFreePlay(layouts::kGrid);
        t.tapNothing();
        EXPECT_EQ(blockNames(t), r.dealt);
        t.tap("help_button");
        std::vector<int> hinted;
        for (const auto& pair : t.controller().currentPair)
            if (pair) hinted.push_back(pair->number);
        EXPECT_EQ(hinted, r.hinted);
        t.run("tap-object shuffle_button\nwait 0.3");
        EXPECT_EQ(blockNames(t), r.shuffled);
    }
}

// Two rows of four, ends free: the board can be cleared, but taking the two outer 2s of
// the first row (the plain hint's pair) leaves 1 1 between 2 2 3 3 facing one 2: lost.
const std::vector<int> kTrapFaces{2, 1, 1, 2, 2, 2, 3, 3};
constexpr int kAnswerFrames = levelBuild::kLostBoardAnswerFrames;

std::vector<int> hintedBlocks(PlayScene& t) {
    std::vector<int> hinted;
    for (const auto& pair : t.controller().currentPair)
        if (pair) hinted.push_back(pair->number);
    return hinted;
}

TEST(SafeHint, WithTheSwitchOnTheHintKeepsTheBoardWinnable) {
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "switch on" : "switch off");
        PlayScene t(Mode::Single);
        CurrentState::winnableDeals = on;
        t.startFreePlay(layouts::kRows);
        t.tapNothing();
        t.deal(kTrapFaces);
        t.frames(1);
        ASSERT_EQ(solveBoard(t), levels::SolveOutcome::Won);
        t.tap("help_button");
        const std::vector<int> hinted = hintedBlocks(t);
        ASSERT_EQ(hinted.size(), 2u);
        t.tapBlock(hinted[0]);
        t.tapBlock(hinted[1]);
        t.run("wait 0.6");
        ASSERT_EQ(t.board().blocksCount, 6);
        // Off, the hint stays as it was, and this deal is its trap.
        EXPECT_EQ(solveBoard(t), on ? levels::SolveOutcome::Won : levels::SolveOutcome::Lost);
    }
}

TEST(UndoToWinnable, TakesBackEveryStepSinceTheLastWinnableBoard) {
    PlayScene t(Mode::Single);
    t.startFreePlay(layouts::kRows);
    t.tapNothing();
    t.deal(kTrapFaces);
    t.frames(1);
    t.tapBlock(0);
    t.tapBlock(3);
    t.run("wait 0.6");
    t.frames(kAnswerFrames);
    ASSERT_TRUE(t.active("lostBoardNotice"));
    EXPECT_TRUE(t.active("undoToWinnableButton"));
    EXPECT_EQ(t.text("undoToWinnableText"), "Back to a winnable board");
    // Another pair on the lost board: two steps now lie between it and the deal.
    t.tapBlock(1);
    t.tapBlock(2);
    t.run("wait 0.6");
    t.frames(kAnswerFrames);
    ASSERT_TRUE(t.active("lostBoardNotice"));
    ASSERT_EQ(t.controller().history().size(), 2u);

    t.tap("undoToWinnableButton");
    t.run("wait 0.6");
    EXPECT_EQ(t.board().blocksCount, 8);
    EXPECT_TRUE(t.controller().history().empty());
    EXPECT_EQ(solveBoard(t), levels::SolveOutcome::Won);
    EXPECT_TRUE(t.logged("undo to a winnable board: 2 steps back"));
    t.frames(kAnswerFrames);
    EXPECT_FALSE(t.active("lostBoardNotice"));
}

TEST(UndoToWinnable, NothingGoesBackWhenNoEarlierBoardCanBeWon) {
    PlayScene t(Mode::Single);
    t.startFreePlay(layouts::kRow6);
    t.tapNothing();
    // The only move takes the 1s and leaves 2 3 2 3: the deal itself is lost.
    t.deal({1, 2, 3, 2, 3, 1});
    t.frames(1);
    t.tapBlock(0);
    t.tapBlock(5);
    t.run("wait 0.6");
    t.frames(kAnswerFrames);
    ASSERT_TRUE(t.active("lostBoardNotice"));
    EXPECT_FALSE(t.active("undoToWinnableButton")) << "no button that could do nothing";
    t.controller().undoToWinnable();
    t.run("wait 0.6");
    EXPECT_EQ(t.board().blocksCount, 4);
    EXPECT_TRUE(t.logged("no earlier board is proven winnable"));
}

// A 4 x 4 slab on one layer, double-sided: enough blocks that two seeds deal apart.
const char* kDailySlab = "slab\n1\n4\n4\n4\n1111\n1111\n1111\n1111\n";

// The daily deal of a date as the main menu starts it, in a process of that seed.
std::vector<std::string> dailyBoard(const std::string& date, std::uint64_t processSeed) {
    PlayScene t(Mode::Double, processSeed);
    t.writeLevel("d1", kDailySlab);
    CurrentState::daily = GameSettings::DailyDeal::forDate(date, 1, 0);
    CurrentState::gui_switcher2 = false;
    t.load();
    EXPECT_TRUE(t.controller().dealCertified()) << date;
    return blockNames(t);
}

TEST(DailyDealPlay, TheSameBoardForADateOnEveryRunAndAnotherTheNextDay) {
    const std::vector<std::string> first = dailyBoard("2027-01-05", 1);
    ASSERT_EQ(first.size(), 16u);
    EXPECT_EQ(dailyBoard("2027-01-05", 987654321), first) << "the process's own seed plays no part";
    EXPECT_NE(dailyBoard("2027-01-06", 1), first);
}

TEST(DailyDealPlay, AWinCountsForTheDayAndTheGameIsKeptAsADailyOne) {
    PlayScene t(Mode::Double);
    t.writeLevel("d1", kDailySlab);
    CurrentState::daily = GameSettings::DailyDeal::forDate("2027-01-05", 1, 0);
    t.load();
    t.tapNothing();
    const auto kept = t.controller().gameInProgress();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->daily, "2027-01-05");
    EXPECT_EQ(kept->layout, "d1");
    const std::vector<WinningLine::Pair> line = t.controller().winningLine().pairs();
    for (const WinningLine::Pair& pair : line) {
        takeBlock(t, pair[0]);
        takeBlock(t, pair[1]);
        t.run("wait 0.6");
    }
    t.frames(3);
    ASSERT_EQ(t.objectsNamed("youWinMessage"), 1);
    const GameSettings::GameStats stats(t.runtime().app().dataPath(), t.runtime().log());
    const auto day = stats.find(GameSettings::GameStats::dailyKey("2027-01-05"));
    ASSERT_TRUE(day);
    EXPECT_EQ(day->started, 1);
    EXPECT_EQ(day->won, 1);
    EXPECT_TRUE(day->bestTime);
    EXPECT_FALSE(stats.find(false, "d1")) << "not counted as a free-play game of its layout";
    EXPECT_EQ(stats.dailyStreak("2027-01-05"), 1);
}

} // namespace
} // namespace gameplay_test
