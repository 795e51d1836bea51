// A real window drawn on demand: its main loop, driven on a clock of the test's own (the
// loop's sleeps move the clock, so nothing here waits for real time), presents a picture
// only when something on screen changed, and sleeps until the next thing that can change it.

#include "SdlFixture.h"

#include "engine/Animation.h"
#include "engine/Camera.h"
#include "engine/ScriptDriver.h"
#include "engine/UI.h"
#include "scenes/GameScenes.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

using namespace engine;

// A label that answers a tap or the back key by changing its text.
struct Answer : Component {
    int answers = 0;
    void update() override {
        if (input().pointerDown() || input().keyDown(Key::Escape))
            gameObject().getComponent<UIText>()->text = "answer " + std::to_string(++answers);
    }
};

// Waits 0.3 s of game time from its start, then writes on its label and notes when.
struct Sleeper : Component {
    double startedAt = -1.0, wokeAt = -1.0;
    std::uint64_t startFrame = 0, wakeFrame = 0;
    void start() override { startRoutine(sleep()); }
    Routine sleep() {
        startedAt = runtime().platform().window().realTime();
        startFrame = time().frameCount();
        co_await wait(0.3);
        wokeAt = runtime().platform().window().realTime();
        wakeFrame = time().frameCount();
        gameObject().getComponent<UIText>()->text = "awake";
    }
};

void still(Scene& s) {
    GameObject& camera = s.createObject("Main Camera");
    camera.addComponent<Camera>().backgroundColor = Color(0.1f, 0.2f, 0.3f, 1.0f);
    GameObject& canvas = s.createObject("canvas");
    canvas.addComponent<Canvas>();
    GameObject& label = s.createObject("label", &canvas.transform());
    auto& rect = label.addComponent<UIRect>();
    rect.sizeDelta = {900.0f, 200.0f};
    label.addComponent<UIText>().text = "waiting";
}

class OnDemandDrawTest : public sdl_testing::SdlRenderFixture {
protected:
    std::function<double()> clock() override {
        return [this] { return now_; };
    }

    void SetUp() override {
        SdlRenderFixture::SetUp();
        if (IsSkipped()) return;
        runtime().setFixedStep(0.0);
    }

    // Loop passes for `seconds` of the clock without input, sleeping as long as each pass
    // asks; the pictures presented meanwhile. `drawn` sees each pass that presented one.
    std::uint64_t rest(double seconds, const std::function<void()>& drawn = {}) {
        const std::uint64_t before = graphics().presentedFrames();
        const double until = now_ + seconds;
        for (int pass = 0; now_ < until; ++pass) {
            if (pass > 100000) {
                ADD_FAILURE() << "the loop never sleeps";
                break;
            }
            const std::uint64_t presented = graphics().presentedFrames();
            const Runtime::LoopPass p = runtime().loopPass();
            if (drawn && graphics().presentedFrames() != presented) drawn();
            if (!p.running) {
                ADD_FAILURE() << "the window closed";
                break;
            }
            now_ = std::min(until, now_ + p.waitSeconds);
        }
        return graphics().presentedFrames() - before;
    }
    // One pass at this moment of the clock: the pictures it presented.
    std::uint64_t passNow() {
        const std::uint64_t before = graphics().presentedFrames();
        EXPECT_TRUE(runtime().loopPass().running);
        return graphics().presentedFrames() - before;
    }
    void load(const std::function<void(Scene&)>& build) {
        runtime().scenes().registerScene("fixture", build);
        ASSERT_TRUE(runtime().loadSceneNow("fixture"));
    }

    double now_ = 100.0;
};

void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

void pushTap() {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = 100;
    e.button.y = 100;
    push(e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    push(e);
}

void pushKey() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    e.key.keysym.sym = SDLK_ESCAPE;
    push(e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    push(e);
}

void pushWindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    push(e);
}

struct WakeCase {
    const char* name;
    void (*stimulus)();
};

void PrintTo(const WakeCase& c, std::ostream* os) { *os << c.name; }

class WakeTest : public OnDemandDrawTest, public ::testing::WithParamInterface<WakeCase> {};

