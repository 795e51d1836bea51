// The play scene headless on the largest shipped layout: one frame of its logic (every
// component, routine and clip of the scene), the same while the board turns, and a whole
// tap-to-recount: finger down and up on two matching free blocks, the removal, the
// recount in the frame of the second tap and the judgement in the next.

#include <benchmark/benchmark.h>

#include "board/MahjongLevels.h"
#include "board/model/LayoutReader.h"
#include "engine/Animation.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/backend/headless/HeadlessPlatform.h"
#include "gameplay/levelBuild.h"
#include "scenes/GameScenes.h"
#include "services/CurrentState.h"
#include "services/StaticSettingsForMap.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace {

using GameSettings::CurrentState;

struct Layout {
    std::string name;
    std::string text;
    int blocks = 0;
};

// The shipped double-sided layout with the most blocks; a 190-block pyramid while none ship.
Layout largestLayout() {
    Layout best;
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(QUINTARO_ASSETS_DIR) / "Levels", ec)) {
        const std::string name = entry.path().stem().string();
        if (name.empty() || name[0] != 'd' || entry.path().extension() != ".txt") continue;
        std::ifstream f(entry.path(), std::ios::binary);
        std::stringstream text;
        text << f.rdbuf();
        const levels::Result<levels::BoardMatrix> read = levels::readLayout(text.str());
        if (read.ok() && read.value().blocksCount > best.blocks) best = {name, text.str(), read.value().blocksCount};
    }
    if (best.blocks > 0) return best;
    std::string text = "Bench\n5\n";
    for (const auto& [size, shift] : {std::pair{8, 4}, {7, 1}, {6, 4}, {5, 1}, {4, 4}}) {
        text += std::to_string(size) + "\n" + std::to_string(size) + "\n" + std::to_string(shift) + "\n";
        for (int r = 0; r < size; ++r) text += std::string(static_cast<std::size_t>(size), '1') + "\n";
    }
    return {"built-in pyramid", text, 190};
}

class PlayBench {
public:
    explicit PlayBench(const Layout& layout) {
        base_ = std::filesystem::temp_directory_path() / ("quintaro-playbench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(base_ / "levels");
        std::ofstream(base_ / "levels" / "d1.txt", std::ios::binary) << layout.text;
        engine::RuntimeConfig config;
        config.assetsDir = QUINTARO_ASSETS_DIR;
        config.mounts.push_back({"Levels/", base_ / "levels"});
        config.dataDir = base_ / "data";
        config.seed = 7;
        runtime = std::make_unique<engine::Runtime>(config, engine::createHeadlessPlatform());
        scenes::registerGameScenes(*runtime);
        runtime->prefs().setInt("Sound", 1);
        CurrentState::reset();
        GameSettings::StaticSettingsForMap::reset();
        CurrentState::SelectedDualLevelFile = "d1";
        start();
    }
    ~PlayBench() {
        runtime.reset();
        CurrentState::reset();
        std::error_code ec;
        std::filesystem::remove_all(base_, ec);
    }

    // A fresh deal, the button bar in place and the gesture hint dismissed.
    void start() {
        runtime->loadSceneNow("dualSideGame");
        frames(40);
        tapAt({30, 1000});
        frames(2);
    }

    levelBuild& controller() { return *runtime->scene().find("Main Camera")->getComponent<levelBuild>(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) runtime->frame();
    }
    void finger(engine::InputEvent::Type type, engine::Vec2 p) {
        engine::InputEvent e;
        e.type = type;
        e.position = p;
        runtime->input().queue(e);
    }
    void tapAt(engine::Vec2 p) {
        finger(engine::InputEvent::Type::FingerDown, p);
        runtime->frame();
        finger(engine::InputEvent::Type::FingerUp, p);
        runtime->frame();
    }

    // Screen points of two matching blocks that a tap reaches from the side facing the
    // player; false when the board has none left.
    bool findPair(engine::Vec2& a, engine::Vec2& b) {
        levelBuild& c = controller();
        engine::Scene& scene = runtime->scene();
        engine::Camera* camera = scene.mainCamera();
        auto reachable = [&](const levels::FreePair& r, engine::Vec2& point) {
            engine::GameObject* block = r.block.get();
            if (!block || !c.LoadedLevel->checkRemovePossibility(r.x, r.y, r.z)) return false;
            point = engine::Vec2(camera->worldToScreenPoint(block->transform().position()));
            const auto hit = scene.raycast(camera->screenPointToRay(point));
            return hit && hit->object == block;
        };
        const auto& free = c.LoadedLevel->FreeBlocks;
        for (std::size_t i = 0; i < free.size(); ++i)
            for (std::size_t j = i + 1; j < free.size() && free[j].id == free[i].id; ++j)
                if (reachable(free[i], a) && reachable(free[j], b)) return true;
        return false;
    }

    std::unique_ptr<engine::Runtime> runtime;

private:
    std::filesystem::path base_;
};

void BM_PlaySceneFrame(benchmark::State& state) {
    const Layout layout = largestLayout();
    PlayBench bench(layout);
    if (bench.controller().LoadedLevel->blocksCount != layout.blocks) state.SkipWithError("the layout did not load");
    for (auto _ : state) bench.runtime->frame();
    state.SetLabel(layout.name + ", " + std::to_string(layout.blocks) + " blocks");
}
BENCHMARK(BM_PlaySceneFrame);

void BM_PlaySceneFrameWhileTurning(benchmark::State& state) {
    const Layout layout = largestLayout();
    PlayBench bench(layout);
    auto* clips = bench.runtime->scene().find("LevelContainer")->getComponent<engine::Animation>();
    for (auto _ : state) {
        if (!clips->isPlaying()) clips->play("rotateToBackLeft");
        bench.runtime->frame();
    }
    state.SetLabel(layout.name);
}
BENCHMARK(BM_PlaySceneFrameWhileTurning);

// Five frames: down and up on the first block, down and up on the second (removal and
// recount), and the next frame (block counter and judgement).
void BM_TapToRecount(benchmark::State& state) {
    const Layout layout = largestLayout();
    PlayBench bench(layout);
    for (auto _ : state) {
        // Choosing the pair is the player's part, not the game's.
        state.PauseTiming();
        engine::Vec2 a, b;
        bool found = bench.findPair(a, b);
        if (!found) {
            bench.start();
            found = bench.findPair(a, b);
        }
        state.ResumeTiming();
        if (!found) {
            state.SkipWithError("no reachable pair on a fresh deal");
            break;
        }
        const int before = bench.controller().LoadedLevel->blocksCount;
        bench.tapAt(a);
        bench.tapAt(b);
        bench.runtime->frame();
        if (bench.controller().LoadedLevel->blocksCount != before - 2) {
            state.SkipWithError("the pair was not removed");
            break;
        }
    }
    state.SetLabel(layout.name);
}
BENCHMARK(BM_TapToRecount);

} // namespace
