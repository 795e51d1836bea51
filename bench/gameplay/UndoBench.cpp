// Undo and the winnability check on the largest shipped layout. One undo: the play scene
// headless, a pair taken and flown away, then the controller's undo (the board and the
// history, the two blocks made anew, the recount and markers, the check asked). One check:
// the solver with the game's node budget on the boards a random player meets on the way,
// one board an iteration. Counters: median_us of the undos, median_ms and max_ms of the
// checks (the mean is pulled up by the rare budget-long board).

#include <benchmark/benchmark.h>

#include "board/MahjongLevels.h"
#include "board/model/FreePairCount.h"
#include "board/model/LayoutReader.h"
#include "board/model/SeededRandom.h"
#include "board/solver/Solver.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/backend/headless/HeadlessPlatform.h"
#include "gameplay/LostBoardCheck.h"
#include "gameplay/levelBuild.h"
#include "scenes/GameScenes.h"
#include "services/CurrentState.h"
#include "services/StaticSettingsForMap.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace {

using GameSettings::CurrentState;

// One shipped level in two forms: the raw text, which can be written out again for the runtime to
// load, and the parsed board, which the solver benchmarks use directly.
struct Layout {
    std::string file; // "d13"
    std::string text;
    levels::BoardMatrix board;
};

// The shipped layout with the most blocks (the first such by name), of the files whose
// names start with `prefix` ("d", "s"; empty: all).
Layout largestLayout(const std::string& prefix = "") {
    Layout best;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(QUINTARO_ASSETS_DIR) / "Levels"))
        if (entry.path().extension() == ".txt" && entry.path().filename().string().rfind(prefix, 0) == 0)
            files.push_back(entry.path());
    // Directory order is unspecified. Sorting, together with the strict comparison below, makes
    // the first name win a tie and the choice the same on every run.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        std::ifstream f(path, std::ios::binary);
        std::stringstream text;
        text << f.rdbuf();
        levels::Result<levels::BoardMatrix> read = levels::readLayout(text.str());
        // Files that the reader rejects are passed over.
        if (read.ok() && read.value().blocksCount > best.board.blocksCount)
            best = {path.stem().string(), text.str(), std::move(read).value()};
    }
    return best;
}

// The first letter of the file name decides the mode: s13 is single-sided, and a name with another
// first letter is double-sided.
levels::PlayMode modeOf(const Layout& layout) {
    return layout.file.front() == 's' ? levels::PlayMode::SingleSided : levels::PlayMode::DoubleSided;
}

