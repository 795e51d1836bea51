// The additions to the menus: the new-game screen's "Winnable deals" and clear-faces switches, the
// carousel's difficulty marks, and the main menu's daily deal with today's result.

#include "FrontendFixture.h"

#include "gameplay/levelBuild.h"
#include "scenes/DualSideGameScene.h"
#include "services/DailyDeal.h"
#include "services/GameStats.h"
#include "services/ResumeFile.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace frontend_test {
namespace {

using GameSettings::CurrentState;
using GameSettings::DailyDeal;
using GameSettings::GameStats;

// Shared set-up for both switch suites below: the levels are written before the game starts, so
// the new-game screen has something to show. Each test starts the game itself, because some need a
// particular language or a second process.
class WinnableSwitchTest : public FrontendTest {
protected:
    void SetUp() override {
        FrontendTest::SetUp();
        writeLevels(3, 2);
    }
    // The knob is a child of the switch, so its local x tells the state whatever the screen
    // layout: negative is off, positive is on. The tests read only the sign, so the length of the
    // travel can change freely.
    float knobX() { return object("winnableSwitch").transform().find("switch")->localPosition().x; }
};

TEST_F(WinnableSwitchTest, OffUntilTurnedOnThenStoredWithTheOtherChoices) {
    start().run("scene mainmenu\nscene newGame");
    EXPECT_FALSE(CurrentState::winnableDeals);
    EXPECT_LT(knobX(), 0.0f);
    EXPECT_EQ(text("winnableText"), tableText("English", "winnableDeals"));
    EXPECT_FALSE(active("certifiedText"));

    // One tap toggles. The 20 frames let the tap be handled and the knob cross the middle before
    // its sign is read.
    game().run("tap-object winnableSwitch\nframes 20");
    EXPECT_TRUE(CurrentState::winnableDeals);
    EXPECT_GT(knobX(), 0.0f);
    EXPECT_TRUE(active("certifiedText"));
    EXPECT_EQ(text("certifiedText"), tableText("English", "certifiedDeal"));
    // The choice is checked twice, in the running state and in the stored settings: a switch that
    // changed only the former would look right until the next start.
    EXPECT_TRUE(storedSettings().winnableDeals);
    EXPECT_FALSE(storedSettings().gui_switcher1) << "the other switches stay as they were";

    // A new process opens the screen as stored.
    restart("Russian").run("scene mainmenu\nscene newGame");
    EXPECT_TRUE(CurrentState::winnableDeals);
    EXPECT_GT(knobX(), 0.0f);
    EXPECT_EQ(text("winnableText"), tableText("Russian", "winnableDeals"));

    // Switching off is tested in the process that loaded the stored "on", so the value false has
    // to be written over true and can't simply be the default.
    game().run("tap-object winnableSwitch\nframes 20");
    EXPECT_FALSE(CurrentState::winnableDeals);
    EXPECT_FALSE(storedSettings().winnableDeals);
    EXPECT_FALSE(active("certifiedText"));
}

// Inherits the written levels from the winnable suite and adds a reader for its own knob, with the
// same sign rule.
class ClearFacesSwitchTest : public WinnableSwitchTest {
protected:
    float clearKnobX() { return object("clearFacesSwitch").transform().find("switch")->localPosition().x; }
};

TEST_F(ClearFacesSwitchTest, OffUntilTurnedOnThenStoredAndKeptByTheNextProcess) {
    start().run("scene mainmenu\nscene newGame");
    EXPECT_FALSE(CurrentState::clearFaces);
    EXPECT_LT(clearKnobX(), 0.0f);
    EXPECT_EQ(text("clearFacesText"), tableText("English", "clearFaces"));

    game().run("tap-object clearFacesSwitch\nframes 20");
    EXPECT_TRUE(CurrentState::clearFaces);
    EXPECT_GT(clearKnobX(), 0.0f);
    EXPECT_TRUE(storedSettings().clearFaces);
    EXPECT_FALSE(storedSettings().gui_switcher1) << "the skin switch stays as it was";
    // The two switches on this screen must not write into each other's setting.
    EXPECT_FALSE(storedSettings().winnableDeals);

    restart("Russian").run("scene mainmenu\nscene newGame");
    EXPECT_TRUE(CurrentState::clearFaces);
    EXPECT_GT(clearKnobX(), 0.0f);
    EXPECT_EQ(text("clearFacesText"), tableText("Russian", "clearFaces"));

    game().run("tap-object clearFacesSwitch\nframes 20");
    EXPECT_FALSE(CurrentState::clearFaces);
    EXPECT_FALSE(storedSettings().clearFaces);
}

// A kept game goes on with the face set it was played with, whichever the switch chooses
// now, and keeps it in the file again; the switch stays the player's. A file kept before
// the clear face set had none is played with the first set.
TEST_F(ClearFacesSwitchTest, AKeptGameGoesOnWithItsOwnFaceSet) {
    struct Case {
        const char* name;
        std::optional<bool> kept; // nothing: a file without the entry
        bool switchOn;
        bool played;
    };
    // In each row the switch differs from the set expected in play, so a game that took its faces
    // from the switch would fail. The first row keeps true with the switch off and expects true;
    // the last has no entry with the switch on and expects false.
    const Case cases[] = {{"kept clear, switch off", true, false, true},
                          {"kept first, switch on", false, true, false},
                          {"older file, switch on", std::nullopt, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeLevels(2, 0);
        GameSettings::SavedGame kept;
        kept.layout = "d2";
        kept.layoutBlocks = 4;
        kept.session.slots = 4;
        kept.session.shuffles = 3;
        kept.session.blocks = {{0, 0, 0, 5, 0}, {1, 0, 0, 5, 1}};
        kept.clearFaces = c.kept.value_or(false);
        std::string file = GameSettings::ResumeFile::serialise(kept);
        if (!c.kept) {
            const auto entry = file.find(",\"clearFaces\":true");
            if (entry != std::string::npos) file.erase(entry, std::string(",\"clearFaces\":true").size());
            // Searches for the bare name, so an entry written in any other form, such as with the
            // value false, stops the case here instead of passing for an older file.
            ASSERT_EQ(file.find("clearFaces"), std::string::npos);
        }
        restart();
        scenes::registerDualSideGameScene(game().runtime()); // the real play scene, over the stand-in
        game().run("scene mainmenu\nscene newGame");
        // A restart keeps the stored settings, so the switch may already be on from the case
        // before. Tapping only when the state differs keeps a second tap from turning it off
        // again.
        if (CurrentState::clearFaces != c.switchOn) game().run("tap-object clearFacesSwitch\nframes 20");
        ASSERT_EQ(CurrentState::clearFaces, c.switchOn);
        // Written after the switch is set and before the menu is loaded again, as the continue
        // button is looked for right after that load.
        writeFile(game().runtime().app().dataPath() / "game.resume", file);
        game().run("scene mainmenu");
        ASSERT_TRUE(active("mainmenu_continuebutton"));
        game().run("tap-object mainmenu_continuebutton\nwait 0.4");
        ASSERT_EQ(game().scene().name(), "dualSideGame");
        const auto playing = object("Main Camera").getComponent<levelBuild>()->gameInProgress();
        // The result may be empty, so this must stop the test before the dereferences below.
        ASSERT_TRUE(playing);
        EXPECT_EQ(playing->clearFaces, c.played);
        EXPECT_EQ(CurrentState::clearFaces, c.switchOn) << "the switch is the player's";
        if (c.switchOn) {
            EXPECT_TRUE(storedSettings().clearFaces);
        }
        // Read back from its text, the game keeps the set.
        const auto reread = GameSettings::ResumeFile::parse(GameSettings::ResumeFile::serialise(*playing));
        ASSERT_TRUE(reread);
        EXPECT_EQ(reread.value().clearFaces, c.played);
        game().run("key Escape\nframes 2");
    }
}

class DifficultyMarksTest : public FrontendTest {};

// Higher table values give fewer marks: 99.5 for d1 shows one star, 40.0 for d3 shows five, and
// d2, which has no line, shows an empty text.
TEST_F(DifficultyMarksTest, TheCarouselShowsTheTablesMarksAndNoneWithoutAnEntry) {
    writeLevels(3, 0);
    // d2 has no line; a bad line is logged and skipped.
    writeFile(levels_.path() / "difficulty.tsv", "# test table\nd1\t99.5\nd3\t40.0\nd4 lots\n");
    start().run("scene mainmenu\nscene newGame");
    EXPECT_EQ(text("CurrentLevelDifficulty"), "\u2605");
    // Line numbers count from one and include the comment line: the comment is 1, d1 is 2, d3 is
    // 3, and the d4 line, which has a space where the others have a tab, is 4.
    EXPECT_TRUE(logged("Levels/difficulty.tsv: line 4"));
    // The wait lets the carousel finish its slide before the next level's texts are read.
    game().run("tap-object gui_arrow_right\nwait 1");
    ASSERT_EQ(text("CurrentLevelName"), "2");
    EXPECT_EQ(text("CurrentLevelDifficulty"), "");
    game().run("tap-object gui_arrow_right\nwait 1");
    ASSERT_EQ(text("CurrentLevelName"), "3");
    EXPECT_EQ(text("CurrentLevelDifficulty"), "\u2605\u2605\u2605\u2605\u2605");
}

TEST_F(DifficultyMarksTest, WithoutATableNoLevelShowsMarks) {
    writeLevels(2, 0);
    start().run("scene mainmenu\nscene newGame");
    EXPECT_EQ(text("CurrentLevelDifficulty"), "");
}

class DailyMenuTest : public FrontendTest {
protected:
    // Fixes the day through the environment, so the expected texts and deals don't depend on when
    // the tests run.
    void SetUp() override {
        FrontendTest::SetUp();
        ::setenv(DailyDeal::kDateVariable, "2027-01-05", 1);
    }
    // The variable belongs to the whole process; left set, it would carry this day into later
    // tests.
    void TearDown() override {
        ::unsetenv(DailyDeal::kDateVariable);
        FrontendTest::TearDown();
    }
};

TEST_F(DailyMenuTest, TheButtonOpensTheDaysDealAndTheMenuShowsTodaysResult) {
    writeLevels(4, 3);
    start().run("scene mainmenu");
    EXPECT_EQ(text("dailyText"), tableText("English", "dailyDeal"));
    EXPECT_EQ(text("dailyResultText"), "Today: not won yet\nStreak: 0");
    game().run("tap-object dailyButton\nwait 0.4");
    EXPECT_EQ(game().scene().name(), "dualSideGame");
    ASSERT_TRUE(CurrentState::daily);
    // The counts 4 and 3 are those given to writeLevels above and must change with it. The
    // expected deal comes from the same function, so this checks the date and counts the menu
    // used, not which deal is picked.
    EXPECT_EQ(CurrentState::daily, DailyDeal::forDate("2027-01-05", 4, 3));
    EXPECT_EQ(CurrentState::gui_switcher2, CurrentState::daily->singleSided);

    // Won yesterday and today: the menu says so for the rest of the day, and the daily
    // game ends at the menu.
    GameStats stats(game().runtime().app().dataPath(), game().runtime().log());
    // Wins on two days in a row make the streak of 2 expected below. Today's 125 seconds are 2
    // minutes and 5 seconds, shown as 00:02:05.
    stats.recordWin(GameStats::dailyKey("2027-01-04"), 300);
    stats.recordWin(GameStats::dailyKey("2027-01-05"), 125);
    restart("Russian").run("scene mainmenu");
    EXPECT_FALSE(CurrentState::daily);
    EXPECT_EQ(text("dailyResultText"), "Сегодня: решён за 00:02:05\nСерия: 2");
    ::setenv(DailyDeal::kDateVariable, "2027-01-07", 1);
    restart().run("scene mainmenu");
    EXPECT_EQ(text("dailyResultText"), "Today: not won yet\nStreak: 0") << "the 6th was missed";
}

// A daily game kept from an earlier run is played on as a daily game.
TEST_F(DailyMenuTest, ContinueResumesAKeptDailyGame) {
    writeLevels(2, 0);
    GameSettings::SavedGame kept;
    kept.layout = "d2";
    kept.levelNumber = 0;
    kept.layoutBlocks = 4;
    kept.session.slots = 4;
    kept.session.shuffles = 3;
    kept.session.blocks = {{0, 0, 0, 5, 0}, {1, 0, 0, 5, 1}};
    // The day before the one set in SetUp, so a resumed game that took today's date would be
    // noticed.
    kept.daily = "2027-01-04";
    start();
    // Saving needs the running game's data folder and log, hence the start before it; the menu is
    // loaded only afterwards, so it finds the kept game.
    ASSERT_TRUE(GameSettings::ResumeFile(game().runtime().app().dataPath(), game().runtime().log()).save(kept));
    game().run("scene mainmenu");
    ASSERT_TRUE(active("mainmenu_continuebutton"));
    game().run("tap-object mainmenu_continuebutton\nwait 0.4");
    EXPECT_EQ(game().scene().name(), "dualSideGame");
    ASSERT_TRUE(CurrentState::daily);
    EXPECT_EQ(CurrentState::daily->date, "2027-01-04") << "the kept game's day, not today's";
    EXPECT_EQ(CurrentState::daily->fileName, "d2");
}

} // namespace
} // namespace frontend_test
