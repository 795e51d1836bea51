/*
 * Plays small boards to their end and checks what follows: the clock, the verdict, the result
 * dialog with its buttons and sounds, and the scene the player lands in. A typical test loads a
 * layout, taps blocks by index and then steps frames one by one, because the result comes in
 * stages: the verdict in the first frame after the last removal, the dialog in the second, its
 * texts read in the third. The object `transparentLock` links the dialog tests: it is up while a
 * dialog is open and keeps taps from the board and buttons behind it. Leaving a level leads to
 * "Map" in the campaign and to "newGame" in free play.
 */
#include "PlaySceneFixture.h"

#include "engine/Camera.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace gameplay_test {
namespace {

using Sounds = std::vector<std::string>;

// Plays the first deal of `layouts::kPair` to the end: both blocks, one tap each.
void removeLastPair(PlayScene& t) {
    // Runs no frame for the verdict: on return the block counter still reads "2" and no win is
    // set, so callers step frames themselves, one for the verdict or three to read the dialog's
    // texts.
    t.tapBlock(0);
    t.tapBlock(1);
}

TEST(Timer, FormatsHoursMinutesAndSeconds) {
    // Fractions are cut off, not rounded, so 3599.9 stays below the hour. Hours have no upper
    // limit and grow past two digits: 362405 is 100 * 3600 + 40 * 60 + 5, hence "100:40:05".
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0.0, "00:00:00"},    {0.99, "00:00:00"},      {187.0, "00:03:07"},     {3599.9, "00:59:59"},
        {3725.4, "01:02:05"}, {360000.0, "100:00:00"}, {362405.0, "100:40:05"},
    };
    for (const auto& c : cases) EXPECT_EQ(levelBuild::calcTime(c.seconds), c.text) << c.seconds;
}

TEST(Timer, CountsFromTheSceneLoadAndRunsBehindDialogs) {
    PlayScene t(Mode::Single);
    t.startFreePlay(layouts::kSquare);
    // The request opens right after the load, so practically the whole two seconds pass behind it;
    // a clock that paused for this dialog would still read zero.
    t.key("Escape");
    t.run("wait 2.0");
    EXPECT_EQ(t.text("time"), "00:00:02");
}

// The clock stops in the frame the game is decided; the win dialog's time is the clock's,
// however long the dialog stays up. After the lose dialog's undo it runs on from there.
TEST(Timer, StopsAtTheDecisionAndAgreesWithTheDialog) {
    {
        SCOPED_TRACE("win");
        PlayScene t(Mode::Single);
        t.startFreePlay(layouts::kPair);
        t.run("wait 4.7");
        removeLastPair(t);
        t.frames(1);
        ASSERT_TRUE(t.controller().gameIsOver);
        // Read in the frame of the verdict and compared exactly after seven more seconds: the
        // clock must not move at all, not merely show the same second.
        const double decided = t.controller().timePlayed();
        t.run("wait 7");
        EXPECT_EQ(t.controller().timePlayed(), decided);
        EXPECT_EQ(t.text("time"), "00:00:05");
        EXPECT_EQ(t.text("timeTextOutput"), "Solved in " + t.text("time"));
    }
    {
        SCOPED_TRACE("loss, then the dialog's undo");
        PlayScene t(Mode::Single);
        t.startFreePlay(layouts::kStep);
        t.run("wait 2.2");
        // Blocks 1 and 3 are the only free pair of this layout. Taking them leaves one free block
        // and one covered, which is a loss even with shuffles left.
        t.tapBlock(1);
        t.tapBlock(3);
        t.frames(1);
        ASSERT_TRUE(t.controller().GameLoose);
        const std::string atLoss = t.text("time");
        EXPECT_EQ(atLoss, "00:00:02");
        // Much longer than the play around it, so that counted dialog time would show: 2.2 + 9 + 1
        // seconds would read about 12 at the end, where 3 is expected.
        t.run("wait 9");
        EXPECT_EQ(t.text("time"), atLoss) << "stopped behind the lose dialog";
        t.tap("messageUndoButton");
        ASSERT_FALSE(t.controller().gameIsOver);
        t.run("wait 1");
        EXPECT_EQ(t.text("time"), "00:00:03") << "the time behind the dialog was no play";
    }
}

