// The campaign's win dialog: progress, the solve time, and its three ways on.

#include "PlaySceneFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace gameplay_test {
namespace {

using GameSettings::LevelTypes;
using GameSettings::MapLevelsArr;
using GameSettings::MapSkins;

// A map of `nodes` nodes as the map set-up leaves the table: node n plays s(n) in the
// first skin at scale 1 unless a test says otherwise.
void mapTable(int nodes) {
    // MapLevelsArr is shared state outside the fixture object, so rows from an earlier call are
    // dropped first. Node n ends up at index n - 1, and 0 nodes leaves the table empty.
    StaticSettingsForMap::MapLevelsArr.clear();
    for (int n = 1; n <= nodes; ++n)
        StaticSettingsForMap::MapLevelsArr.push_back({MapSkins::Outside, LevelTypes::Singleside, n, 1.0f});
}

// A campaign game of node 3 won: the play scene's fixture starts node 3 on "s7".
void winNodeThree(PlayScene& t) {
    // Returns void because a failing ASSERT_EQ leaves the enclosing function with a plain return;
    // the calling test then carries on. The two taps clear kPair's one pair, and the frames after
    // them let the win be decided and the dialog come up.
    t.startCampaign(layouts::kPair);
    t.tapBlock(0);
    t.tapBlock(1);
    t.frames(3);
    ASSERT_EQ(t.objectsNamed("winOnMapMessage"), 1);
}

std::vector<std::string> logTexts(PlayScene& t) {
    std::vector<std::string> out;
    for (const auto& line : t.runtime().log().lines()) out.push_back(line.text);
    return out;
}

TEST(CampaignWin, RaisesTheProgressAndShowsTheSolveTime) {
    PlayScene t(Mode::Single);
    mapTable(5);
    // One below the node about to be won, so the stored value has to move from 2 to 3.
    t.runtime().prefs().setInt("CompletedLevels", 2);
    winNodeThree(t);
    EXPECT_EQ(t.runtime().prefs().getInt("CompletedLevels"), 3);
    const auto lines = logTexts(t);
    // The progress is stored in the frame the win is decided, before the dialog comes up
    // and logs the node number.
    const auto at = std::find(lines.begin(), lines.end(), "CompletedLevels 2");
    // Both asserts guard the iterator steps below: at + 1 is dereferenced and at + 2 starts a
    // search, so three lines from the match onward must exist.
    ASSERT_NE(at, lines.end());
    ASSERT_GE(lines.end() - at, 3);
    EXPECT_EQ(*(at + 1), "StaticSettingsForMap.CurrentLevelNumber 3");
    EXPECT_NE(std::find(at + 2, lines.end(), "3"), lines.end()) << "the dialog logs the node number after";
    EXPECT_EQ(t.text("headerText"), "You win!");
    const std::string time = t.text("timeTextOutput");
    // rfind with position 0 tests the prefix alone. What follows the last 0 stays open, so the
    // exact time of the run does not matter.
    EXPECT_EQ(time.rfind("Solved in 00:00:0", 0), 0u) << time;
    EXPECT_TRUE(t.active("messageNextButton"));
}

TEST(CampaignWin, LastNodeHasNoNextLevel) {
    // With 3 nodes the won node is the last row; with 0 the table has no row for it at all. Both
    // must hide the button without losing the progress.
    for (const int nodes : {3, 0}) {
        SCOPED_TRACE(std::to_string(nodes) + " nodes");
        PlayScene t(Mode::Single);
        mapTable(nodes);
        winNodeThree(t);
        EXPECT_FALSE(t.active("messageNextButton"));
        EXPECT_TRUE(t.active("messageMapButton"));
        EXPECT_TRUE(t.active("messageReplayButton"));
        EXPECT_EQ(t.runtime().prefs().getInt("CompletedLevels"), 3);
    }
}

TEST(CampaignWin, NextLevelButtonStartsTheFollowingNode) {
    struct Case {
        MapLevelsArr next;
        bool single;
        const char* file;
    };
    for (const Case& c : {Case{{MapSkins::Inside, LevelTypes::Singleside, 2, 0.83f}, true, "s2"},
                          Case{{MapSkins::Outside, LevelTypes::Dubleside, 4, 0.71f}, false, "d4"}}) {
        SCOPED_TRACE(c.file);
        PlayScene t(Mode::Single);
        // Written before the win so that the button finds the layout when it is tapped.
        t.writeLevel(c.file, layouts::kSquare);
        mapTable(5);
        // Index 3 is node 4, the one after the node won.
        StaticSettingsForMap::MapLevelsArr[3] = c.next;
        // Starts as the opposite of what is expected after the tap: an Outside next node begins
        // with true and must end with false. A button that left the switch alone would fail.
        CurrentState::gui_switcher1 = c.next.Skin == MapSkins::Outside;
        winNodeThree(t);
        t.dumpSounds();
        t.tap("messageNextButton");
        EXPECT_EQ(t.sceneName(), "dualSideGame");
        EXPECT_TRUE(StaticSettingsForMap::MapGame);
        EXPECT_EQ(StaticSettingsForMap::CurrentLevelNumber, 4);
        EXPECT_EQ(CurrentState::gui_switcher1, c.next.Skin == MapSkins::Inside);
        EXPECT_EQ(CurrentState::gui_switcher2, c.single);
        EXPECT_EQ(c.single ? StaticSettingsForMap::SelectedSingleLevelFile
                           : StaticSettingsForMap::SelectedDualLevelFile,
                  c.file);
        EXPECT_FLOAT_EQ(StaticSettingsForMap::size, c.next.size);
        // The won board had 2 blocks, so a count of 4 can't be left over from it.
        EXPECT_EQ(t.text("blockCountText"), "4") << "the next node's layout is played";
        // The button stores no scroll position and plays no click.
        EXPECT_FALSE(t.runtime().prefs().hasKey("MapPosition"));
        const auto played = t.dumpSounds();
        EXPECT_EQ(std::count(played.begin(), played.end(), "ButtonClickSound"), 0);
    }
}

TEST(CampaignWin, NextLevelWhoseLayoutIsMissingSaysSoAndStays) {
    PlayScene t(Mode::Single);
    mapTable(5);
    // Node 4 is single-sided, so level 99 asks for "s99", which this test does not write.
    StaticSettingsForMap::MapLevelsArr[3].LevelName = 99;
    winNodeThree(t);
    // Counted after the win, so the one extra error belongs to the tap.
    const int errors = t.errorLines();
    t.tap("messageNextButton");
    t.frames(1);
    EXPECT_EQ(t.errorLines(), errors + 1);
    EXPECT_TRUE(t.logged("Levels/s99"));
    EXPECT_EQ(t.objectsNamed("winOnMapMessage"), 1);
    // The number and the file keep the won node's values: a failed load must not leave the
    // selection half moved to node 4.
    EXPECT_EQ(StaticSettingsForMap::CurrentLevelNumber, 3);
    EXPECT_EQ(StaticSettingsForMap::SelectedSingleLevelFile, "s7");
}

TEST(CampaignWin, MapAndReplayButtons) {
    for (const char* button : {"messageMapButton", "messageReplayButton"}) {
        SCOPED_TRACE(button);
        // A new scene for each button, since a tap leaves the dialog.
        PlayScene t(Mode::Single);
        mapTable(5);
        winNodeThree(t);
        t.tap(button);
        const bool replay = std::string(button) == "messageReplayButton";
        EXPECT_EQ(t.sceneName(), replay ? "dualSideGame" : "Map");
        EXPECT_EQ(StaticSettingsForMap::CurrentLevelNumber, 3);
        EXPECT_EQ(StaticSettingsForMap::SelectedSingleLevelFile, "s7");
        if (replay) {
            // The win took both blocks away, so 2 means the board was filled again.
            EXPECT_EQ(t.text("blockCountText"), "2") << "the same level, dealt anew";
        }
    }
}

} // namespace
} // namespace gameplay_test
