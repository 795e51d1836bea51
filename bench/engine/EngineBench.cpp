// One headless frame of a scene with 300 objects each carrying a component, and one
// raycast against 300 box colliders.

#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/backend/headless/HeadlessPlatform.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

struct Spinner : engine::Component {
    void update() override {
        auto& t = transform();
        // Turns the object one degree about y from its current angle, so its transform changes in
        // every update.
        t.setLocalEulerAngles({0, t.localEulerAngles().y + 1.0f, 0});
    }
};

// Both benchmarks start from this scene: a camera at height 20 turned 90 degrees about x, and 300
// blocks that are children of one board object.
std::unique_ptr<engine::Runtime> makeRuntime() {
    engine::RuntimeConfig config;
    config.assetsDir = QUINTARO_ASSETS_DIR;
    config.dataDir = std::filesystem::temp_directory_path() / ("quintaro-bench-" + std::to_string(::getpid()));
    auto rt = std::make_unique<engine::Runtime>(config, engine::createHeadlessPlatform());
    rt->scenes().registerScene("bench", [](engine::Scene& s) {
        auto& cam = s.createObject("Main Camera");
        cam.transform().setPosition({0, 20, 0});
        cam.transform().setEulerAngles({90, 0, 0});
        cam.addComponent<engine::Camera>();
        auto& board = s.createObject("pyramid");
        for (int i = 0; i < 300; ++i) {
            auto& o = s.createObject("block" + std::to_string(i), &board.transform());
            // The index splits into 20 columns, 5 rows and 3 layers of 100. Block 137 gets column
            // 17, row 1 and layer 1, so x is 17 * 0.67 - 6.7 = 4.69, y is 0.307 and z is 0.938.
            o.transform().setLocalPosition({(i % 20) * 0.67f - 6.7f, (i / 100) * 0.307f, ((i / 20) % 5) * 0.938f});
            // Each side is 0.001 shorter than the grid step, so neighbouring boxes don't touch.
            o.addComponent<engine::BoxCollider>(engine::Vec3(0.669f, 0.306f, 0.937f));
            o.addComponent<Spinner>();
        }
    });
    rt->loadSceneNow("bench");
    // The first frame after loading is run here, outside the timed loops.
    rt->frame();
    return rt;
}

void BM_HeadlessFrame300(benchmark::State& state) {
    auto rt = makeRuntime();
    for (auto _ : state) rt->frame();
}
BENCHMARK(BM_HeadlessFrame300)->Unit(benchmark::kMicrosecond);

void BM_Raycast300(benchmark::State& state) {
    auto rt = makeRuntime();
    engine::Camera* camera = rt->scene().mainCamera();
    // The ray is built once and no frame runs in the loop, so only the cast is timed, against
    // blocks that stand still.
    const engine::Ray ray = camera->screenPointToRay({540, 960});
    for (auto _ : state) benchmark::DoNotOptimize(rt->scene().raycast(ray));
}
BENCHMARK(BM_Raycast300)->Unit(benchmark::kMicrosecond);

} // namespace
