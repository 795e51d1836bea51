// The board's two per-tap costs on a 144-block layout: the free-pair count over a board
// whose free blocks already carry their markers, and a whole rebuild (clear, build, count,
// and the end-of-frame removal of the old blocks).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "board/currentLevel.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/backend/headless/HeadlessPlatform.h"
#include "scenes/BlockTemplates.h"

namespace {

// 96 + 36 + 12 blocks in three layers, the middle one shifted half a cell.
std::string layout144() {
    // The text is a name line and a layer count, then for each layer its rows, columns and shift
    // on separate lines, followed by one line per row with a 1 for every cell that holds a block.
    std::string text = "Bench\n3\n";
    auto layer = [&](int rows, int columns, int shift) {
        text += std::to_string(rows) + "\n" + std::to_string(columns) + "\n" + std::to_string(shift) + "\n";
        for (int r = 0; r < rows; ++r) text += std::string(static_cast<std::size_t>(columns), '1') + "\n";
    };
    layer(8, 12, 4);
    layer(6, 6, 1);
    layer(3, 4, 4);
    return text;
}

// Holds a temporary level folder, a headless runtime and one built board. The level is made on the
// runtime's scene, so the runtime has to outlive it.
class BoardBench {
public:
    BoardBench() {
        const auto base =
            std::filesystem::temp_directory_path() / ("quintaro-boardbench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(base / "levels");
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk before the runtime starts.
        std::ofstream(base / "levels" / "d1.txt") << layout144();
        engine::RuntimeConfig config;
        config.assetsDir = QUINTARO_ASSETS_DIR;
        config.mounts.push_back({"Levels/", base / "levels"});
        config.dataDir = base / "data";
        runtime = std::make_unique<engine::Runtime>(config, engine::createHeadlessPlatform());
        scenes::registerBlockTemplates(*runtime);
        runtime->scenes().registerScene("board", [](engine::Scene& s) { s.createObject("pyramid"); });
        runtime->loadSceneNow("board");
        level = std::make_unique<levels::currentLevel>(runtime->scene(),
                                                       levels::LevelChoice{"d1", levels::PlayMode::DoubleSided});
        level->readLevelFromAssets();
        level->localSize = 0.7f;
        level->buildLevel();
        // One untimed count here puts the markers on the free blocks, so the timed counts don't
        // include making them.
        level->countFreePair();
        base_ = base;
    }
    ~BoardBench() {
        level.reset();
        runtime.reset();
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(base_, ec);
    }

    std::unique_ptr<engine::Runtime> runtime;
    std::unique_ptr<levels::currentLevel> level;

private:
    std::filesystem::path base_;
};

void BM_CountFreePair144(benchmark::State& state) {
    BoardBench bench;
    // After SkipWithError the loop below runs no iterations, so no time is reported for a board of
    // the wrong size.
    if (bench.level->blocksCount != 144) state.SkipWithError("the layout did not load");
    for (auto _ : state) benchmark::DoNotOptimize(bench.level->countFreePair());
}
BENCHMARK(BM_CountFreePair144);

void BM_Rebuild144(benchmark::State& state) {
    BoardBench bench;
    if (bench.level->blocksCount != 144) state.SkipWithError("the layout did not load");
    engine::Scene& scene = bench.runtime->scene();
    for (auto _ : state) {
        bench.level->clearBlocksOnScene();
        bench.level->buildLevel();
        benchmark::DoNotOptimize(bench.level->countFreePair());
        // No frame runs in this loop, so the old blocks must be flushed by hand, or they would
        // pile up from one iteration to the next.
        scene.flushDestroys();
    }
}
BENCHMARK(BM_Rebuild144);

} // namespace
