/*
 * Steps engine::Runtime frame by frame on headless platform parts and checks what a scene goes
 * through: its components start before it is drawn, stand still while the window is suspended, and
 * hear of a close. The first test watches from inside the graphics part, which the runtime calls
 * to draw; the others read counters kept by a probe component. Platform parts are handed over to
 * the runtime, so the tests hold plain references or pointers to the ones they look at. The stop
 * signal belongs to the whole process and is cleared after each lifecycle test.
 */
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/StopSignal.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

namespace {

using testing_support::TempDir;

// Notes, at every draw, the scene drawn and whether any of its components had not yet
// started: a frame of a scene before its set-up.
class DrawRecorder : public engine::HeadlessGraphics {
public:
    struct Draw {
        std::string scene;
        bool allStarted = true;
    };
    // One component that has not started is enough to mark the draw, while a scene without
    // components counts as started.
    void render(engine::Scene& scene, engine::Scene*) override {
        Draw draw{scene.name()};
        for (const auto& object : scene.objects())
            for (const auto& component : object->components())
                if (!component->started()) draw.allStarted = false;
        draws.push_back(draw);
    }
    std::vector<Draw> draws;
};

// Loads "next" from its first update, as a button would.
struct Leaver : engine::Component {
    void update() override { scenes().load("next"); }
};
// Has no behaviour of its own; it gives "next" a component whose started() can be checked.
struct Waiting : engine::Component {};

TEST(Runtime, NoSceneIsDrawnBeforeItsComponentsHaveStarted) {
    TempDir dir;
    engine::RuntimeConfig config;
    config.assetsDir = QUINTARO_ASSETS_DIR;
    config.dataDir = dir.path();
    auto graphics = std::make_unique<DrawRecorder>();
    // Taken before the pointer is moved away. The recorder then lives inside the runtime, so the
    // reference is good as long as the runtime is.
    DrawRecorder& recorder = *graphics;
    engine::Runtime runtime(config, std::make_unique<engine::Platform>(std::make_unique<engine::HeadlessWindow>(),
                                                                       std::move(graphics),
                                                                       std::make_unique<engine::HeadlessAudio>(),
                                                                       std::make_unique<engine::HeadlessServices>()));
    runtime.scenes().registerScene("first", [](engine::Scene& s) { s.createObject("leaver").addComponent<Leaver>(); });
    runtime.scenes().registerScene("next", [](engine::Scene& s) { s.createObject("setup").addComponent<Waiting>(); });
    ASSERT_TRUE(runtime.loadSceneNow("first"));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(runtime.frame());

    // Without a draw the loop below would pass without checking anything, and back() on an empty
    // vector is undefined.
    ASSERT_FALSE(recorder.draws.empty());
    EXPECT_EQ(recorder.draws.back().scene, "next");
    for (std::size_t i = 0; i < recorder.draws.size(); ++i)
        EXPECT_TRUE(recorder.draws[i].allStarted) << "draw " << i << " of \"" << recorder.draws[i].scene << "\"";
}

// Counts its updates and the app's pauses and closes, and runs a routine that waits 0.5 s.
struct Lifecycle : engine::Component {
    int updates = 0;
    std::vector<bool> pauses;
    int quits = 0;
    bool waited = false;
    void start() override { startRoutine(waitHalfSecond()); }
    void update() override { ++updates; }
    void onApplicationPause(bool paused) override { pauses.push_back(paused); }
    void onApplicationQuit() override { ++quits; }
    engine::Routine waitHalfSecond() {
        co_await engine::wait(0.5);
        waited = true;
    }
};

class RuntimeLifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RuntimeConfig config;
        config.assetsDir = QUINTARO_ASSETS_DIR;
        config.dataDir = dir.path();
        runtime = std::make_unique<engine::Runtime>(config, engine::createHeadlessPlatform({1080, 1920}, &platform));
        // The scene owns the component; probe only points into it and is set when loadSceneNow
        // below builds the scene.
        runtime->scenes().registerScene(
            "s", [this](engine::Scene& s) { probe = &s.createObject("probe").addComponent<Lifecycle>(); });
        ASSERT_TRUE(runtime->loadSceneNow("s"));
        // One frame is run here, so the tests begin in a scene already in play and compare with
        // values read first, not with zero.
        ASSERT_TRUE(runtime->frame());
    }
    // A stop signal left standing would end the first frame of the next test's runtime.
    void TearDown() override { engine::clearStopSignal(); }

    TempDir dir;
    engine::HeadlessParts platform;
    std::unique_ptr<engine::Runtime> runtime;
    Lifecycle* probe = nullptr;
};

TEST_F(RuntimeLifecycle, NothingAdvancesWhileSuspendedAndPlayGoesOnAfterwards) {
    const double before = runtime->time().timeExact();
    const int updates = probe->updates;
    platform.window->setSuspended(true);
    // 120 frames are two seconds at 60 a second, four times the routine's wait, so a wait that
    // counted suspended frames would be over.
    for (int i = 0; i < 120; ++i) ASSERT_TRUE(runtime->frame()) << "a suspended app is still running";
    EXPECT_EQ(runtime->time().timeExact(), before);
    EXPECT_EQ(probe->updates, updates);
    EXPECT_FALSE(probe->waited) << "a routine's wait counts game time only";
    EXPECT_TRUE(platform.audio->soundsPaused());
    // A single entry after 120 suspended frames: the scene is told of the change, not of each
    // frame.
    EXPECT_EQ(probe->pauses, std::vector<bool>{true});

    platform.window->setSuspended(false);
    // At 1/60 s a frame, 31 frames make about 0.517 s, just past the routine's 0.5 s; 30 would sit
    // right on the edge.
    for (int i = 0; i < 31; ++i) ASSERT_TRUE(runtime->frame());
    EXPECT_NEAR(runtime->time().timeExact() - before, 31.0 / 60.0, 1e-9);
    EXPECT_EQ(probe->updates, updates + 31);
    EXPECT_TRUE(probe->waited);
    EXPECT_FALSE(platform.audio->soundsPaused());
    EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false}));
}

TEST_F(RuntimeLifecycle, StopSignalEndsTheRunAndTheSceneHearsItOnce) {
    // The handlers have to be in place before the raise, since the default action of SIGTERM ends
    // the whole test process.
    engine::installStopSignalHandlers();
    std::raise(SIGTERM);
    EXPECT_FALSE(runtime->frame());
    // The second call shows that a stopped runtime stays stopped and does not tell the scene
    // again.
    EXPECT_FALSE(runtime->frame());
    EXPECT_EQ(probe->quits, 1);
    EXPECT_FALSE(runtime->running());
}

TEST_F(RuntimeLifecycle, QuittingTellsTheSceneButTheEndOfARunDoesNot) {
    runtime->frame();
    EXPECT_EQ(probe->quits, 0) << "an ordinary frame is no close";
    runtime->app().quit();
    EXPECT_FALSE(runtime->frame());
    EXPECT_EQ(probe->quits, 1);
}

} // namespace