TEST(Timer, StandsStillWhileTheAppIsAwayAndShowsOnlyTimePlayed) {
    PlayScene t(Mode::Single);
    t.startFreePlay(layouts::kSquare);
    t.run("wait 1.5");
    const std::string shown = t.text("time");
    // Frames go on being stepped while the window is suspended, so the clock itself has to ignore
    // them. Counting them would give about 12 seconds at the end instead of 3.
    t.window().setSuspended(true);
    t.frames(600); // ten seconds away
    EXPECT_EQ(t.text("time"), shown);
    t.window().setSuspended(false);
    t.run("wait 1.0");
    EXPECT_EQ(t.text("time"), "00:00:03");
}

// ---- Win ----------------------------------------------------------------------------------

TEST(Win, DecidedTheFrameAfterTheLastRemovalDialogOneFrameLater) {
    PlayScene t(Mode::Single);
    t.startFreePlay(layouts::kPair);
    t.run("wait 3");
    EXPECT_TRUE(t.services().inPlay()) << "the screen is held on during play";
    removeLastPair(t);
    EXPECT_EQ(t.text("blockCountText"), "2");
    EXPECT_FALSE(t.controller().GameWin);

    // First frame: the counter text catches up with the removal and the verdict falls, but no
    // dialog exists yet.
    t.frames(1);
    EXPECT_EQ(t.text("blockCountText"), "0");
    EXPECT_TRUE(t.controller().GameWin);
    EXPECT_TRUE(t.controller().gameIsOver);
    EXPECT_FALSE(t.controller().GameLoose);
    EXPECT_EQ(t.objectsNamed("youWinMessage"), 0);

    // Second frame: the dialog and the lock appear together, and the hold on the screen is
    // released.
    t.frames(1);
    ASSERT_EQ(t.objectsNamed("youWinMessage"), 1);
    EXPECT_TRUE(t.active("transparentLock"));
    EXPECT_FALSE(t.services().inPlay()) << "a result dialog lets the screen dim";
    const std::string shownTime = t.text("time");

    // The dialog's texts are read one frame after it was placed. Tests that only need the finished
    // dialog therefore step three frames at once.
    t.frames(1);
    EXPECT_EQ(t.text("headerText"), "You win!");
    EXPECT_EQ(t.text("timeTextOutput"), "Solved in " + shownTime);
    EXPECT_EQ(t.text("playAgainText"), "Play again?");
    EXPECT_EQ(shownTime, "00:00:03");

    // Marked solved and saved.
    EXPECT_TRUE(CurrentState::levels->SingleLevels[0].solved);
    EXPECT_TRUE(std::filesystem::exists(t.dataDir() / "game.settings"));
    t.frames(30);
    EXPECT_EQ(t.objectsNamed("youWinMessage"), 1) << "placed once";
}

TEST(Win, DialogTextsInThePlayersLanguage) {
    PlayScene t(Mode::Double, 1, "Russian");
    t.startFreePlay(layouts::kPair);
    // A double-sided board shows the swipe hint until the first tap. An empty tap uses that one up
    // before the blocks are tapped.
    t.tapNothing();
    removeLastPair(t);
    t.frames(3);
    EXPECT_EQ(t.text("headerText"), "Победа!");
    // `rfind` with position 0 tests for a prefix: the time after the words is left open here, as
    // it depends on the clock.
    EXPECT_EQ(t.text("timeTextOutput").rfind("Пройдено за ", 0), 0u) << t.text("timeTextOutput");
}

