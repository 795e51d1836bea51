// Time per deal of the level solver over every shipped layout, dealt as the game deals
// (first deal with a free pair), at the game's node budget. One benchmark a layout; each
// iteration solves the next of a fixed series of deals (seed 1, as docs/levels.md), so the
// run over 1000 iterations is the report's 1000 deals. Counters: won, lost, undecided,
// median_ms and max_ms over the deals of the run (the mean is pulled up by the rare long
// deal). cpu_median_ms and cpu_max_ms are the same over the CPU time the deal took: on a
// machine shared with other work the wall time of a single deal also holds the time the
// process waited for a core. A won deal whose order the board's rules refuse fails its
// benchmark.
// Targets: 0 undecided on every layout; on the largest, median at most 0.2 ms and the
// slowest deal at most 50 ms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/model/LayoutReader.h"
#include "board/model/SeededRandom.h"
#include "board/solver/Solver.h"

namespace {

// The game's budget for one lost-board check.
constexpr std::uint64_t kGameBudget = 200'000;
constexpr int kDeals = 1000;

levels::BoardMatrix readBoard(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    levels::Result<levels::BoardMatrix> read = levels::readLayout(text.str());
    if (!read.ok()) {
        std::fprintf(stderr, "solver_bench: %s: %s\n", file.string().c_str(), read.error().message.c_str());
        std::exit(1);
    }
    return std::move(read).value();
}

void solveDeals(benchmark::State& state, const levels::BoardMatrix& board, levels::PlayMode mode) {
    levels::SeededRandom seeds(1);
    std::vector<double> millis;
    std::vector<double> cpuMillis;
    int won = 0;
    int lost = 0;
    int undecided = 0;
    levels::SolverOptions options;
    options.nodeBudget = kGameBudget;
    for (auto _ : state) {
        levels::SeededRandom random(seeds.next());
        const auto start = std::chrono::steady_clock::now();
        const std::clock_t cpuStart = std::clock();
        const auto deal = levels::firstDeal(board, mode, random);
        if (!deal) {
            ++lost;
            continue;
        }
        const levels::SolveResult result = levels::solveDeal(board, *deal, mode, options);
        millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        cpuMillis.push_back(1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC);
        if (result.outcome == levels::SolveOutcome::Won) {
            ++won;
            std::string why;
            if (!levels::replayWins(board, *deal, mode, result.moves, &why)) {
                state.SkipWithError(("a won order does not replay: " + why).c_str());
                break;
            }
        } else if (result.outcome == levels::SolveOutcome::Lost) {
            ++lost;
        } else {
            ++undecided;
        }
    }
    std::sort(millis.begin(), millis.end());
    std::sort(cpuMillis.begin(), cpuMillis.end());
    state.counters["median_ms"] = millis.empty() ? 0.0 : millis[millis.size() / 2];
    state.counters["max_ms"] = millis.empty() ? 0.0 : millis.back();
    state.counters["cpu_median_ms"] = cpuMillis.empty() ? 0.0 : cpuMillis[cpuMillis.size() / 2];
    state.counters["cpu_max_ms"] = cpuMillis.empty() ? 0.0 : cpuMillis.back();
    state.counters["won"] = won;
    state.counters["lost"] = lost;
    state.counters["undecided"] = undecided;
    state.counters["blocks"] = board.blocksCount;
}

// One benchmark a shipped layout, double-sided ones (d*.txt) played double-sided.
const bool registered = [] {
    const std::filesystem::path dir = std::filesystem::path(QUINTARO_ASSETS_DIR) / "Levels";
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error))
        if (entry.path().extension() == ".txt") files.push_back(entry.path());
    if (files.empty()) {
        std::fprintf(stderr, "solver_bench: no layouts in %s: nothing to measure\n", dir.string().c_str());
        std::exit(1);
    }
    auto number = [](const std::filesystem::path& p) { return std::atoi(p.stem().string().c_str() + 1); };
    std::sort(files.begin(), files.end(), [&](const auto& a, const auto& b) {
        const char ka = a.stem().string()[0];
        const char kb = b.stem().string()[0];
        return ka != kb ? ka < kb : number(a) < number(b);
    });
    for (const auto& file : files) {
        const levels::PlayMode mode =
            file.stem().string()[0] == 'd' ? levels::PlayMode::DoubleSided : levels::PlayMode::SingleSided;
        auto board = std::make_shared<levels::BoardMatrix>(readBoard(file));
        benchmark::RegisterBenchmark(("BM_Solve/" + file.stem().string()).c_str(),
                                     [board, mode](benchmark::State& state) { solveDeals(state, *board, mode); })
            ->Iterations(kDeals)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
