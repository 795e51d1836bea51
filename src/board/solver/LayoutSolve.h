#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "board/model/BoardMatrix.h"
#include "board/model/PlayMode.h"
#include "board/solver/Solver.h"

namespace levels {

// Many deals of one layout.
struct LayoutSolveOptions {
    int deals = 100;
    std::uint64_t seed = 1;
    int threads = 0; // 0: one per hardware thread
    SolverOptions solver;
    bool keepExample = false; // keep the first won deal with its moves
};

struct WonDeal {
    std::uint64_t dealSeed = 0;
    std::vector<int> deal;
    std::vector<PairMove> moves;
};

struct LayoutSolveStats {
    int deals = 0;
    int won = 0;
    int lost = 0;
    int undecided = 0;
    int unstartable = 0;    // deals counted lost because no first deal with a free pair exists
    int replayFailures = 0; // won deals whose moves the board's rules refused (a solver bug)
    double medianMs = 0.0;
    std::optional<WonDeal> example;
};

// Deal i is dealt from SeededRandom(seed_i) where seed_0, seed_1, ... are successive draws
// of SeededRandom(seed), so the answers do not depend on the thread count.
LayoutSolveStats solveLayout(const BoardMatrix& board, PlayMode mode, const LayoutSolveOptions& options);

// One layout of many, played in this mode.
struct LayoutJob {
    const BoardMatrix* board = nullptr;
    PlayMode mode = PlayMode::SingleSided;
};

// solveLayout for many layouts at once: every deal of every layout goes into one pool of
// threads, so no thread waits for one layout's slowest deal. Each layout's figures are
// what solveLayout gives it alone.
std::vector<LayoutSolveStats> solveLayouts(std::span<const LayoutJob> jobs, const LayoutSolveOptions& options);

// The jobs' indices, the layouts with the most blocks first: their deals take longest, so a
// pool that starts them first does not wait for one of them at its end.
std::vector<std::size_t> largestFirst(std::span<const LayoutJob> jobs);

// Runs task(0) ... task(count - 1) on `threads` threads (0: one per hardware thread), each
// thread taking the next task as it gets free.
void runTasks(std::size_t count, int threads, const std::function<void(std::size_t)>& task);

} // namespace levels
