// The level carousel driven as a player would: what it shows at set-up, the slides and
// their triggers, the wrap at both ends, the spin, the solved mark and the selection.

#include "FrontendFixture.h"

#include "frontend/LevelSelect.h"
#include "services/GameStats.h"

#include <glm/gtx/norm.hpp>

namespace frontend_test {
namespace {

using GameSettings::CurrentState;

// open() starts a game and goes to the carousel, run() gives it input, settle() lets the slide end
// and view() reads the three previews. CurrentState is shared by the whole process, so a test that
// wants a clean second run within itself calls resetProcess() first.
class LevelSelectTest : public FrontendTest {
public:
    // Opens the screen after the menu, with the stored selection of the double-sided list.
    void open(int dual, int single, std::optional<int> storedDual = std::nullopt, bool singleMode = false) {
        // The layout files are written before the start, so that they are there when the game
        // reads its list.
        writeLevels(dual, single);
        start().run("scene mainmenu");
        // The selection is set in memory and also saved, so it is in both places when newGame
        // opens. With neither argument given, this step is skipped and open() itself saves no
        // settings file.
        if (storedDual || singleMode) {
            GameSettings::SettingsEditor editor(game().runtime().app().dataPath(), game().runtime().log());
            CurrentState::levels = std::make_shared<levels::MahjongLevels>();
            CurrentState::levels->initializeLevels(game().runtime().resources(), game().runtime().log());
            CurrentState::SelectedDualLevelNumber = storedDual.value_or(0);
            CurrentState::gui_switcher2 = singleMode;
            editor.SaveSettingsToDisk();
        }
        game().run("scene newGame");
    }

    // The level a container shows, by its block count (level N has 2N blocks); 0 for none.
    int levelIn(const std::string& containerName) {
        engine::GameObject* container = game().find(containerName);
        // A container that is not in the scene gives -1, so it cannot be mistaken for one that
        // stands there empty.
        if (!container) return -1;
        int blocks = 0;
        // Blocks already marked destroyed are left out, so the remains of an old preview do not
        // add to the count.
        for (engine::GameObject* block : game().scene().findAllWithTag("block"))
            if (block->transform().isChildOf(container->transform()) && !block->destroyed()) ++blocks;
        // Six blocks make level 3.
        return blocks / 2;
    }

    struct View {
        int left, centre, right;
        bool operator==(const View&) const = default;
    };
    View view() { return {levelIn("LeftContainer"), levelIn("CentralContainer"), levelIn("RightContainer")}; }

    // The result is dereferenced unchecked, so it may only be called once the newGame scene is
    // open.
    LevelSelect& carousel() { return *game().scene().findComponent<LevelSelect>(); }

    // Finishes the slide under way.
    void settle() { game().run("wait 1"); }

