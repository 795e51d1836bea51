/*
 * Drives app::runGame in this process through a table of option sets and checks its exit code,
 * frames run, error text, time step and use of the device's main loop. Window cases build a
 * platform from the headless classes below, with a window that reports itself as real and closes
 * itself; the other cases take the stock headless platform. The runtime owns the platform, while
 * the test keeps raw pointers to the window and services to wire them up and read them afterwards.
 */
#include "app/GameRun.h"

#include "support/TestRuntime.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>

namespace {

using testing_support::TempDir;

// A window the player closes after a number of frames. Its clock moves only while the main
// loop sleeps.
class ClosingWindow : public engine::HeadlessWindow {
public:
    explicit ClosingWindow(std::uint64_t closeAfter) : closeAfter_(closeAfter) {}
    bool headless() const override { return false; }
    // Stays open while `time` is unset; after that the frame count decides, so with 20 frames 0 to
    // 19 go on and 20 closes.
    bool pumpEvents(engine::Input&) override { return !time || time->frameCount() < closeAfter_; }
    double realTime() const override { return clock_; }
    // Adds the requested wait to the clock instead of sleeping, so a run paced in real time costs
    // the test no waiting.
    void waitEvents(double seconds) override { clock_ += seconds; }

    const engine::Time* time = nullptr;

private:
    std::uint64_t closeAfter_;
    double clock_ = 0.0;
};

// Its screenshots always succeed.
struct ShootingGraphics : engine::HeadlessGraphics {
    bool saveScreenshot(const std::filesystem::path&) override { return true; }
};

// The device's main loop, counted: the runtime's own loop, as the desktop's.
struct CountingServices : engine::HeadlessServices {
    void runMainLoop(engine::Runtime& runtime) override {
        ++loops;
        // The qualified call skips virtual dispatch, which would land in this override again
        // without end.
        engine::DeviceServices::runMainLoop(runtime);
    }
    int loops = 0;
};

struct RunCase {
    const char* name;
    bool window;
    std::optional<std::string> script;
    std::optional<int> frames;
    bool screenshot;
    int exitCode;
    std::uint64_t framesRun; // the window closes at frame 20
    // Compared with the whole error output, so "" means nothing may be written.
    const char* err;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of RunCase.
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class GameRunTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(GameRunTest, RunsWhatTheOptionsAsk) {
    const RunCase& c = GetParam();
    TempDir dir;
    engine::RuntimeConfig config;
    config.assetsDir = QUINTARO_ASSETS_DIR;
    config.dataDir = dir.path();
    std::unique_ptr<engine::Platform> platform;
    ClosingWindow* window = nullptr;
    CountingServices* services = nullptr;
    if (c.window) {
        auto closing = std::make_unique<ClosingWindow>(20);
        auto counting = std::make_unique<CountingServices>();
        // Taken before the moves below empty the owners; the objects stay where they are and live
        // as long as the runtime.
        window = closing.get();
        services = counting.get();
        platform = std::make_unique<engine::Platform>(std::move(closing), std::make_unique<ShootingGraphics>(),
                                                      std::make_unique<engine::HeadlessAudio>(), std::move(counting));
    } else {
        platform = engine::createHeadlessPlatform();
    }
    engine::Runtime runtime(config, std::move(platform));
    // The window is built before the runtime whose frames it counts, so the link can only be made
    // here.
    if (window) window->time = &runtime.time();
    runtime.scenes().registerScene(
        "start", [](engine::Scene&) {}, 0);
    ASSERT_TRUE(runtime.loadSceneNow("start"));

    app::CommandLine options;
    options.headless = !c.window;
    options.frames = c.frames;
    if (c.screenshot) options.screenshot = dir.path() / "shot.png";
    std::ostringstream out, err;
    EXPECT_EQ(app::runGame(runtime, options, c.script, out, err), c.exitCode);
    EXPECT_EQ(runtime.time().frameCount(), c.framesRun);
    EXPECT_EQ(err.str(), c.err);
    const bool playedOn = c.window && !c.frames && !c.screenshot && c.exitCode == 0;
    EXPECT_EQ(runtime.config().fixedStep, playedOn ? 0.0 : 1.0 / 60.0) << "a game played on runs in real time";
    if (services) {
        EXPECT_EQ(services->loops, playedOn ? 1 : 0) << "a game played on runs in the device's main loop";
    }
}

// Frames add to the script's: 3 scripted and 2 asked give 5, or 3 and 4 give 7 headless. The bad
// second line gives 0, so the valid first line must not run either.
INSTANTIATE_TEST_SUITE_P(
    Options, GameRunTest,
    ::testing::Values(RunCase{"WindowPlaysOnAfterItsScript", true, "frames 3", std::nullopt, false, 0, 20, ""},
                      RunCase{"WindowWithoutScriptIsTheGame", true, std::nullopt, std::nullopt, false, 0, 20, ""},
                      RunCase{"FramesEndAWindowedRun", true, "frames 3", 2, false, 0, 5, ""},
                      RunCase{"ScreenshotEndsAWindowedRun", true, "frames 3", std::nullopt, true, 0, 3, ""},
                      RunCase{"HeadlessEndsWithItsScript", false, "frames 3", std::nullopt, false, 0, 3, ""},
                      RunCase{"HeadlessFramesFollowTheScript", false, "frames 3", 4, false, 0, 7, ""},
                      RunCase{"BadLineRunsNothing", true, "frames 3\nfly", std::nullopt, false, 2, 0,
                              "quintaro: script line 2: unknown command \"fly\"\n"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
