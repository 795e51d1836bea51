// Time per deal of the level solver, dealt as the game deals (first deal with a free pair),
// on the shipped 144-block single-sided layout (s8) and the largest double-sided one (d8).
// Each iteration solves the next of a fixed series of deals; the counter median_ms is the
// median over the deals of the run (the mean is pulled up by the rare budget-long deal).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

#include "board/model/LayoutReader.h"
#include "board/model/SeededRandom.h"
#include "board/solver/Solver.h"

namespace {

levels::BoardMatrix shippedBoard(const char* name) {
    std::ifstream in(std::string(QUINTARO_ASSETS_DIR) + "/Levels/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    levels::Result<levels::BoardMatrix> read = levels::readLayout(text.str());
    if (!read.ok()) std::abort();
    return std::move(read).value();
}

void solveDeals(benchmark::State& state, const char* file, levels::PlayMode mode) {
    const levels::BoardMatrix board = shippedBoard(file);
    levels::SeededRandom seeds(1);
    std::vector<double> millis;
    int won = 0;
    for (auto _ : state) {
        levels::SeededRandom random(seeds.next());
        const auto start = std::chrono::steady_clock::now();
        const auto deal = levels::firstDeal(board, mode, random);
        const levels::SolveResult result = levels::solveDeal(board, *deal, mode);
        millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        won += result.outcome == levels::SolveOutcome::Won;
    }
    std::sort(millis.begin(), millis.end());
    state.counters["median_ms"] = millis.empty() ? 0.0 : millis[millis.size() / 2];
    state.counters["won"] = won;
    state.counters["blocks"] = board.blocksCount;
}

void BM_Solve_SingleSided144(benchmark::State& state) { solveDeals(state, "s8.txt", levels::PlayMode::SingleSided); }
BENCHMARK(BM_Solve_SingleSided144)->Iterations(300)->Unit(benchmark::kMillisecond);

void BM_Solve_LargestDoubleSided(benchmark::State& state) {
    solveDeals(state, "d8.txt", levels::PlayMode::DoubleSided);
}
BENCHMARK(BM_Solve_LargestDoubleSided)->Iterations(300)->Unit(benchmark::kMillisecond);

} // namespace