TEST(Win, DialogButtons) {
    const struct {
        const char* button;
        const char* scene;
    } cases[] = {{"messageOkButton", "dualSideGame"}, {"messageNoButton", "newGame"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        PlayScene t(Mode::Double);
        t.startFreePlay(layouts::kPair);
        t.tapNothing();
        removeLastPair(t);
        t.frames(3);
        t.tap(c.button);
        EXPECT_EQ(t.sceneName(), c.scene);
        // Playing again loads a scene of the same name, so the name alone can't prove a restart.
        // The counters do: the won board stood at "0", a fresh one shows "2" blocks and all three
        // shuffles.
        if (std::string(c.scene) == "dualSideGame") {
            EXPECT_EQ(t.text("blockCountText"), "2") << "a fresh deal of the same level";
            EXPECT_EQ(t.text("shuffleCountText"), "3");
        }
        // Checked for both buttons: the solved mark belongs to the win, not to the answer given in
        // the dialog.
        EXPECT_TRUE(CurrentState::levels->DualLevels[0].solved);
    }
}

TEST(Win, CampaignWinShowsTheCampaignDialogAndLeavesTheCatalogueAlone) {
    PlayScene t(Mode::Single);
    // A catalogue with one unsolved level and a settings editor are put in place on purpose, so
    // that a campaign win which wrongly marked or saved a free-play level would have something to
    // change.
    auto catalogue = std::make_shared<levels::MahjongLevels>();
    catalogue->SingleLevels.push_back({false, 0.0f, "free", "s1", 1.0f});
    CurrentState::levels = catalogue;
    CurrentState::editor =
        std::make_shared<GameSettings::SettingsEditor>(t.runtime().app().dataPath(), t.runtime().log());
    t.startCampaign(layouts::kPair);
    removeLastPair(t);
    t.frames(3);
    EXPECT_EQ(t.objectsNamed("winOnMapMessage"), 1);
    EXPECT_EQ(t.objectsNamed("youWinMessage"), 0);
    EXPECT_EQ(t.text("headerText"), "You win!");
    EXPECT_FALSE(catalogue->SingleLevels[0].solved);
    EXPECT_FALSE(std::filesystem::exists(t.dataDir() / "game.settings"));
    t.tap("messageMapButton");
    EXPECT_EQ(t.sceneName(), "Map");
}

// ---- Loss ---------------------------------------------------------------------------------

struct LossCase {
    const char* what;
    const char* layout;
    // A board starts with three shuffles, so 3 here means none is left when the pair is removed.
    int shufflesUsed;
    std::vector<int> faces; // dealt after the shuffles, by block index; empty: keep the deal
    std::vector<int> taps;  // block indices
    bool lost;
};

TEST(Loss, JudgedOnTheCountersAfterARemoval) {
    const LossCase cases[] = {
        // The first deal pairs the only two free blocks; then one block is free and one covered.
        {"one free block, shuffles left", layouts::kStep, 0, {}, {1, 3}, true},
        {"two free blocks without a pair, no shuffle left", layouts::kRow6, 3, {1, 2, 2, 3, 3, 1}, {0, 5}, true},
        {"two free blocks without a pair, one shuffle left", layouts::kRow6, 2, {1, 2, 2, 3, 3, 1}, {0, 5}, false},
        {"no shuffle left but a pair on the board", layouts::kRow6, 3, {1, 2, 3, 3, 2, 1}, {0, 5}, false},
    };
    for (const LossCase& c : cases) {
        SCOPED_TRACE(c.what);
        PlayScene t(Mode::Single);
        t.startFreePlay(c.layout);
        for (int i = 0; i < c.shufflesUsed; ++i) t.run("tap-object shuffle_button\nwait 0.15");
        // Comes after the shuffles, which would deal other faces. In a row only the end blocks are
        // free: 1 2 2 3 3 1 without its ends leaves 2 2 3 3, whose ends don't match, while 1 2 3 3
        // 2 1 leaves 2 3 3 2, whose ends do.
        if (!c.faces.empty()) t.deal(c.faces);
        for (int index : c.taps) t.tapBlock(index);
        // The text still shows the count from before the removal, 4 for the step layout and 6 for
        // the row, which proves that no judging frame has run yet.
        ASSERT_EQ(t.text("blockCountText"), std::to_string(static_cast<int>(c.faces.empty() ? 4 : 6)));
        EXPECT_FALSE(t.controller().gameIsOver) << "judged only in the frame after the removal";
        t.frames(1);
        EXPECT_EQ(t.controller().GameLoose, c.lost);
        EXPECT_EQ(t.controller().gameIsOver, c.lost);
        EXPECT_FALSE(t.controller().GameWin);
        t.frames(2);
        EXPECT_EQ(t.objectsNamed("youLooseMessage"), c.lost ? 1 : 0);
        EXPECT_EQ(t.active("transparentLock"), c.lost);
        if (c.lost) {
            EXPECT_EQ(t.text("headerText"), "No moves left");
            EXPECT_EQ(t.text("playAgainText"), "Play again?");
        }
    }
}

TEST(Loss, DialogButtons) {
    const struct {
        bool campaign;
        const char* button;
        const char* scene;
    } cases[] = {
        {false, "messageOkButton", "dualSideGame"},
        {false, "messageNoButton", "newGame"},
        {true, "messageOkButton", "dualSideGame"},
        {true, "messageNoButton", "Map"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.campaign ? " in the campaign" : ""));
        PlayScene t(Mode::Single);
        if (c.campaign) t.startCampaign(layouts::kStep);
        else t.startFreePlay(layouts::kStep);
        t.tapBlock(1);
        t.tapBlock(3);
        t.frames(3);
        ASSERT_EQ(t.objectsNamed("youLooseMessage"), 1);
        t.tap(c.button);
        EXPECT_EQ(t.sceneName(), c.scene);
        if (std::string(c.scene) == "dualSideGame") {
            EXPECT_EQ(t.text("blockCountText"), "4") << "the same level again";
            // The replay must keep the mode, or a level restarted from the campaign would later
            // leave for the wrong screen.
            EXPECT_EQ(StaticSettingsForMap::MapGame, c.campaign);
        }
    }
}

