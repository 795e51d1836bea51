// The new-game screen driven as a player would: the switches, the back and play buttons,
// the back key, and what each way out saves.

#include "FrontendFixture.h"

#include "engine/Application.h"
#include "frontend/startNewGame.h"

namespace frontend_test {
namespace {

using GameSettings::CurrentState;

// Drives the newGame scene by taps and keys and compares the places where a choice can live: the
// screen, the static fields of CurrentState and the settings file. The skin switch reaches the
// file at once, the mode switch is saved by a delayed reload, and the play button saves as it
// leaves, whereas the back button and the back key write nothing. Most tests open mainmenu first,
// which puts in place the editor that does the saving. The layouts written beforehand, three
// double-sided and two single-sided, let the carousel's count tell the modes apart.
class NewGameTest : public FrontendTest {
protected:
    void SetUp() override {
        FrontendTest::SetUp();
        writeLevels(3, 2);
    }

    // The position is local to the switch, so one pair of constants serves both switches wherever
    // they stand on the screen.
    engine::Vec3 knob(const std::string& switchName) {
        return object(switchName).transform().find("switch")->localPosition();
    }
};

// On and off differ in the sign of x alone: the knob slides between +0.432847 and -0.432847.
const engine::Vec3 kKnobOn{0.432847f, -0.005324871f, -0.1413922f};
const engine::Vec3 kKnobOff{-0.432847f, -0.005324871f, -0.1413922f};

// Allows 1e-5 per axis, since a position reached through an animation need not match the constant
// to the last bit.
void expectNear(engine::Vec3 actual, engine::Vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

TEST_F(NewGameTest, SwitchesOpenAsStoredWhetherFromTheFileOrFromThisRun) {
    struct Case {
        const char* name;
        bool skin;
        bool mode;
        bool fromFile; // stored in the settings file of an earlier run, else only in CurrentState
    };
    for (const Case& c : {Case{"both, file", true, true, true}, Case{"both, this run", true, true, false},
                          Case{"skin only, file", true, false, true}, Case{"mode only, file", false, true, true},
                          Case{"neither", false, false, true}}) {
        SCOPED_TRACE(c.name);
        // A file left by the previous case could otherwise supply its switches to a case that is
        // meant to do without one.
        std::filesystem::remove(settingsFile());
        restart().run("scene mainmenu\nscene newGame");
        // Set directly and not by tapping, so the save below alone decides whether the values
        // reach the file.
        CurrentState::gui_switcher1 = c.skin;
        CurrentState::gui_switcher2 = c.mode;
        if (c.fromFile) {
            // Saved by an earlier run; this one starts with both switches off.
            CurrentState::editor->SaveSettingsToDisk();
            restart().run("scene mainmenu");
        }
        game().run("scene newGame");
        expectNear(knob("gui_switcher1"), c.skin ? kKnobOn : kKnobOff, "skin knob");
        expectNear(knob("gui_switcher2"), c.mode ? kKnobOn : kKnobOff, "mode knob");
        EXPECT_EQ(text("skinNameText"), tableText("English", c.skin ? "summerNignt" : "bambooWoods"));
        EXPECT_EQ(text("gameModeText"), tableText("English", c.mode ? "singleSide" : "doubleSide"));
        // The carousel shows the same mode as the switch.
        EXPECT_EQ(text("CurrentLevelNumberMesh"), c.mode ? "1 / 2" : "1 / 3");
    }
}

TEST_F(NewGameTest, SetUpClearsTheCampaignFlagFillsTheCaptionsAndGreets) {
    GameSettings::StaticSettingsForMap::MapGame = true;
    start().run("scene mainmenu");
    // Drops the menu's own sounds, so the greeting has to come from opening newGame.
    sounds();
    game().run("scene newGame");
    EXPECT_FALSE(GameSettings::StaticSettingsForMap::MapGame);
    EXPECT_TRUE(contains(sounds(), "StartNewGameSound"));
    EXPECT_EQ(game().runtime().app().sleepTimeout(), engine::Application::kNeverSleep);
    for (const auto& [label, key] : {std::pair{"newGameText", "newGame"}, std::pair{"backText", "backText"},
                                     std::pair{"playText", "playText"}, std::pair{"loadingText", "loading"}})
        EXPECT_EQ(text(label), tableText("English", key)) << label;
}

TEST_F(NewGameTest, WithSoundOffNothingSounds) {
    start().runtime().prefs().setInt("Sound", 0);
    sounds();
    // Covers opening, the carousel and a switch in one script. With sound on, opening plays
    // StartNewGameSound and the switch plays ButtonClickSound, so an empty record means something
    // here.
    game().run("scene newGame\ntap-object gui_arrow_right\nwait 0.5\ntap-object gui_switcher1\nframes 2");
    EXPECT_TRUE(sounds().empty());
}

TEST_F(NewGameTest, SkinIsSavedAtOnceAndSurvivesLeavingByTheBackKey) {
    start().run("scene mainmenu\nscene newGame");
    sounds();
    // Twenty frames let the knob's clip reach its end before the position is compared.
    game().run("tap-object gui_switcher1\nframes 20");
    EXPECT_TRUE(contains(sounds(), "ButtonClickSound"));
    EXPECT_EQ(text("skinNameText"), tableText("English", "summerNignt"));
    expectNear(knob("gui_switcher1"), kKnobOn, "knob after the clip");
    EXPECT_TRUE(CurrentState::gui_switcher1);
    EXPECT_TRUE(storedSettings().gui_switcher1);

    game().run("key Escape\nframes 1");
    EXPECT_EQ(game().scene().name(), "mainmenu");
    EXPECT_TRUE(storedSettings().gui_switcher1);

    // This visit opens with the switch on, so the same tap now turns it off; had the screen
    // reopened with it off, the caption would end as summerNignt.
    game().run("scene newGame\ntap-object gui_switcher1\nframes 20");
    EXPECT_EQ(text("skinNameText"), tableText("English", "bambooWoods"));
    expectNear(knob("gui_switcher1"), kKnobOff, "knob back");
    EXPECT_FALSE(storedSettings().gui_switcher1);
}

// One frame after the tap the caption already names the new mode, while the field and the file are
// untouched, and 0.3 s later that still holds. A further 0.1 s and a frame pass the 0.4 s wait,
// and by then the choice is saved and the screen reopened.
TEST_F(NewGameTest, ModeIsSavedByTheReloadAfterItsWait) {
    start().run("scene mainmenu\nscene newGame\ntap-object gui_switcher2\nframes 1");
    EXPECT_EQ(text("gameModeText"), tableText("English", "singleSide"));
    EXPECT_FALSE(CurrentState::gui_switcher2);
    EXPECT_FALSE(std::filesystem::exists(settingsFile()));

    game().run("wait 0.3");
    EXPECT_TRUE(active("content")) << "still waiting";
    EXPECT_FALSE(CurrentState::gui_switcher2);
    game().run("wait 0.1\nframes 1");
    EXPECT_TRUE(CurrentState::gui_switcher2);
    EXPECT_TRUE(storedSettings().gui_switcher2);
    // The reloaded screen shows the single-sided list and its knob on.
    EXPECT_EQ(game().scene().name(), "newGame");
    EXPECT_TRUE(active("content"));
    EXPECT_EQ(text("CurrentLevelNumberMesh"), "1 / 2");
    expectNear(knob("gui_switcher2"), kKnobOn, "mode knob after the reload");
}

TEST_F(NewGameTest, WaysOutWaitAndSaveAsTheyShould) {
    struct Case {
        const char* action;
        double wait;       // seconds before the scene changes
        const char* scene; // where it leads
        bool saves;
    };
    for (const Case& c :
         {Case{"tap-object gui_pushBackButton", 0.3, "mainmenu", false},
          Case{"tap-object gui_pushGameButton", 0.3, "dualSideGame", true},
          Case{"tap-object gui_switcher2", 0.4, "newGame", true}, Case{"key Escape", 0.0, "mainmenu", false}}) {
        SCOPED_TRACE(c.action);
        // Saving is judged by whether the file exists, so one left by an earlier case would give a
        // false result.
        std::filesystem::remove(settingsFile());
        restart().run("scene mainmenu\nscene newGame");
        game().run(std::string(c.action));
        if (c.wait > 0.0) {
            // Looks 0.05 s before the wait ends and again 0.05 s after it: 0.3 is checked at 0.25
            // and 0.35, 0.4 at 0.35 and 0.45.
            game().run("wait " + std::to_string(c.wait - 0.05));
            EXPECT_EQ(game().scene().name(), "newGame");
            EXPECT_TRUE(active("content"));
            EXPECT_FALSE(active("Loading"));
            EXPECT_FALSE(std::filesystem::exists(settingsFile()));
            game().run("wait 0.1");
        }
        // For the mode switch the scene is newGame both before and after, so there it is the file
        // that shows the reload took place.
        EXPECT_EQ(game().scene().name(), c.scene);
        EXPECT_EQ(std::filesystem::exists(settingsFile()), c.saves);
    }
}

// The label counts from 1 and the stored number from 0: one step to the right shows 2 and is saved
// as number 1 with file d2.
TEST_F(NewGameTest, PlaySavesTheCentredLevelOfEachMode) {
    start().run("scene mainmenu\nscene newGame\nkey RightArrow\nwait 0.6");
    ASSERT_EQ(text("CurrentLevelName"), "2");
    game().run("tap-object gui_pushGameButton\nwait 0.4");
    ASSERT_EQ(game().scene().name(), "dualSideGame");
    const auto stored = storedSettings();
    EXPECT_EQ(stored.SelectedDualLevelNumber, 1);
    EXPECT_EQ(stored.SelectedDualLevelFile, "d2");
    EXPECT_FALSE(stored.gui_switcher2);
    ASSERT_TRUE(stored.levels);
    EXPECT_EQ(stored.levels->DualLevels.size(), 3u);
}

TEST_F(NewGameTest, ScreenReachedWithoutTheMenuStillSaves) {
    start();
    // If an editor were already in place, the test would not show that newGame provides one by
    // itself.
    ASSERT_FALSE(CurrentState::editor);
    game().run("scene newGame\ntap-object gui_switcher1\nframes 2");
    EXPECT_TRUE(CurrentState::editor);
    EXPECT_TRUE(storedSettings().gui_switcher1);
}

} // namespace
} // namespace frontend_test
