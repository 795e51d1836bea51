// Drawing the play scene of the largest layout offscreen at 1080x1920, against an empty
// scene drawn in the same run: median times, their ratio, and draw calls per frame.
//
//   SDL_VIDEODRIVER=offscreen ./bench/render/render_bench

#include <benchmark/benchmark.h>

#include "board/model/LayoutReader.h"
#include "engine/Camera.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "scenes/GameScenes.h"

#include <GLES3/gl3.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

// Blocks in a layout file, as the game reads it; 0 for a file it cannot read.
int blockCount(const std::string& text) {
    const auto board = levels::readLayout(text);
    return board ? board.value().blocksCount : 0;
}

// The shipped double-sided layout with the most blocks; a 144-block pyramid while none ship.
std::pair<std::string, std::string> largestLayout() {
    std::pair<std::string, std::string> best{"built-in 144-block pyramid", ""};
    int most = 0;
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(QUINTARO_ASSETS_DIR) / "Levels", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() < 5 || name[0] != 'd' || entry.path().extension() != ".txt") continue;
        std::ifstream f(entry.path());
        std::stringstream text;
        text << f.rdbuf();
        if (const int n = blockCount(text.str()); n > most) {
            most = n;
            best = {name, text.str()};
        }
    }
    if (!best.second.empty()) return best;
    std::string text = "Bench\n4\n";
    auto layer = [&](int rows, int columns, int shift) {
        text += std::to_string(rows) + "\n" + std::to_string(columns) + "\n" + std::to_string(shift) + "\n";
        for (int r = 0; r < rows; ++r) text += std::string(static_cast<std::size_t>(columns), '1') + "\n";
    };
    layer(8, 10, 4);
    layer(6, 7, 1);
    layer(4, 4, 4);
    layer(2, 3, 1);
    best.second = text;
    return best;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void BM_PlaySceneAgainstEmpty(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const auto base = std::filesystem::temp_directory_path() / ("quintaro-renderbench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(base / "levels");
    const auto [layoutName, layout] = largestLayout();
    std::ofstream(base / "levels" / "d1.txt") << layout;

    engine::SdlPlatformOptions options;
    options.windowSize = {1080, 1920};
    options.assetsDir = QUINTARO_ASSETS_DIR;
    options.hiddenWindow = true;
    options.vsync = false;
    options.sound = false;
    auto opened = engine::createSdlPlatform(options);
    if (!opened) {
        state.SkipWithError(("no OpenGL ES 3 context: " + opened.error().message).c_str());
        for (auto _ : state) {
        }
        return;
    }
    std::unique_ptr<engine::Platform> created = std::move(opened).value();
    auto* platform = static_cast<engine::SdlPlatform*>(created.get());
    engine::RuntimeConfig config;
    config.assetsDir = QUINTARO_ASSETS_DIR;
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
        platform->render(runtime.scene(), runtime.overlayIfAny());
        glFinish();
        const auto t1 = Clock::now();
        drawCalls = platform->lastFrameStats().drawCalls;
        blocks = platform->lastFrameStats().tiles;
        platform->render(empty, nullptr);
        glFinish();
        const auto t2 = Clock::now();
        play.push_back(std::chrono::duration<double>(t1 - t0).count());
        none.push_back(std::chrono::duration<double>(t2 - t1).count());
        state.SetIterationTime(play.back());
    }
    const double playMs = median(play) * 1e3, emptyMs = median(none) * 1e3;
    state.counters["play_median_ms"] = playMs;
    state.counters["empty_median_ms"] = emptyMs;
    state.counters["ratio"] = emptyMs > 0.0 ? playMs / emptyMs : 0.0;
    state.counters["draw_calls"] = drawCalls;
    state.counters["blocks"] = blocks;
    state.counters["msaa_samples"] = platform->samples();
    state.SetLabel(layoutName);
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
}
BENCHMARK(BM_PlaySceneAgainstEmpty)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

} // namespace