// ---- Sounds of the result ------------------------------------------------------------------

TEST(ResultSounds, PlayAsTheDialogOpensOnlyWithSoundOn) {
    const struct {
        const char* dialog;
        bool campaign;
        const char* layout;
        int taps[2];
        // Only 1 counts as on: the cases expect silence for 2 as well as for 0.
        int sound; // the stored "Sound"
        Sounds heard;
    } cases[] = {
        {"youWinMessage", false, layouts::kPair, {0, 1}, 1, {"WinSound"}},
        {"winOnMapMessage", true, layouts::kPair, {0, 1}, 1, {"WinSound"}},
        {"youLooseMessage", false, layouts::kStep, {1, 3}, 1, {"LoseSound"}},
        {"youWinMessage", false, layouts::kPair, {0, 1}, 0, {}},
        {"youLooseMessage", false, layouts::kStep, {1, 3}, 0, {}},
        {"youLooseMessage", false, layouts::kStep, {1, 3}, 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dialog << " with Sound " << c.sound);
        PlayScene t(Mode::Single);
        t.runtime().prefs().setInt("Sound", c.sound);
        if (c.campaign) t.startCampaign(c.layout);
        else t.startFreePlay(c.layout);
        for (int index : c.taps) t.tapBlock(index);
        t.frames(1);
        ASSERT_EQ(t.objectsNamed(c.dialog), 0);
        // Called for its side effect: it empties the record, so the sounds of the taps don't mix
        // with those of the frame in which the dialog opens.
        t.dumpSounds();
        t.frames(1);
        ASSERT_EQ(t.objectsNamed(c.dialog), 1);
        EXPECT_EQ(t.dumpSounds(), c.heard);
        t.frames(30);
        EXPECT_EQ(t.dumpSounds(), Sounds{}) << "once";
    }
}

// ---- Leaving the level ----------------------------------------------------------------------

TEST(LeaveLevel, BackKeyOpensOneDialogAndNoGoesOnPlaying) {
    PlayScene t(Mode::Single);
    t.startFreePlay(layouts::kGrid);
    t.key("Escape");
    EXPECT_EQ(t.objectsNamed("levelExitMessage"), 1);
    EXPECT_TRUE(t.active("transparentLock"));
    t.frames(1);
    EXPECT_EQ(t.text("headerText"), "Back to the menu?");
    // Neither a second back key nor the menu button may stack another request on the open one.
    t.key("Escape");
    t.tap("menu_button"); // hits the lock: nothing
    EXPECT_EQ(t.objectsNamed("levelExitMessage"), 1);

    t.tap("messageNoButton");
    EXPECT_EQ(t.objectsNamed("levelExitMessage"), 0);
    EXPECT_FALSE(t.active("transparentLock"));
    EXPECT_FALSE(t.controller().levelExitMessageShowed);
    EXPECT_EQ(t.sceneName(), "dualSideGame");
    // Closing must give the board back completely: a tap selects again, and further down the menu
    // button can open the request a second time.
    t.tapBlock(0);
    EXPECT_EQ(t.controller().countOfSelection, 1);

    t.tap("menu_button");
    EXPECT_EQ(t.objectsNamed("levelExitMessage"), 1);
}