TEST_P(WakeTest, RestingWindowDrawsNothingUntilSomethingComes) {
    load([](Scene& s) {
        still(s);
        s.find("label")->addComponent<Answer>();
    });
    EXPECT_GE(rest(0.5), 1u) << "the scene's first picture";
    EXPECT_EQ(rest(1.0), 0u) << "a second of rest draws nothing";
    GetParam().stimulus();
    EXPECT_EQ(passNow(), 1u) << "the next pass draws at once";
    EXPECT_LE(rest(1.0), 2u) << "then the window rests again";
    EXPECT_EQ(rest(1.0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Input, WakeTest,
                         ::testing::Values(WakeCase{"tap", pushTap}, WakeCase{"key", pushKey},
                                           WakeCase{"resize", [] { pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED); }},
                                           WakeCase{"expose", [] { pushWindowEvent(SDL_WINDOWEVENT_EXPOSED); }},
                                           WakeCase{"moved", [] { pushWindowEvent(SDL_WINDOWEVENT_MOVED); }}),
                         [](const auto& info) { return std::string(info.param.name); });

// What changes the picture without touching the scene: the window's density (a move to
// another display, or a test's own) and a look registered with the renderer.
TEST_F(OnDemandDrawTest, ANewDensityOrLookAtRestIsDrawnAtOnceAndOnlyOnce) {
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"density", [this] { graphics().setDensity(420.0f); }},
        {"window density", [this] { window().setDensity(96.0f); }},
        {"look", [this] { graphics().registerShape(scenes::blockShape()); }},
    };
    load(still);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rest(1.0);
        ASSERT_EQ(rest(1.0), 0u) << "at rest";
        c.change();
        EXPECT_EQ(passNow(), 1u) << "the next pass draws at once";
        EXPECT_EQ(rest(1.0), 0u) << "and the window rests again";
    }
}

TEST_F(OnDemandDrawTest, TheAnswerToATapIsOnScreenAtOnce) {
    load([](Scene& s) {
        still(s);
        s.find("label")->addComponent<Answer>();
    });
    rest(1.0);
    ASSERT_TRUE(graphics().readLastFrame(pixels_, size_));
    const std::vector<unsigned char> waiting = pixels_;
    pushTap();
    passNow();
    ASSERT_TRUE(graphics().readLastFrame(pixels_, size_));
    EXPECT_EQ(runtime().scene().find("label")->getComponent<UIText>()->text, "answer 1");
    EXPECT_NE(pixels_, waiting) << "the new text is in the picture presented";
}

TEST_F(OnDemandDrawTest, RoutineWaitingAThirdOfASecondWakesOnTime) {
    load([](Scene& s) {
        still(s);
        s.find("label")->addComponent<Sleeper>();
    });
    rest(0.6);
    const auto* sleeper = runtime().scene().find("label")->getComponent<Sleeper>();
    ASSERT_GE(sleeper->wokeAt, 0.0) << "the routine never woke";
    const double slept = sleeper->wokeAt - sleeper->startedAt;
    EXPECT_GE(slept, 0.3);
    EXPECT_LE(slept, 0.3 + window().framePeriod() + 0.005) << "woke late";
    // The loop slept through the wait instead of running frames at the display's pace.
    EXPECT_LE(sleeper->wakeFrame - sleeper->startFrame, 4u);
    EXPECT_EQ(runtime().scene().find("label")->getComponent<UIText>()->text, "awake");
}

TEST_F(OnDemandDrawTest, RestingWindowWakesForEachFrameOfAClip) {
    load([](Scene& s) {
        still(s);
        AnimationClip slide;
        slide.name = "slide";
        slide.tracks.push_back({"", AnimatedProperty::LocalPosition, {{0.0f, Vec3(0.0f)}, {0.5f, Vec3(1.0f)}}});
        s.find("label")->addComponent<Animation>().addClip(std::move(slide));
    });
    rest(1.0);
    runtime().scene().find("label")->getComponent<Animation>()->play("slide");
    const std::uint64_t drawn = rest(1.0);
    // Half a second of movement at the display's pace, then rest.
    const auto expected = static_cast<std::uint64_t>(0.5 / window().framePeriod());
    EXPECT_GE(drawn, expected - 2);
    EXPECT_LE(drawn, expected + 3);
    EXPECT_EQ(rest(1.0), 0u);
}

// The play scene at rest draws once a second, when its timer's label turns.
class RestingPlaySceneTest : public OnDemandDrawTest {
protected:
    std::filesystem::path levelsDir() override { return ownLevels("Rest\n1\n2\n4\n1\n1111\n1111\n"); }
    void SetUp() override {
        OnDemandDrawTest::SetUp();
        if (IsSkipped()) return;
        scenes::registerGameScenes(runtime());
    }
    // The play scene with its gesture hint put away, played on a fixed step and then left
    // to rest on real time until nothing but the timer moves.
    void reachRest() {
        std::ostringstream out;
        ScriptDriver driver(runtime(), out);
        runtime().setFixedStep(1.0 / 60.0);
        ASSERT_TRUE(driver.run("scene dualSideGame\nwait 1\ntap-object Gestures\nwait 1\n"));
        runtime().setFixedStep(0.0);
        rest(1.5);
    }
};