    engine::Vec2 zonePoint() { return screenPointOf("TouchZone"); }
};

// GoogleTest finds this through the type's namespace and uses it in failure messages, which would
// otherwise show a View as raw bytes.
void PrintTo(const LevelSelectTest::View& v, std::ostream* os) {
    *os << "{" << v.left << ", " << v.centre << ", " << v.right << "}";
}

TEST_F(LevelSelectTest, SetUpShowsTheStoredSelectionWithItsNeighbours) {
    struct Case {
        int levels;
        std::optional<int> stored;
        LevelSelectTest::View shown;
        const char* count;
    };
    // Stored numbers count from 0 and shown ones from 1: with five levels, a stored 2 shows level
    // 3 between 2 and 4 and reads "3 / 5". Past either end the neighbour comes from the other end,
    // so level 1 has level 5 on its left.
    const std::vector<Case> cases = {{5, std::nullopt, {5, 1, 2}, "1 / 5"},
                                     {5, 2, {2, 3, 4}, "3 / 5"},
                                     {5, 4, {4, 5, 1}, "5 / 5"},
                                     {2, std::nullopt, {2, 1, 2}, "1 / 2"},
                                     {2, 1, {1, 2, 1}, "2 / 2"},
                                     // Saved with a longer list than there is now: the first level.
                                     {3, 7, {3, 1, 2}, "1 / 3"},
                                     {3, -2, {3, 1, 2}, "1 / 3"},
                                     // One level alone in the centre.
                                     {1, std::nullopt, {0, 1, 0}, "1 / 1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.levels) + " levels, stored " + (c.stored ? std::to_string(*c.stored) : "none"));
        // Layouts of the case before would otherwise stay in the list: after five levels, a case
        // of two would still find d3 to d5. The settings file and the process state are cleared
        // for the same reason, as they carry the old selection.
        std::filesystem::remove_all(levels_.path());
        std::filesystem::create_directories(levels_.path());
        std::filesystem::remove(settingsFile());
        resetProcess();
        open(c.levels, 0, c.stored);
        EXPECT_EQ(view(), c.shown);
        EXPECT_EQ(text("CurrentLevelNumberMesh"), c.count);
        // The name shown is the bare number, not the "Rows of N" line of the layout.
        EXPECT_EQ(text("CurrentLevelName"), std::to_string(c.shown.centre));
        // A stored number outside the list is put right in the state as well: 7 with three levels
        // becomes 0.
        EXPECT_EQ(CurrentState::SelectedDualLevelNumber, c.shown.centre - 1);
        EXPECT_EQ(CurrentState::SelectedDualLevelFile, "d" + std::to_string(c.shown.centre));
    }
}

TEST_F(LevelSelectTest, SlidesWrapAroundBothEnds) {
    // Stored 3 is the last of four, so the first step to the right already has to wrap.
    open(4, 0, 3);
    ASSERT_EQ(view(), (View{3, 4, 1}));
    game().run("key RightArrow");
    settle();
    EXPECT_EQ(view(), (View{4, 1, 2}));
    EXPECT_EQ(text("CurrentLevelNumberMesh"), "1 / 4");
    game().run("key LeftArrow");
    settle();
    EXPECT_EQ(view(), (View{3, 4, 1}));
    // Three steps to the left go from level 4 over 3 and 2 to 1, and the fourth wraps back to 4.
    game().run("key LeftArrow");
    settle();
    game().run("key LeftArrow");
    settle();
    game().run("key LeftArrow");
    settle();
    EXPECT_EQ(view(), (View{4, 1, 2}));
    game().run("key LeftArrow");
    settle();
    EXPECT_EQ(view(), (View{3, 4, 1}));
    // Containers stand at their places again and one old preview has left each time.
    EXPECT_EQ(countNamed("LeftPlusContainer") + countNamed("RightPlusContainer"), 0);
    // distance2 is the squared distance, so the limit of 1e-10 allows the container to be 1e-5
    // units off its place.
    EXPECT_LT(glm::distance2(object("CentralContainer").transform().position(), carousel().CentralContainerPosition),
              1e-10f);
}

TEST_F(LevelSelectTest, TwoLevelsShowTheOtherOnBothSides) {
    open(2, 0);
    ASSERT_EQ(view(), (View{2, 1, 2}));
    // Level 2 is both the previous and the next one here, so it needs two previews, each in a
    // container of its own.
    EXPECT_NE(game().find("LeftContainer"), game().find("RightContainer"));
    game().run("key RightArrow");
    settle();
    EXPECT_EQ(view(), (View{1, 2, 1}));
    game().run("key RightArrow");
    settle();
    EXPECT_EQ(view(), (View{2, 1, 2}));
}

TEST_F(LevelSelectTest, EveryTriggerStepsOneLevelTheRightWay) {
    struct Case {
        const char* name;
        // A function and not a plain string, because the swipes need the zone's screen point,
        // which can be worked out only once the scene is open.
        std::function<std::string(LevelSelectTest&)> script;
        int centreAfter; // from level 2 of 4
    };
    // Only the sign of dx counts. The finger travels 400 pixels across the zone's centre with 5
    // pixels of drift: for -1 it goes from x + 200 to x - 200. dyStart moves the whole stroke up
    // or down.
    auto swipe = [](LevelSelectTest& t, float dx, float dyStart) {
        const engine::Vec2 p = t.zonePoint();
        const float y = p.y + dyStart;
        return "swipe " + std::to_string(p.x + 200.0f * (dx > 0 ? -1.0f : 1.0f)) + " " + std::to_string(y) + " " +
               std::to_string(p.x + 200.0f * (dx > 0 ? 1.0f : -1.0f)) + " " + std::to_string(y + 5.0f);
    };
    const std::vector<Case> cases = {
        {"tap on the right arrow", [](LevelSelectTest&) { return std::string("tap-object gui_arrow_right"); }, 3},
        {"tap on the left arrow", [](LevelSelectTest&) { return std::string("tap-object gui_arrow_left"); }, 1},
        {"right arrow key", [](LevelSelectTest&) { return std::string("key RightArrow"); }, 3},
        {"left arrow key", [](LevelSelectTest&) { return std::string("key LeftArrow"); }, 1},
        {"swipe to the left over the zone", [&](LevelSelectTest& t) { return swipe(t, -1, 0); }, 3},
        {"swipe to the right over the zone", [&](LevelSelectTest& t) { return swipe(t, +1, 0); }, 1},
        // Begun above the carousel, on nothing that can be picked.
        {"swipe begun outside the zone", [&](LevelSelectTest& t) { return swipe(t, -1, 700); }, 2},
        {"short drag over the zone",
         [](LevelSelectTest& t) {
             // Runs in a direction that would count, but over 90 pixels only, which has to be too
             // short for a step.
             const engine::Vec2 p = t.zonePoint();
             return "swipe " + std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.x - 90) + " " +
                    std::to_string(p.y + 5);
         },
         2},
        {"vertical swipe over the zone",
         [](LevelSelectTest& t) {
             // Long enough at 300 pixels, but with only 10 of them sideways it must not count as a
             // swipe.
             const engine::Vec2 p = t.zonePoint();
             return "swipe " + std::to_string(p.x) + " " + std::to_string(p.y - 150) + " " + std::to_string(p.x + 10) +
                    " " + std::to_string(p.y + 150);
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(settingsFile());
        resetProcess();
        // Stored 1 is level 2 of 4, where a step either way ends on a different level, 1 or 3, and
        // neither wraps.
        open(4, 0, 1);
        ASSERT_EQ(view().centre, 2);
        game().run(c.script(*this));
        // Waits in the cases that expect no step too, so that a slide wrongly begun would have
        // time to show.
        settle();
        EXPECT_EQ(view().centre, c.centreAfter);
        EXPECT_EQ(text("CurrentLevelName"), std::to_string(c.centreAfter));
    }
}

TEST_F(LevelSelectTest, ArrowPlaysItsClipOnTheArrowOfTheSlidesDirection) {
    open(4, 0);
    game().run("tap-object gui_arrow_left\nframes 1");
    // The left arrow brings the previous level, for which the previews move to the right, so the
    // clip belongs on the right arrow and not on the one tapped.
    EXPECT_TRUE(object("gui_arrow_right").getComponent<engine::Animation>()->isPlaying("swipe"));
    EXPECT_FALSE(object("gui_arrow_left").getComponent<engine::Animation>()->isPlaying("swipe"));
}

TEST_F(LevelSelectTest, NoSecondSlideStartsDuringASlideButAHeldKeyKeepsStepping) {
    open(6, 0);
    // Empties the list of sounds played while the screen opened, so that the click found below
    // comes from the taps.
    sounds();
    game().run("key RightArrow\nframes 3\ntap-object gui_arrow_right\ntap-object gui_arrow_right");
    EXPECT_TRUE(carousel().LockControl);
    // The arrow still clicks.
    EXPECT_TRUE(contains(sounds(), "ButtonClickSound"));
    settle();
    EXPECT_EQ(view().centre, 2);

    // Held for a second: a slide takes 0.4 s, and the next one starts right after.
    game().run("key RightArrow 60");
    settle();
    EXPECT_EQ(view().centre, 5);
}

TEST_F(LevelSelectTest, CentreSpinsOnlyWhenIdleInDoubleSidedMode) {
    open(3, 3);
    auto angle = [this] { return object("CentralContainer").transform().localEulerAngles().y; };
    const float a0 = angle();
    game().frames(10);
    // The idle turn is one degree a frame.
    EXPECT_NEAR(angle() - a0, 10.0f, 1e-3f);

    game().run("key RightArrow");
    // Read with the slide already under way; the five frames that follow are well inside its 0.4
    // s, which is 24 frames.
    const float sliding = angle();
    game().frames(5);
    EXPECT_TRUE(carousel().LockControl);
    // The level arriving in the centre does not turn while it moves.
    EXPECT_NEAR(angle(), sliding, 1e-4f);
    settle();

    std::filesystem::remove(settingsFile());
    resetProcess();
    open(3, 3, std::nullopt, true);
    ASSERT_EQ(text("CurrentLevelNumberMesh"), "1 / 3");
    const float s0 = angle();
    game().frames(30);
    EXPECT_NEAR(angle(), s0, 1e-4f);
}

TEST_F(LevelSelectTest, ReduceMotionStopsTheSpinAndQuickensTheSlide) {
    // The preference is set in a first game. open() then starts another on the same data folder,
    // which has to find it there.
    start().runtime().prefs().setInt("ReduceMotion", 1);
    open(3, 3);
    auto angle = [this] { return object("CentralContainer").transform().localEulerAngles().y; };
    const float a0 = angle();
    game().frames(30);
    EXPECT_NEAR(angle(), a0, 1e-4f) << "the preview stands still";
    game().run("key RightArrow");
    // A third of 0.4 s is 8 frames, so ten are enough here, while a slide at full length would
    // still hold the lock.
    game().frames(10);
    EXPECT_FALSE(carousel().LockControl) << "a slide of 0.4 s is over in a third of it";
    EXPECT_EQ(view().centre, 2);
}

TEST_F(LevelSelectTest, SolvedMarkShowsForSolvedLevelsOnly) {
    writeLevels(3, 0);
    start().run("scene mainmenu\nscene newGame");
    ASSERT_TRUE(CurrentState::levels);
    // Index 1 is the second level, the one a single step to the right brings to the centre.
    CurrentState::levels->DualLevels[1].solved = true;
    CurrentState::editor->SaveSettingsToDisk();
    // A later run reads the mark back from the settings file.
    restart().run("scene mainmenu\nscene newGame");
    EXPECT_FALSE(active("gui_checkbox"));
    // 0.45 s is just past the 0.4 s slide: late enough for the name to have changed, early enough
    // to catch the Check clip still playing. A full settle() could miss it.
    game().run("key RightArrow\nwait 0.45");
    ASSERT_EQ(text("CurrentLevelName"), "2");
    EXPECT_TRUE(active("gui_checkbox"));
    EXPECT_TRUE(object("gui_checkbox").getComponent<engine::Animation>()->isPlaying("Check"));
    settle();
    game().run("key RightArrow");
    settle();
    EXPECT_FALSE(active("gui_checkbox"));
    // Coming back to the solved level has to play the clip again, not just show the mark.
    game().run("key LeftArrow\nwait 0.45");
    EXPECT_TRUE(active("gui_checkbox"));
    EXPECT_TRUE(object("gui_checkbox").getComponent<engine::Animation>()->isPlaying("Check"));
}

TEST_F(LevelSelectTest, BestTimeOfTheCentredLevelInItsMode) {
    writeLevels(3, 3);
    start();
    // The records are made through a separate object on the same data folder, before the carousel
    // opens and looks them up.
    GameSettings::GameStats stats(data_.path(), game().runtime().log());
    // 187 s is 3 minutes and 7 seconds, shown as 00:03:07; the 3725 s below are 1 hour, 2 minutes
    // and 5 seconds. The lost game on d3 sets no time, so that level keeps its dash.
    stats.recordWin(false, "d2", 187);
    stats.recordWin(true, "s1", 3725);
    stats.recordLoss(false, "d3");
    game().run("scene mainmenu\nscene newGame");
    const struct {
        const char* step;
        const char* level;
        const char* shown;
    } dual[] = {{"", "1", "Best time: \u2014"},
                {"key RightArrow", "2", "Best time: 00:03:07"},
                {"key RightArrow", "3", "Best time: \u2014"}};
    for (const auto& c : dual) {
        // The first step is empty, so level 1 is checked as the screen opened.
        game().run(c.step);
        settle();
        ASSERT_EQ(text("CurrentLevelName"), c.level);
        EXPECT_EQ(text("bestTimeText"), c.shown) << "level " << c.level;
    }
    // The other mode keeps its own records.
    CurrentState::gui_switcher2 = true;
    // The scene is loaded again after the switch of mode, and the first level of the single-sided
    // list, s1, comes to the centre.
    game().run("scene newGame");
    settle();
    EXPECT_EQ(text("bestTimeText"), "Best time: 01:02:05");
    EXPECT_TRUE(active("bestTimeText"));
}

TEST_F(LevelSelectTest, SelectionIsWrittenForTheCurrentModeOnly) {
    struct Case {
        bool singleMode;
    };
    for (const Case& c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.singleMode ? "single-sided" : "double-sided");
        std::filesystem::remove(settingsFile());
        resetProcess();
        open(4, 4, std::nullopt, c.singleMode);
        // Both modes get marker values after the screen is open. Two steps from level 1 must then
        // write index 2 for the current mode, counted from the preview shown and not from the 3
        // put here, while the other mode keeps its markers.
        CurrentState::SelectedDualLevelNumber = CurrentState::SelectedSingleLevelNumber = 3;
        CurrentState::SelectedDualLevelFile = "other";
        CurrentState::SelectedSingleLevelFile = "other";
        game().run("key RightArrow");
        settle();
        game().run("key RightArrow");
        settle();
        using S = CurrentState;
        const int& mine = c.singleMode ? S::SelectedSingleLevelNumber : S::SelectedDualLevelNumber;
        const std::string& myFile = c.singleMode ? S::SelectedSingleLevelFile : S::SelectedDualLevelFile;
        const int& other = c.singleMode ? S::SelectedDualLevelNumber : S::SelectedSingleLevelNumber;
        const std::string& otherFile = c.singleMode ? S::SelectedDualLevelFile : S::SelectedSingleLevelFile;
        EXPECT_EQ(mine, 2);
        EXPECT_EQ(myFile, std::string(c.singleMode ? "s" : "d") + "3");
        EXPECT_EQ(other, 3);
        EXPECT_EQ(otherFile, "other");
        // Nothing is saved by a slide.
        EXPECT_EQ(std::filesystem::exists(settingsFile()), c.singleMode);
    }
}

TEST_F(LevelSelectTest, OneLevelNeverSlides) {
    open(1, 0);
    game().run("key RightArrow\ntap-object gui_arrow_left");
    settle();
    EXPECT_FALSE(carousel().LockControl);
    // The side containers are there but empty, so they give 0 and not -1: a level alone is not
    // shown as its own neighbour.
    EXPECT_EQ(view(), (View{0, 1, 0}));
    EXPECT_EQ(text("CurrentLevelName"), "1");
}

TEST_F(LevelSelectTest, EmptyListShowsNothingAndPlayDoesNothing) {
    // The two single-sided levels are there to show that the list of the current mode decides, not
    // the whole catalogue.
    open(0, 2);
    EXPECT_EQ(view(), (View{0, 0, 0}));
    EXPECT_EQ(text("CurrentLevelNumberMesh"), "0 / 0");
    EXPECT_TRUE(logged("no double-sided levels"));
    game().run("key RightArrow\ntap-object gui_pushGameButton\nwait 0.5");
    // The play button must neither leave the scene nor hide its content when there is no level to
    // hand over.
    EXPECT_EQ(game().scene().name(), "newGame");
    EXPECT_TRUE(active("content"));
    EXPECT_TRUE(logged("no level to play"));
}

TEST_F(LevelSelectTest, UnreadableSettingsFileLeavesTheFreshCatalogue) {
    writeLevels(3, 0);
    // Written before the start, so the game meets the bad file on its first read.
    writeFile(settingsFile(), "not a settings file");
    start().run("scene mainmenu\nscene newGame");
    EXPECT_TRUE(logged("cannot be decoded"));
    // The same picture as with no settings file at all: the first of three levels, with the last
    // on its left.
    EXPECT_EQ(view(), (View{3, 1, 2}));
    EXPECT_EQ(text("CurrentLevelNumberMesh"), "1 / 3");
}

} // namespace
} // namespace frontend_test