// The press on "No" closes the dialog; its lift must not reach the block behind it.
TEST(LeaveLevel, ClosingTheDialogDoesNotTapWhatLiesBehindIt) {
    PlayScene t(Mode::Single);
    t.startFreePlay(layouts::kGrid);
    t.key("Escape");
    t.frames(1);
    engine::Camera* camera = t.scene().mainCamera();
    // Taken before the tap, since the button goes away with its dialog. The same screen point then
    // serves for the ray that looks for a block behind it.
    const engine::Vec2 button(camera->worldToScreenPoint(t.find("messageNoButton")->transform().position()));
    t.dumpSounds();
    t.tap("messageNoButton");
    const auto behind = t.scene().raycast(camera->screenPointToRay(button));
    ASSERT_TRUE(behind && behind->object->tag() == "block") << "the case needs a free block behind the button";
    EXPECT_EQ(t.controller().countOfSelection, 0);
    EXPECT_EQ(t.dumpSounds(), Sounds{});
}

TEST(LeaveLevel, OkLeavesForTheScreenTheLevelCameFrom) {
    for (const bool campaign : {false, true}) {
        SCOPED_TRACE(campaign);
        PlayScene t(Mode::Double);
        if (campaign) t.startCampaign(layouts::kSquare);
        else t.startFreePlay(layouts::kSquare);
        t.tap("menu_button");
        t.frames(1);
        t.tap("messageOkButton");
        EXPECT_EQ(t.sceneName(), campaign ? "Map" : "newGame");
    }
}