// Takes a copy, so the caller's samples keep their order. With an even count it returns the upper
// of the two middle values: 1, 2, 3, 4 gives 3.
double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Each iteration takes one pair and undoes it, so the next one starts with the same blocks on the
// board. Only the undo itself is timed; choosing the pair, the taps and the frames around it are
// not.
void BM_UndoOnePair(benchmark::State& state) {
    const Layout layout = largestLayout();
    const auto base = std::filesystem::temp_directory_path() / ("quintaro-undobench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(base / "levels");
    const bool single = modeOf(layout) == levels::PlayMode::SingleSided;
    std::ofstream(base / "levels" / (single ? "s1.txt" : "d1.txt"), std::ios::binary) << layout.text;
    {
        engine::RuntimeConfig config;
        config.assetsDir = QUINTARO_ASSETS_DIR;
        config.mounts.push_back({"Levels/", base / "levels"});
        config.dataDir = base / "data";
        config.seed = 7;
        engine::Runtime runtime(config, engine::createHeadlessPlatform());
        scenes::registerGameScenes(runtime);
        // These settings are static and outlive a runtime. They are reset first, then set for the
        // chosen mode before the scene loads, and reset again at the end so that later benchmarks
        // don't inherit them.
        CurrentState::reset();
        GameSettings::StaticSettingsForMap::reset();
        CurrentState::gui_switcher2 = single;
        (single ? CurrentState::SelectedSingleLevelFile : CurrentState::SelectedDualLevelFile) = single ? "s1" : "d1";
        runtime.loadSceneNow("dualSideGame");
        for (int i = 0; i < 40; ++i) runtime.frame();
        levelBuild& game = *runtime.scene().find("Main Camera")->getComponent<levelBuild>();

        std::vector<double> micros;
        for (auto _ : state) {
            // The first flagged pair free from the side facing the player, taken as taps take it.
            const levels::FreePair* pair[2] = {nullptr, nullptr};
            // The first usable entry is kept, and the scan goes on to the next usable one with the
            // same id. With usable ids 4, 7, 4 it takes the first and the third.
            for (const levels::FreePair& r : game.LoadedLevel->FreeBlocks) {
                if (!r.free || !game.LoadedLevel->checkRemovePossibility(r.x, r.y, r.z)) continue;
                if (!pair[0]) pair[0] = &r;
                else if (r.id == pair[0]->id) {
                    pair[1] = &r;
                    break;
                }
            }
            if (!pair[1]) {
                state.SkipWithError("no pair free from the front");
                break;
            }
            // The objects are fetched before either tap because the pair pointers point into
            // FreeBlocks, which the taps may change.
            engine::GameObject* a = pair[0]->block.get();
            engine::GameObject* b = pair[1]->block.get();
            game.tapBlock(*a);
            game.tapBlock(*b);
            // These frames let the removed pair finish flying away before the undo is timed.
            for (int i = 0; i < 32; ++i) runtime.frame();
            const auto start = std::chrono::steady_clock::now();
            game.undoLastStep();
            const auto end = std::chrono::steady_clock::now();
            // Manual time is given in seconds and replaces the library's own clock for this
            // benchmark; the microsecond samples are kept separately for the median.
            state.SetIterationTime(std::chrono::duration<double>(end - start).count());
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
            // The history holds just this iteration's step, so anything left in it means that the
            // undo did not take place.
            if (!game.history().empty()) {
                state.SkipWithError("the undo was refused");
                break;
            }
            for (int i = 0; i < 8; ++i) runtime.frame();
        }
        state.counters["median_us"] = median(micros);
        state.counters["blocks"] = layout.board.blocksCount;
        state.SetLabel(layout.file);
    }
    // The runtime went out of scope with the block above, so nothing from the scene is still alive
    // when the settings are reset and its folder is deleted.
    CurrentState::reset();
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
}
BENCHMARK(BM_UndoOnePair)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

// The boards met by random play of a few deals, each as the check asks about it.
std::vector<LostBoardCheck::Question> boardsOfRandomPlay(const Layout& layout, int deals) {
    const levels::PlayMode mode = modeOf(layout);
    std::vector<LostBoardCheck::Question> questions;
    for (int seed = 1; seed <= deals; ++seed) {
        // The deal number is the seed, and the same generator deals and then picks the moves, so
        // every run measures the same boards.
        levels::SeededRandom random(static_cast<std::uint64_t>(seed));
        const auto deal = levels::firstDeal(layout.board, mode, random);
        if (!deal) continue;
        // Play removes blocks, so each deal works on its own copy of the layout.
        levels::BoardMatrix board = layout.board;
        levels::BoardBlocks blocks;
        int j = 0;
        // The deal lists its faces in the order of blockCells, so j is both the index into the
        // deal and the block's own number.
        for (const levels::CellRef& c : board.blockCells()) {
            blocks.push_back(levels::BoardBlock{c.x, c.y, c.z, (*deal)[static_cast<std::size_t>(j)], j});
            ++j;
        }
        while (true) {
            // Asked before each move, so the full deal and the final position are included: a game
            // of two moves can give three questions. Positions without a question are left out.
            if (auto q = LostBoardCheck::question(board, blocks, mode)) questions.push_back(std::move(*q));
            std::vector<std::size_t> free;
            // Removed blocks leave empty slots instead of being erased, so the indices gathered
            // here stay valid for the whole game.
            for (std::size_t i = 0; i < blocks.size(); ++i)
                if (blocks[i] && levels::isFreeInMode(board, blocks[i]->x, blocks[i]->y, blocks[i]->z, mode))
                    free.push_back(i);
            std::vector<std::pair<std::size_t, std::size_t>> pairs;
            // Starting q after p lists each pair once. Free blocks 2, 5 and 9 with one face give
            // 2-5, 2-9 and 5-9.
            for (std::size_t p = 0; p < free.size(); ++p)
                for (std::size_t q = p + 1; q < free.size(); ++q)
                    if (blocks[free[p]]->face == blocks[free[q]]->face) pairs.push_back({free[p], free[q]});
            // Ends the game both when the board is cleared and when it is stuck, and keeps the
            // modulo below from dividing by zero.
            if (pairs.empty()) break;
            const auto [x, y] = pairs[random.next() % pairs.size()];
            for (const std::size_t gone : {x, y}) {
                // The board and the block list must change together, since the next question is
                // built from both. The coordinates are read before the slot is emptied.
                board.removeBlock(blocks[gone]->x, blocks[gone]->y, blocks[gone]->z);
                blocks[gone].reset();
            }
        }
    }
    return questions;
}

// Calls the solver directly, without slices, on boards prepared before the loop, so playing the
// random games is not part of the measurement.
void winnabilityChecks(benchmark::State& state, const std::string& prefix) {
    const Layout layout = largestLayout(prefix);
    const std::vector<LostBoardCheck::Question> boards = boardsOfRandomPlay(layout, 6);
    levels::SolverOptions options;
    options.nodeBudget = levelBuild::kLostBoardNodeBudget;
    std::vector<double> millis;
    std::size_t next = 0;
    int lost = 0;
    for (auto _ : state) {
        // Goes through the boards in order and starts again after the last. With fewer boards than
        // iterations, some are measured more than once; with more, the last ones are not reached.
        const LostBoardCheck::Question& q = boards[next++ % boards.size()];
        const auto start = std::chrono::steady_clock::now();
        const levels::SolveResult result = levels::solveDeal(q.board, q.deal, q.mode, options);
        millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        // Counts checks that ended as lost, so a board met twice counts twice. Undecided results
        // are not included.
        lost += result.outcome == levels::SolveOutcome::Lost;
    }
    state.counters["median_ms"] = median(millis);
    state.counters["max_ms"] = millis.empty() ? 0.0 : *std::max_element(millis.begin(), millis.end());
    state.counters["boards"] = static_cast<double>(boards.size());
    state.counters["lost"] = lost;
    state.SetLabel(layout.file + ", " + std::to_string(layout.board.blocksCount) + " blocks");
}
// The prefix picks the files and, through the first letter of the chosen name, the play mode as
// well.
void BM_WinnabilityCheck_LargestDoubleSided(benchmark::State& state) { winnabilityChecks(state, "d"); }
BENCHMARK(BM_WinnabilityCheck_LargestDoubleSided)->Iterations(400)->Unit(benchmark::kMillisecond);
void BM_WinnabilityCheck_LargestSingleSided(benchmark::State& state) { winnabilityChecks(state, "s"); }
BENCHMARK(BM_WinnabilityCheck_LargestSingleSided)->Iterations(400)->Unit(benchmark::kMillisecond);

} // namespace
