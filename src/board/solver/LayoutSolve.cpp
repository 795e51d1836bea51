/*
 * Solves many deals of one layout in parallel and sums up the outcomes. The seeds are drawn before
 * any thread starts, and a worker writes its results only at the index of the deal it took, so
 * these lists need no lock. The example is the one result the workers share, under a mutex. The
 * tally runs after all threads have joined.
 */
#include "board/solver/LayoutSolve.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "board/model/SeededRandom.h"

namespace levels {

LayoutSolveStats solveLayout(const BoardMatrix& board, PlayMode mode, const LayoutSolveOptions& options) {
    LayoutSolveStats stats;
    // A negative number of deals counts as none.
    stats.deals = std::max(options.deals, 0);
    std::vector<std::uint64_t> seeds(static_cast<std::size_t>(stats.deals));
    SeededRandom master(options.seed);
    for (auto& s : seeds) s = master.next();

    std::vector<SolveOutcome> outcomes(seeds.size(), SolveOutcome::Lost);
    std::vector<double> millis(seeds.size(), 0.0);
    // char and not bool: vector<bool> packs its entries into shared words, and threads writing
    // neighbouring entries would race.
    std::vector<char> unstartable(seeds.size(), 0), replayFailed(seeds.size(), 0);
    std::mutex exampleMutex;
    // One past the last deal stands for no example yet, so any won deal comes before it.
    std::size_t exampleIndex = seeds.size();
    std::atomic<std::size_t> next{0};

    auto worker = [&] {
        while (true) {
            // The atomic step hands each index to one worker only.
            const std::size_t i = next.fetch_add(1);
            if (i >= seeds.size()) return;
            SeededRandom random(seeds[i]);
            const auto startTime = std::chrono::steady_clock::now();
            const std::optional<std::vector<int>> deal = firstDeal(board, mode, random);
            if (!deal) {
                unstartable[i] = 1;
                millis[i] =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - startTime).count();
                continue;
            }
            SolveResult result = solveDeal(board, *deal, mode, options.solver);
            millis[i] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - startTime).count();
            outcomes[i] = result.outcome;
            if (result.outcome == SolveOutcome::Won) {
                if (!replayWins(board, *deal, mode, result.moves)) {
                    replayFailed[i] = 1;
                    continue;
                }
                if (options.keepExample) {
                    std::lock_guard lock(exampleMutex);
                    // Deals finish in any order. If deal 7 is won first and deal 3 later, 3
                    // replaces it, and 5 is then ignored, so the lowest index stays.
                    if (i < exampleIndex) {
                        exampleIndex = i;
                        stats.example = WonDeal{seeds[i], *deal, std::move(result.moves)};
                    }
                }
            }
        }
    };
    int threads = options.threads > 0 ? options.threads : static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency() may return 0, which becomes 1 here. Three deals use at most three
    // threads, and the inner max keeps the bounds valid for zero deals.
    threads = std::clamp(threads, 1, std::max(1, stats.deals));
    std::vector<std::thread> pool;
    // Counting starts at 1 because the calling thread works too.
    for (int t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    for (auto& t : pool) t.join();

    for (std::size_t i = 0; i < seeds.size(); ++i) {
        // The flags are read before the outcome: an unstartable deal still holds the initial Lost,
        // and a failed replay still says Won. Each deal adds to just one of won, lost and
        // undecided.
        if (unstartable[i]) {
            ++stats.unstartable;
            ++stats.lost;
        } else if (replayFailed[i]) {
            ++stats.replayFailures;
            ++stats.undecided;
        } else if (outcomes[i] == SolveOutcome::Won) {
            ++stats.won;
        } else if (outcomes[i] == SolveOutcome::Lost) {
            ++stats.lost;
        } else {
            ++stats.undecided;
        }
    }
    if (!millis.empty()) {
        std::vector<double> sorted = millis;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t mid = sorted.size() / 2;
        // An even count takes the mean of the middle two: 1, 2, 4 and 9 ms give 3.
        stats.medianMs = sorted.size() % 2 ? sorted[mid] : 0.5 * (sorted[mid - 1] + sorted[mid]);
    }
    return stats;
}

} // namespace levels
