// Drawing the play scene of the largest layout offscreen at 1080x1920, against an empty
// scene drawn in the same run: median times, their ratio, and draw calls per frame.
//
//   SDL_VIDEODRIVER=offscreen ./bench/render/render_bench

#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "ChildProcess.h"
#include "engine/Camera.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/backend/sdl/SdlGraphics.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "scenes/GameScenes.h"

#include <GLES3/gl3.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Each iteration times the play scene and then the empty scene through the same graphics object,
// so both medians come from alternating frames under the same conditions.
void BM_PlaySceneAgainstEmpty(benchmark::State& state) {
    // The final 0 keeps a driver already set in the environment; the variable must be set before
    // the platform is created below.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const bench::ScratchDir scratch("renderbench");
    const std::filesystem::path& base = scratch.path();
    const std::string layoutName = bench::writeLargestLayout(base / "levels").first;

    engine::SdlPlatformOptions options;
    options.windowSize = {1080, 1920};
    options.assetsDir = QUINTARO_ASSETS_DIR;
    options.hiddenWindow = true;
    options.vsync = false;
    options.sound = false;
    engine::SdlParts parts;
    auto opened = engine::createSdlPlatform(options, &parts);
    if (!opened) {
        state.SkipWithError(("no OpenGL ES 3 context: " + opened.error().message).c_str());
        // Once the run is marked as skipped, this loop makes no iterations.
        for (auto _ : state) {
        }
        return;
    }
    std::unique_ptr<engine::Platform> created = std::move(opened).value();
    // A plain pointer into the platform: moving the unique_ptr into the runtime leaves the object
    // where it is, but the pointer must not be used after the platform is gone.
    engine::SdlGraphics* graphics = parts.graphics;
    engine::RuntimeConfig config;
    config.assetsDir = QUINTARO_ASSETS_DIR;
    // Mounts the folder the largest layout was just written to.
    config.mounts.push_back({"Levels/", base / "levels"});
    config.dataDir = base / "data";
    config.language = "English";
    config.seed = 1;
    engine::Runtime runtime(config, std::move(created));
    scenes::registerGameScenes(runtime);
    runtime.loadSceneNow("dualSideGame");
    // Let the entry animations settle, then leave the board as a player sees it.
    for (int i = 0; i < 90; ++i) runtime.frame();

    engine::Scene empty(runtime, "empty");
    empty.createObject("Main Camera").addComponent<engine::Camera>();

    using Clock = std::chrono::steady_clock;
    std::vector<double> play, none;
    int drawCalls = 0, blocks = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        graphics->render(runtime.scene(), runtime.overlayIfAny());
        // GL calls may only queue work; waiting here charges the play scene's drawing to its own
        // interval instead of the empty scene's.
        glFinish();
        const auto t1 = Clock::now();
        // Read before the empty scene is rendered, since the figures are those of the last frame.
        drawCalls = graphics->lastFrameStats().drawCalls;
        blocks = graphics->lastFrameStats().tiles;
        graphics->render(empty, nullptr);
        glFinish();
        const auto t2 = Clock::now();
        play.push_back(std::chrono::duration<double>(t1 - t0).count());
        none.push_back(std::chrono::duration<double>(t2 - t1).count());
        // Only the play scene's seconds become the reported time; the empty scene's appear in the
        // counters.
        state.SetIterationTime(play.back());
    }
    const double playMs = bench::median(play) * 1e3, emptyMs = bench::median(none) * 1e3;
    state.counters["play_median_ms"] = playMs;
    state.counters["empty_median_ms"] = emptyMs;
    // Medians of 6 ms and 1.5 ms give 4; an empty median of zero gives 0 instead of a division by
    // zero.
    state.counters["ratio"] = emptyMs > 0.0 ? playMs / emptyMs : 0.0;
    state.counters["draw_calls"] = drawCalls;
    state.counters["blocks"] = blocks;
    state.counters["msaa_samples"] = graphics->samples();
    state.SetLabel(layoutName);
}
// Manual time makes the benchmark use the value set in each iteration, and the fixed count gives
// 60 samples per median.
BENCHMARK(BM_PlaySceneAgainstEmpty)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

} // namespace
