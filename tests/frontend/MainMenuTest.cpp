// The main menu driven as a player would: the rate rule, sound, help, the back key and
// the routines behind the buttons.

#include "FrontendFixture.h"

#include "engine/Application.h"
#include "engine/AudioSource.h"
#include "engine/UI.h"
#include "frontend/mainMenu.h"
#include "services/GameStats.h"

namespace frontend_test {
namespace {

// Drives the main menu with script strings of taps, keys, waits and frames, then reads back scene
// objects, stored preferences, played sounds, opened links and the running flag. Preferences a
// test needs are set between start() and the load of the mainmenu scene, because setting up the
// menu reads them and moves the GameLaunch counter on. Waits are chosen around the roughly 0.3 s
// between a button tap and its effect. The sounds() helper hands over what was played since its
// previous call, so a call whose result is dropped clears the record before the step under test.
class MainMenuTest : public FrontendTest {};

// The counter does not simply rise by one: it runs 2, 4, 7, then in ones up to 19, jumps to 21 and
// stays there. The prompt opens on the steps from 4 to 7 and from 19 to 21. The seventeenth start
// also ends at 21 but shows nothing, so the stored value after a start does not tell whether the
// prompt opened.
TEST_F(MainMenuTest, RatePromptOpensAtTheThirdAndSixteenthStartOnly) {
    struct Start {
        int launchesAfter;
        bool prompt;
    };
    // One entry per menu start, in order. The loop restarts the process before starts 4, 8, 12 and
    // 16, so the second prompt has to come from a counter read back from storage.
    const std::vector<Start> starts = {{2, false},  {4, false},  {7, true},   {8, false},  {9, false},  {10, false},
                                       {11, false}, {12, false}, {13, false}, {14, false}, {15, false}, {16, false},
                                       {17, false}, {18, false}, {19, false}, {21, true},  {21, false}};
    start();
    for (std::size_t i = 0; i < starts.size(); ++i) {
        // Every fourth start is a new process: the counter lives in the stored preferences.
        if (i % 4 == 3) restart();
        game().run("scene mainmenu");
        SCOPED_TRACE("menu start " + std::to_string(i + 1));
        EXPECT_EQ(game().runtime().prefs().getInt("GameLaunch"), starts[i].launchesAfter);
        EXPECT_EQ(countNamed("gameRateMessage"), starts[i].prompt ? 1 : 0);
        EXPECT_EQ(active("transparentLock"), starts[i].prompt);
    }
}

// Two menu loads give 4: the first leaves the counter at 2 and the return by the back key moves it
// on like a second start.
TEST_F(MainMenuTest, ReturningFromTheNewGameScreenCountsAsAMenuStart) {
    writeLevels(2, 0);
    start().run("scene mainmenu\ntap-object mainmenu_playbutton2\nwait 0.4");
    ASSERT_EQ(game().scene().name(), "newGame");
    game().run("key Escape\nframes 2");
    ASSERT_EQ(game().scene().name(), "mainmenu");
    EXPECT_EQ(game().runtime().prefs().getInt("GameLaunch"), 4);
}

// A missing setting counts as sound on and is written back as 1, so after the menu loads the key
// holds a value in all three cases.
TEST_F(MainMenuTest, StoredSoundSettingDecidesMusicAndMark) {
    struct Case {
        const char* name;
        std::optional<int> stored;
        int soundAfter;
        bool music;
        bool mark;
    };
    for (const Case& c : {Case{"absent", std::nullopt, 1, true, false}, Case{"on", 1, 1, true, false},
                          Case{"off", 0, 0, false, true}}) {
        SCOPED_TRACE(c.name);
        start();
        if (c.stored) {
            game().runtime().prefs().setInt("Sound", *c.stored);
        } else {
            game().runtime().prefs().deleteKey("Sound");
        }
        // Clears the record, so the theme found below was started by this menu load and not by the
        // previous case.
        sounds();
        game().run("scene mainmenu\nframes 20");
        EXPECT_EQ(game().runtime().prefs().getInt("Sound"), c.soundAfter);
        EXPECT_EQ(contains(sounds(), "MainMenuThemeSound"), c.music);
        // The mark is shown by its scale, not by its active flag; the threshold of 0.9 leaves room
        // for a scale slightly short of full size.
        EXPECT_EQ(object("mainmenu_disablesound").transform().localScale().x > 0.9f, c.mark);
        EXPECT_EQ(game().find("MainMenuThemeSound")->getComponent<engine::AudioSource>()->isPlaying(), c.music);
    }
}

// The click depends on the direction of the switch: turning sound off plays it, turning sound on
// brings back only the theme.
TEST_F(MainMenuTest, SoundButtonClicksOnlyWhenTurningSoundOff) {
    start().run("scene mainmenu");
    // The pointer is kept for the whole test, which works because the menu scene is not loaded
    // again before its last use.
    auto* music = game().find("MainMenuThemeSound")->getComponent<engine::AudioSource>();
    ASSERT_TRUE(music->isPlaying());
    sounds();

    game().run("tap-object mainmenu_soundbutton\nframes 20");
    EXPECT_EQ(game().runtime().prefs().getInt("Sound"), 0);
    EXPECT_TRUE(contains(sounds(), "ButtonClickSound"));
    EXPECT_FALSE(music->isPlaying());
    EXPECT_GT(object("mainmenu_disablesound").transform().localScale().x, 0.9f);

    game().run("tap-object mainmenu_soundbutton\nframes 20");
    EXPECT_EQ(game().runtime().prefs().getInt("Sound"), 1);
    // Kept in a variable because two checks need the same list; a second call to sounds() would no
    // longer contain these entries.
    const auto played = sounds();
    EXPECT_FALSE(contains(played, "ButtonClickSound"));
    EXPECT_TRUE(contains(played, "MainMenuThemeSound"));
    EXPECT_TRUE(music->isPlaying());
    EXPECT_LT(object("mainmenu_disablesound").transform().localScale().x, 0.1f);

    // With sound off no button clicks.
    game().run("tap-object mainmenu_soundbutton\nwait 0.5");
    // Drops what was recorded up to the switch to off, leaving only the help button and the close
    // button to be judged.
    sounds();
    game().run("tap-object mainmenu_helpbutton\nwait 0.5\ntap-object helpCloseButton\nframes 2");
    EXPECT_FALSE(active("helpScreen"));
    EXPECT_FALSE(contains(sounds(), "ButtonClickSound"));
}

TEST_F(MainMenuTest, HelpSwitchesOffThePlayAndHelpPickAreasOnly) {
    start().run("scene mainmenu\ntap-object mainmenu_helpbutton\nwait 0.2");
    EXPECT_FALSE(active("helpScreen")) << "the panel opens after 0.3 s";
    // Brings the total to 0.2 + 0.15 = 0.35 s, just past the 0.3 s delay.
    game().run("wait 0.15");
    ASSERT_TRUE(active("helpScreen"));
    EXPECT_EQ(text("helpHeader"), tableText("English", "gameRules"));
    EXPECT_EQ(text("helpText1"), tableText("English", "rulesPart1"));
    EXPECT_EQ(text("helpText2"), tableText("English", "rulesPart2"));
    for (const char* button : {"mainmenu_playbutton", "mainmenu_playbutton2", "mainmenu_helpbutton"})
        EXPECT_FALSE(object(button).getComponent<engine::BoxCollider>()->enabled) << button;
    // The star is a UIButton, so it is blocked through its interactable flag, while the three
    // buttons above lose their colliders.
    EXPECT_FALSE(object("_coin").getComponent<engine::UIButton>()->interactable);

    // The free-game button does nothing; the sound button, outside the panel, still works.
    game().run("tap-object mainmenu_playbutton2\nwait 0.5");
    EXPECT_EQ(game().scene().name(), "mainmenu");
    // Sound was never stored in this test, so it began as 1 and one tap must bring it to 0.
    game().run("tap-object mainmenu_soundbutton\nframes 2");
    EXPECT_EQ(game().runtime().prefs().getInt("Sound"), 0);

    game().run("tap-object helpCloseButton\nframes 2");
    EXPECT_FALSE(active("helpScreen"));
    for (const char* button : {"mainmenu_playbutton", "mainmenu_playbutton2", "mainmenu_helpbutton"})
        EXPECT_TRUE(object(button).getComponent<engine::BoxCollider>()->enabled) << button;
    EXPECT_TRUE(object("_coin").getComponent<engine::UIButton>()->interactable);
}

TEST_F(MainMenuTest, ReduceMotionSwitchInTheHelpPanelIsStoredAndOffAtFirst) {
    // Compares all three visible signs of the switch at once: exactly one track is active, and the
    // knob sits at positive local x for on and at zero or below for off.
    auto shows = [this](bool on) {
        EXPECT_EQ(active("reduceMotionTrackOn"), on);
        EXPECT_EQ(active("reduceMotionTrackOff"), !on);
        EXPECT_EQ(object("reduceMotionKnob").transform().localPosition().x > 0.0f, on) << "the knob on its side";
    };
    start().run("scene mainmenu\ntap-object mainmenu_helpbutton\nwait 0.5");
    ASSERT_TRUE(active("helpScreen"));
    EXPECT_EQ(text("reduceMotionText"), tableText("English", "reduceMotion"));
    // Unlike Sound, the default is not written out: the key stays absent until the switch is first
    // tapped.
    EXPECT_FALSE(game().runtime().prefs().hasKey("ReduceMotion")) << "off by default";
    shows(false);
    // The sequence ends on true so that the restart below has a stored value that differs from the
    // default.
    for (const bool on : {true, false, true}) {
        game().run("tap-object reduceMotionSwitch\nframes 1");
        EXPECT_EQ(game().runtime().prefs().getInt("ReduceMotion"), on ? 1 : 0);
        shows(on);
        EXPECT_TRUE(active("helpScreen")) << "the switch leaves the panel open";
    }
    // The next run reads the switch back on, in the other language's words.
    restart("Russian").run("scene mainmenu\ntap-object mainmenu_helpbutton\nwait 0.5");
    ASSERT_TRUE(active("helpScreen"));
    EXPECT_EQ(text("reduceMotionText"), tableText("Russian", "reduceMotion"));
    shows(true);
    game().run("tap-object reduceMotionSwitch\nframes 1");
    EXPECT_EQ(game().runtime().prefs().getInt("ReduceMotion"), 0);
    shows(false);
}

TEST_F(MainMenuTest, HelpShowsTheTotalsOfEveryGamePlayed) {
    start();
    // Writes to the same data directory as the running game, and must come after start() because
    // it borrows that game's log. The records are made before the menu is loaded and help is
    // opened.
    GameSettings::GameStats stats(data_.path(), game().runtime().log());
    for (int i = 0; i < 4; ++i) stats.recordStart(false, "d1");
    stats.recordStart(true, "s2");
    // A second win on d1 raises the games won to 2 but the pyramids solved only to 1, since a
    // layout counts once. The games total is 4 + 1 = 5 starts, so two games here are neither won
    // nor lost.
    stats.recordWin(false, "d1", 100);
    stats.recordWin(false, "d1", 90);
    stats.recordLoss(true, "s2");
    game().run("scene mainmenu\ntap-object mainmenu_helpbutton\nwait 0.5");
    EXPECT_EQ(text("statsText"), "Games: 5   Won: 2   Lost: 1\nPyramids solved: 1");

    // No new results are recorded, so the same totals after the restart must come from storage;
    // only the words change.
    restart("Russian").run("scene mainmenu\ntap-object mainmenu_helpbutton\nwait 0.5");
    EXPECT_EQ(text("statsText"), "Игр: 5   Побед: 2   Поражений: 1\nРешено пирамид: 1");
}

TEST_F(MainMenuTest, StarOpensTheStorePageExceptWhileHelpIsOpen) {
    start().run("scene mainmenu\ntap-object mainmenu_helpbutton\nwait 0.4\ntap-object _coin\nframes 2");
    EXPECT_TRUE(game().runtime().app().openedUrls().empty());
    // The first key press closes help and frees the star again. Exactly one link afterwards shows
    // that the earlier tap was dropped and not merely delayed.
    game().run("key Escape\nframes 2\ntap-object _coin\nframes 2");
    ASSERT_EQ(game().runtime().app().openedUrls().size(), 1u);
    EXPECT_EQ(game().runtime().app().openedUrls()[0], "market://details?id=com.Palvo.Quintaro");
}

TEST_F(MainMenuTest, BackKeyClosesHelpFirstAndNeverOpensASecondDialog) {
    start().run("scene mainmenu\ntap-object mainmenu_helpbutton\nwait 0.4");
    ASSERT_TRUE(active("helpScreen"));
    // Removes the click of the help button, so that the check further down hears only the back
    // key.
    sounds();
    game().run("key Escape\nframes 2");
    EXPECT_FALSE(active("helpScreen"));
    EXPECT_EQ(countNamed("gameExitMessage"), 0);
    EXPECT_FALSE(contains(sounds(), "ButtonClickSound"));
    EXPECT_TRUE(object("mainmenu_playbutton2").getComponent<engine::BoxCollider>()->enabled);

    game().run("key Escape\nframes 2");
    EXPECT_EQ(countNamed("gameExitMessage"), 1);
    EXPECT_TRUE(active("transparentLock"));
    EXPECT_EQ(text("headerText"), tableText("English", "exitFromGame"));
    // Two more presses neither close the dialog nor add another one.
    game().run("key Escape\nframes 2\nkey Escape\nframes 2");
    EXPECT_EQ(countNamed("gameExitMessage"), 1);
}

TEST_F(MainMenuTest, QuitDialogCancelsAndReopensThenEndsTheApp) {
    start().run("scene mainmenu\nkey Escape\nframes 2");
    // Taps on the menu behind the dialog land on the lock.
    game().run("tap-object mainmenu_playbutton2\nwait 0.5");
    // The 0.5 s wait outlasts the delay of the play button, so a tap that had got through would
    // already have changed the scene.
    EXPECT_EQ(game().scene().name(), "mainmenu");

    game().run("tap-object messageNoButton\nframes 2");
    EXPECT_EQ(countNamed("gameExitMessage"), 0);
    EXPECT_FALSE(active("transparentLock"));
    EXPECT_TRUE(game().runtime().running());

    game().run("key Escape\nframes 2");
    ASSERT_EQ(countNamed("gameExitMessage"), 1);
    game().run("tap-object messageOkButton\nframes 5");
    EXPECT_TRUE(game().runtime().app().quitRequested());
    EXPECT_FALSE(game().runtime().running());
    // After the quit, frame() itself reports false, which is what ends a loop that runs on its
    // result.
    EXPECT_FALSE(game().runtime().frame());
}

TEST_F(MainMenuTest, RatePromptStaysOpenAfterConfirmAndKeepsTheCounter) {
    // With 4 stored, the next menu start is the one that prompts, without playing through the
    // earlier starts.
    start().runtime().prefs().setInt("GameLaunch", 4);
    game().run("scene mainmenu");
    ASSERT_EQ(countNamed("gameRateMessage"), 1);
    EXPECT_EQ(text("headerText"), tableText("English", "likeApp"));
    EXPECT_EQ(text("rateAppPleaseText"), tableText("English", "rateAppPleaseText"));

    game().run("tap-object messageOkButton\nframes 3");
    const auto& urls = game().runtime().app().openedUrls();
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls.back(), "market://details?id=com.Palvo.Quintaro");
    EXPECT_EQ(countNamed("gameRateMessage"), 1);
    EXPECT_TRUE(active("transparentLock"));

