/*
 * Solves every deal of every layout on one pool of threads and sums the answers up per layout. The
 * deal seeds are drawn first, then each pair of layout and deal gets its own slot in one flat
 * array, which the tasks fill in any order. Counting starts only after the threads have joined,
 * and walks the slots in deal order, so scheduling affects the timings but not which deal becomes
 * the example.
 */
#include "board/solver/LayoutSolve.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "board/model/SeededRandom.h"

namespace levels {

void runTasks(std::size_t count, int threads, const std::function<void(std::size_t)>& task) {
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        // Each fetch_add hands an index to one worker only; a worker stops at its first index past
        // the end.
        for (std::size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) task(i);
    };
    // hardware_concurrency may return 0, which the max below lifts to 1. The clamp then starts no
    // more threads than tasks: 8 threads for 3 tasks become 3.
    int n = threads > 0 ? threads : static_cast<int>(std::thread::hardware_concurrency());
    n = static_cast<int>(
        std::clamp<std::size_t>(static_cast<std::size_t>(std::max(n, 1)), 1, std::max<std::size_t>(count, 1)));
    std::vector<std::thread> pool;
    // Counts from 1 because the calling thread works as well.
    for (int t = 1; t < n; ++t) pool.emplace_back(worker);
    worker();
    for (auto& t : pool) t.join();
}

std::vector<std::size_t> largestFirst(std::span<const LayoutJob> jobs) {
    std::vector<std::size_t> order(jobs.size());
    for (std::size_t j = 0; j < order.size(); ++j) order[j] = j;
    // Stable, so equal layouts keep their job order: block counts 40, 72, 40 give 1, 0, 2.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        return jobs[x].board->blocksCount > jobs[y].board->blocksCount;
    });
    return order;
}

namespace {

// One deal's answer, as the counts need it.
struct DealAnswer {
    SolveOutcome outcome = SolveOutcome::Lost;
    double millis = 0.0;
    bool unstartable = false;
    bool replayFailed = false;
    std::optional<WonDeal> won; // kept when an example is asked for
};

LayoutSolveStats countAnswers(std::span<const DealAnswer> answers) {
    LayoutSolveStats stats;
    stats.deals = static_cast<int>(answers.size());
    std::vector<double> sorted;
    sorted.reserve(answers.size());
    for (const DealAnswer& a : answers) {
        sorted.push_back(a.millis);
        // Tested before the outcome, which still holds its default here. The deal counts under
        // lost too, so won, lost and undecided add up to deals.
        if (a.unstartable) {
            ++stats.unstartable;
            ++stats.lost;
        } else if (a.replayFailed) {
            // The outcome of such a deal is still Won, so this branch must come before the won
            // one.
            ++stats.replayFailures;
            ++stats.undecided;
        } else if (a.outcome == SolveOutcome::Won) {
            ++stats.won;
            if (!stats.example && a.won) stats.example = a.won;
        } else if (a.outcome == SolveOutcome::Lost) {
            ++stats.lost;
        } else {
            ++stats.undecided;
        }
    }
    if (!sorted.empty()) {
        std::sort(sorted.begin(), sorted.end());
        const std::size_t mid = sorted.size() / 2;
        // An even count averages the middle two: 1, 2, 4, 9 ms give 3.
        stats.medianMs = sorted.size() % 2 ? sorted[mid] : 0.5 * (sorted[mid - 1] + sorted[mid]);
    }
    return stats;
}

} // namespace

std::vector<LayoutSolveStats> solveLayouts(std::span<const LayoutJob> jobs, const LayoutSolveOptions& options) {
    const auto deals = static_cast<std::size_t>(std::max(options.deals, 0));
    std::vector<std::uint64_t> seeds(deals);
    SeededRandom master(options.seed);
    for (auto& s : seeds) s = master.next();

    std::vector<DealAnswer> answers(jobs.size() * deals);
    const std::vector<std::size_t> order = largestFirst(jobs);
    runTasks(answers.size(), options.threads, [&](std::size_t task) {
        // With 100 deals, task 250 is deal 50 of the third layout in order. With 0 deals there are
        // no tasks, so nothing divides by zero.
        const std::size_t j = order[task / deals];
        const LayoutJob& job = jobs[j];
        const std::size_t i = task % deals;
        // Indexed by job, not by place in the order, so the figures return in the caller's order.
        DealAnswer& answer = answers[j * deals + i];
        SeededRandom random(seeds[i]);
        const auto startTime = std::chrono::steady_clock::now();
        const std::optional<std::vector<int>> deal = firstDeal(*job.board, job.mode, random);
        if (!deal) {
            answer.unstartable = true;
        } else {
            SolveResult result = solveDeal(*job.board, *deal, job.mode, options.solver);
            answer.outcome = result.outcome;
            if (result.outcome == SolveOutcome::Won) {
                if (!replayWins(*job.board, *deal, job.mode, result.moves)) answer.replayFailed = true;
                else if (options.keepExample) answer.won = WonDeal{seeds[i], *deal, std::move(result.moves)};
            }
        }
        answer.millis = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - startTime).count();
    });

    std::vector<LayoutSolveStats> stats;
    stats.reserve(jobs.size());
    for (std::size_t j = 0; j < jobs.size(); ++j)
        stats.push_back(countAnswers(std::span(answers).subspan(j * deals, deals)));
    return stats;
}

LayoutSolveStats solveLayout(const BoardMatrix& board, PlayMode mode, const LayoutSolveOptions& options) {
    const LayoutJob job{&board, mode};
    return solveLayouts(std::span(&job, 1), options).front();
}

} // namespace levels