TEST_F(RestingPlaySceneTest, DrawsOnlyWhenTheTimerTurns) {
    ASSERT_NO_FATAL_FAILURE(reachRest());
    const auto* timer = runtime().scene().find("time");
    ASSERT_NE(timer, nullptr);
    const auto* label = timer->getComponent<TextMesh>();
    ASSERT_NE(label, nullptr);
    std::vector<std::string> shown;
    const std::uint64_t drawn = rest(3.0, [&] {
        shown.push_back(label->text);
        // Woken for the turn itself, not found out later.
        const double since = runtime().time().timeSinceLevelLoad();
        EXPECT_LT(since - std::floor(since), 0.03) << "drawn " << since << " s into the level";
    });
    EXPECT_EQ(drawn, 3u) << "one picture for each second the timer turns";
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_TRUE(shown[0] != shown[1] && shown[1] != shown[2]) << shown[0] << ", " << shown[1] << ", " << shown[2];
}

TEST_F(RestingPlaySceneTest, ATimerTurnRedrawsOnlyTheTimerAndLooksAsAWholeFrame) {
    ASSERT_NO_FATAL_FAILURE(reachRest());
    std::vector<unsigned char> turned;
    long long area = -1;
    rest(1.0, [&] {
        ASSERT_TRUE(graphics().readLastFrame(turned, size_));
        area = graphics().lastFrameStats().drawnArea;
    });
    ASSERT_FALSE(turned.empty()) << "the timer did not turn";
    EXPECT_GT(area, 0);
    EXPECT_LT(area, static_cast<long long>(size_.x) * size_.y / 10) << "the whole picture was drawn for a label";
    // The same state drawn whole, as a window shown again draws it.
    pushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    ASSERT_EQ(passNow(), 1u);
    EXPECT_EQ(graphics().lastFrameStats().drawnArea, static_cast<long long>(size_.x) * size_.y);
    ASSERT_TRUE(graphics().readLastFrame(pixels_, size_));
    ASSERT_EQ(pixels_.size(), turned.size());
    int worst = 0;
    for (std::size_t i = 0; i < turned.size(); ++i) worst = std::max(worst, std::abs(pixels_[i] - turned[i]));
    EXPECT_LE(worst, 2) << "a label redrawn alone leaves a picture other than the whole frame";
}

// The swipe hint sweeps over the board until the first touch: only the hand moves, so only
// where it was and is gets drawn, over the board kept from an earlier frame.
TEST_F(RestingPlaySceneTest, SweepingHandRedrawsOnlyItsPlacesAndLooksAsAWholeFrame) {
    std::ostringstream out;
    ScriptDriver driver(runtime(), out);
    runtime().setFixedStep(1.0 / 60.0);
    ASSERT_TRUE(driver.run("scene dualSideGame\nwait 1\n"));
    runtime().setFixedStep(0.0);
    ASSERT_TRUE(runtime().scene().find("gestureHand")->activeInHierarchy());
    rest(1.0); // the buttons slide in meanwhile
    const glm::ivec2 drawable = window().screenSize();
    const long long screen = static_cast<long long>(drawable.x) * drawable.y;
    int small = 0, whole = 0;
    const std::uint64_t drawn = rest(1.0, [&] {
        const long long area = graphics().lastFrameStats().drawnArea;
        (area < screen / 3 ? small : whole) += 1;
    });
    EXPECT_GT(drawn, 20u) << "the hand sweeps at the display's pace";
    // The timer's turn keeps the board below the counters, the hand's next move keeps it
    // below the hand again: two whole pictures a second.
    EXPECT_LE(whole, 4) << "the board is drawn whole only to keep it";
    EXPECT_GE(small, static_cast<int>(drawn) - 4);
    std::vector<unsigned char> swept;
    ASSERT_TRUE(graphics().readLastFrame(swept, size_));
    // The same moment drawn whole (the loop would move the hand on first).
    graphics().render(runtime().scene(), runtime().overlayIfAny());
    EXPECT_EQ(graphics().lastFrameStats().drawnArea, screen);
    ASSERT_TRUE(graphics().readLastFrame(pixels_, size_));
    ASSERT_EQ(pixels_.size(), swept.size());
    int worst = 0;
    for (std::size_t i = 0; i < swept.size(); ++i) worst = std::max(worst, std::abs(pixels_[i] - swept[i]));
    EXPECT_LE(worst, 2) << "the hand drawn over the kept board leaves a picture other than the whole frame";
}

TEST_F(RestingPlaySceneTest, RestingMainMenuDrawsNothing) {
    ASSERT_TRUE(runtime().loadSceneNow("mainmenu"));
    rest(3.0);
    EXPECT_EQ(rest(1.0), 0u);
}

} // namespace
