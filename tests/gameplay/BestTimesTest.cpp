// Statistics of the games played and the best times the win dialog shows.

#include "PlaySceneFixture.h"

#include "services/GameStats.h"

#include <gtest/gtest.h>

namespace gameplay_test {
namespace {

GameSettings::LayoutStats statsOf(PlayScene& t, bool single, const std::string& file) {
    GameSettings::GameStats stats(t.dataDir(), t.runtime().log());
    return stats.find(single, file).value_or(GameSettings::LayoutStats{});
}

// Wins `layouts::kPair` after `seconds` of play and lets the dialog fill its labels.
void winAfter(PlayScene& t, double seconds) {
    t.run("wait " + std::to_string(seconds));
    t.tapBlock(0);
    t.tapBlock(1);
    t.frames(3);
}

TEST(Statistics, CountedOverAScriptedLossAndWin) {
    PlayScene t(Mode::Single);
    t.startFreePlay(layouts::kStep);
    EXPECT_EQ(statsOf(t, true, "s1").started, 1);
    t.tapBlock(1);
    t.tapBlock(3);
    t.frames(3);
    ASSERT_EQ(t.objectsNamed("youLooseMessage"), 1);
    auto s = statsOf(t, true, "s1");
    EXPECT_EQ(s.lost, 1);
    EXPECT_EQ(s.won, 0);
    EXPECT_FALSE(s.bestTime);

    // The same level again, and a win.
    t.startFreePlay(layouts::kPair);
    t.tapNothing();
    winAfter(t, 2.0);
    ASSERT_EQ(t.objectsNamed("youWinMessage"), 1);
    s = statsOf(t, true, "s1");
    EXPECT_EQ(s.started, 2);
    EXPECT_EQ(s.won, 1);
    EXPECT_EQ(s.lost, 1);
    EXPECT_EQ(s.bestTime, 2);
    EXPECT_FALSE(statsOf(t, false, "s1").started) << "counted in the mode it was played in";
}

TEST(Statistics, TheWinDialogShowsTheBestTimeAndNewBestOnlyWhenFaster) {
    const struct {
        double seconds;
        const char* solvedIn;
        const char* best;
        bool newBest;
    } wins[] = {
        {3.0, "Solved in 00:00:03", "Best time: 00:00:03", true},
        {5.0, "Solved in 00:00:05", "Best time: 00:00:03", false},
        {3.4, "Solved in 00:00:03", "Best time: 00:00:03", false}, // a tie is no new best
        {1.0, "Solved in 00:00:01", "Best time: 00:00:01", true},
    };
    PlayScene t(Mode::Double);
    for (const auto& w : wins) {
        SCOPED_TRACE(w.solvedIn);
        // The scene loads with half a second already played before the wait.
        t.startFreePlay(layouts::kPair);
        winAfter(t, w.seconds - 0.5);
        EXPECT_EQ(t.text("timeTextOutput"), w.solvedIn);
        EXPECT_EQ(t.text("bestTimeText"), w.best);
        EXPECT_TRUE(t.active("bestTimeText"));
        EXPECT_EQ(t.active("newBestText"), w.newBest);
        EXPECT_EQ(t.text("newBestText"), "New best!");
        // No blank line where "New best!" would be: the line under the best time follows it
        // at the spacing "New best!" has to the best time.
        auto y = [&](const char* name) { return t.find(name)->transform().localPosition().y; };
        const float afterBest = y("bestTimeText") - (w.newBest ? y("newBestText") : y("playAgainText"));
        EXPECT_NEAR(afterBest, 0.2f, 0.02f);
        EXPECT_NEAR(y("timeTextOutput") - y("bestTimeText"), 0.24f, 1e-4f);
    }
}

TEST(Statistics, ACampaignGameCountsForItsLayout) {
    PlayScene t(Mode::Single);
    t.startCampaign(layouts::kPair);
    EXPECT_EQ(statsOf(t, true, "s7").started, 1);
    winAfter(t, 1.0);
    EXPECT_EQ(statsOf(t, true, "s7").won, 1);
    ASSERT_EQ(t.objectsNamed("winOnMapMessage"), 1);
    EXPECT_EQ(t.text("bestTimeText"), "Best time: 00:00:01");
    EXPECT_TRUE(t.active("newBestText"));
}

} // namespace
} // namespace gameplay_test