    // The quit dialog does not stack on the open prompt.
    game().run("key Escape\nframes 2");
    EXPECT_EQ(countNamed("gameExitMessage"), 0);

    game().run("tap-object messageNoButton\nframes 2");
    EXPECT_EQ(countNamed("gameRateMessage"), 0);
    EXPECT_FALSE(active("transparentLock"));
    // The value 7 was stored when the prompt opened; neither confirming nor closing changes it.
    EXPECT_EQ(game().runtime().prefs().getInt("GameLaunch"), 7);
    EXPECT_TRUE(game().runtime().running());

    // Once the prompt is gone, the same key opens the quit dialog that was held back above.
    game().run("key Escape\nframes 2");
    EXPECT_EQ(countNamed("gameExitMessage"), 1);
}

TEST_F(MainMenuTest, ButtonRoutinesActAfterTheirWait) {
    writeLevels(2, 0);
    struct Case {
        const char* button;
        const char* sceneAfter; // the scene once the wait is over
        const char* urlAfter;   // the link opened then, if any
    };
    for (const Case& c : {Case{"mainmenu_playbutton2", "newGame", nullptr},
                          Case{"mainmenu_moregames", "mainmenu", "market://search?q=pub:Tavren"},
                          Case{"mainmenu_playbutton", "Map", nullptr}}) {
        SCOPED_TRACE(c.button);
        // Past the counts of the rate prompt, which would cover the buttons.
        start().runtime().prefs().setInt("GameLaunch", 21);
        game().run(std::string("scene mainmenu\ntap-object ") + c.button + "\nwait 0.25");
        EXPECT_EQ(game().scene().name(), "mainmenu");
        EXPECT_TRUE(active("content"));
        // At 0.25 s nothing may have happened yet: the scene is unchanged, its content still shows
        // and no link is open.
        EXPECT_TRUE(game().runtime().app().openedUrls().empty());

        // Takes the total to 0.35 s plus one frame, by which time the action must have run.
        game().run("wait 0.1\nframes 1");
        EXPECT_EQ(game().scene().name(), c.sceneAfter);
        // A button that only opens a link must leave the menu in view with no loading screen. The
        // std::string is needed because comparing two const char* would compare addresses.
        if (std::string(c.sceneAfter) == "mainmenu") {
            EXPECT_TRUE(active("content"));
            EXPECT_FALSE(active("Loading"));
        }
        if (c.urlAfter) {
            ASSERT_EQ(game().runtime().app().openedUrls().size(), 1u);
            EXPECT_EQ(game().runtime().app().openedUrls()[0], c.urlAfter);
        }
    }
}

TEST_F(MainMenuTest, MenuSetUpReplacesTheSettingsStoreAndKeepsTheScreenAwake) {
    start().run("scene mainmenu");
    // Copied before the second load, since the static member is replaced by it and there would be
    // nothing left to compare with.
    const auto first = GameSettings::CurrentState::editor;
    ASSERT_TRUE(first);
    EXPECT_EQ(game().runtime().app().sleepTimeout(), engine::Application::kNeverSleep);
    game().run("scene mainmenu");
    EXPECT_TRUE(GameSettings::CurrentState::editor);
    EXPECT_NE(GameSettings::CurrentState::editor, first);
}

TEST_F(MainMenuTest, RussianPlayerSeesTheRussianLogoAndTexts) {
    // Starting from 4 opens the rate prompt at once, so its Russian texts can be read in the same
    // run as those of the quit dialog and help.
    start("Russian").runtime().prefs().setInt("GameLaunch", 4);
    game().run("scene mainmenu");
    EXPECT_TRUE(active("LogoRU"));
    EXPECT_FALSE(active("LogoEN"));
    EXPECT_EQ(text("AllPyramidsText"), tableText("Russian", "allpyramid"));
    EXPECT_EQ(text("headerText"), tableText("Russian", "likeApp"));
    EXPECT_EQ(text("rateAppPleaseText"), tableText("Russian", "rateAppPleaseText"));
    // The prompt has to be closed first, because the back key opens no quit dialog on top of it.
    game().run("tap-object messageNoButton\nframes 2\nkey Escape\nframes 2");
    EXPECT_EQ(text("headerText"), tableText("Russian", "exitFromGame"));
    game().run("tap-object messageNoButton\nframes 2\ntap-object mainmenu_helpbutton\nwait 0.4");
    for (const auto& [label, key] : {std::pair{"helpHeader", "gameRules"}, std::pair{"helpText1", "rulesPart1"},
                                     std::pair{"helpText2", "rulesPart2"}})
        EXPECT_EQ(text(label), tableText("Russian", key)) << label;
    // Guards the comparisons above: if both tables held the same words, they would pass in the
    // wrong language too.
    EXPECT_NE(tableText("Russian", "gameRules"), tableText("English", "gameRules"));

    // A restart without a language gives the English logo again, so the Russian of the previous
    // run does not carry over.
    restart().run("scene mainmenu");
    EXPECT_TRUE(active("LogoEN"));
    EXPECT_FALSE(active("LogoRU"));
}

} // namespace
} // namespace frontend_test