// Over a result dialog the leave-level request's "No" closes only that request: the lock
// stays up while the result dialog does, so neither the board nor the buttons behind it
// take taps.
TEST(LeaveLevel, BackKeyAfterTheEndOpensTheDialogOnTopAndNoKeepsTheLock) {
    const struct {
        const char* result;
        const char* layout;
        int taps[2];
    } cases[] = {
        {"youWinMessage", layouts::kPair, {0, 1}},
        {"youLooseMessage", layouts::kStep, {1, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        PlayScene t(Mode::Single);
        t.startFreePlay(c.layout);
        for (int index : c.taps) t.tapBlock(index);
        t.frames(3);
        ASSERT_EQ(t.objectsNamed(c.result), 1);
        t.key("Escape");
        t.frames(1);
        EXPECT_EQ(t.objectsNamed("levelExitMessage"), 1);
        // Both open dialogs have a button of this name. Had the lower one answered, the scene
        // would now be "newGame".
        t.tap("messageNoButton");
        t.frames(1);
        EXPECT_EQ(t.sceneName(), "dualSideGame") << "the result dialog's own button lies underneath";
        EXPECT_EQ(t.objectsNamed("levelExitMessage"), 0);
        EXPECT_EQ(t.objectsNamed(c.result), 1);
        EXPECT_TRUE(t.active("transparentLock"));

        t.dumpSounds();
        t.tap("shuffle_button");
        // Long enough for a shuffle to show: after the same wait the shuffle test below finds its
        // counter down to "2".
        t.run("wait 0.3");
        EXPECT_EQ(t.text("shuffleCountText"), "3") << "no shuffle spent behind the dialog";
        EXPECT_EQ(t.dumpSounds(), Sounds{});
    }
}

// The swipe hint is shown until the first tap; the back key needs none, so the leave-level
// request can open over it: the hint's hand then stays behind the dialog, out of sight.
TEST(LeaveLevel, SwipeHintStaysBehindTheDialog) {
    PlayScene t(Mode::Double);
    t.startFreePlay(layouts::kSquare);
    ASSERT_TRUE(t.active("gestureHand"));
    t.key("Escape");
    t.frames(1);
    EXPECT_EQ(t.objectsNamed("levelExitMessage"), 1);
    // The hint object stays switched on while its hand is hidden, so opening the dialog covers the
    // hint without using it up.
    EXPECT_TRUE(t.find("Gestures")->activeSelf()) << "not dismissed: no tap yet";
    EXPECT_FALSE(t.active("gestureHand"));
}

// A shuffle that ends while the leave-level request is open leaves the lock up.
TEST(LeaveLevel, ShuffleEndingUnderTheDialogKeepsTheLock) {
    PlayScene t(Mode::Single);
    t.startFreePlay(layouts::kGrid);
    t.tap("shuffle_button");
    // Pressed while the shuffle still runs, so two things want the lock at once. The shuffle ends
    // first and must not lift it; answering "No" then does.
    t.key("Escape");
    t.run("wait 0.3");
    ASSERT_EQ(t.text("shuffleCountText"), "2");
    EXPECT_EQ(t.objectsNamed("levelExitMessage"), 1);
    EXPECT_TRUE(t.active("transparentLock"));
    t.tap("messageNoButton");
    EXPECT_FALSE(t.active("transparentLock"));
}

// ---- Boards no deal can help ---------------------------------------------------------------

TEST(UnplayableLevel, LeavesForTheScreenItCameFrom) {
    const struct {
        const char* what;
        const char* layout; // null: no file at all
    } cases[] = {
        {"missing layout", nullptr},
        {"not a layout", "name\nlots\n"},
        {"odd number of blocks", "odd\n1\n1\n3\n4\n111\n"},
        {"a single free block can never pair", "stack\n2\n1\n1\n4\n1\n1\n1\n4\n1\n"},
        // What the level checker turns away: a block under a hole would be free while buried.
        {"a block under a hole", "Hole\n3\n1\n2\n4\n11\n1\n2\n4\n00\n1\n2\n4\n11\n"},
    };
    for (const auto& c : cases)
        for (const bool campaign : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (campaign ? " in the campaign" : ""));
            PlayScene t(Mode::Single);
            if (c.layout) {
                if (campaign) t.startCampaign(c.layout);
                else t.startFreePlay(c.layout);
            } else {
                // With no layout text to hand to the start helpers, the level is selected by hand
                // under a name that has no file, and the scene is loaded directly.
                if (campaign) StaticSettingsForMap::MapGame = true;
                StaticSettingsForMap::SelectedSingleLevelFile = CurrentState::SelectedSingleLevelFile = "s9";
                t.load();
            }
            EXPECT_EQ(t.sceneName(), campaign ? "Map" : "newGame");
            EXPECT_TRUE(t.logged(std::string("cannot play this level")));
            EXPECT_GT(t.errorLines(), 0);
        }
}

TEST(UnplayableLevel, ShuffleOfABoardNoDealCanHelpEndsAtOnce) {
    const struct {
        const char* what;
        const char* layout;
        std::vector<int> taps;
    } cases[] = {
        {"empty board after a win", layouts::kPair, {0, 1}},
        {"one free block after a loss", layouts::kStep, {1, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayScene t(Mode::Single);
        t.startFreePlay(c.layout);
        for (int index : c.taps) t.tapBlock(index);
        t.frames(3);
        // The lock keeps the button out of reach behind the result dialog; the shuffle
        // itself must still end at once on such a board.
        t.controller().startRoutine(t.controller().SuperShuffle());
        // On these boards, with no block or a single free one, no deal can free a pair, so dealing
        // until one appears would never finish. The hidden icon shows that the shuffle has ended.
        t.run("wait 0.2");
        EXPECT_TRUE(t.logged("no deal can give a free pair"));
        EXPECT_FALSE(t.active("shuffleIcon"));
        EXPECT_TRUE(t.active("transparentLock")) << "the result dialog is still up";
        EXPECT_EQ(t.text("freePairText"), "0");
    }
}

} // namespace
} // namespace gameplay_test
