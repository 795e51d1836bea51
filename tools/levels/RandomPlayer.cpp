/*
 * Estimates how often uniformly random play clears a layout, averaged over many deals.
 * playRandomly runs one task per layout and deal; a task makes its deal and passes it to
 * randomClearChance, which samples whole games with playOnce or has ExactChance follow the
 * choices. Both work on their own copy of the board beside a gone list, and both get the pairs on
 * offer from FreePairs. A block is named by its index in blockCells(), which is also its index in
 * the deal, so the cell list is taken from the starting board and stays fixed.
 */
#include "RandomPlayer.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "board/model/FreePairCount.h"
#include "board/model/SeededRandom.h"
#include "board/solver/Solver.h"

namespace levels::tool {

namespace {

// The free pairs of a position, by the board's own rules: the blocks still standing are
// the indices with gone[j] false.
class FreePairs {
public:
    FreePairs(const std::vector<CellRef>& cells, std::span<const int> deal) : cells_(cells), deal_(deal) {}

    // Lists the free blocks by face; returns how many pairs they make.
    long long collect(const BoardMatrix& board, const std::vector<char>& gone, PlayMode mode) {
        for (auto& list : byFace_) list.clear();
        for (std::size_t j = 0; j < cells_.size(); ++j) {
            if (gone[j]) continue;
            const CellRef& c = cells_[j];
            if (!isFreeInMode(board, c.x, c.y, c.z, mode)) continue;
            const auto face = static_cast<std::size_t>(deal_[j]);
            if (face >= byFace_.size()) byFace_.resize(face + 1);
            byFace_[face].push_back(static_cast<int>(j));
        }
        long long pairs = 0;
        for (const auto& list : byFace_) {
            const auto k = static_cast<long long>(list.size());
            // Three free blocks of one face make 3 * 2 / 2 = 3 pairs; a lone block makes none.
            pairs += k * (k - 1) / 2;
        }
        return pairs;
    }

    // Pair number `n` (0 to collect() - 1) in a fixed order: by face, then by block index.
    std::pair<int, int> pair(long long n) const {
        for (const auto& list : byFace_) {
            const auto k = static_cast<long long>(list.size());
            for (long long a = 0; a + 1 < k; ++a) {
                // Block a is the first of k - 1 - a pairs. With k = 4 and n = 4, a = 0 uses up 3,
                // leaving n = 1, and a = 1 gives list[1] with list[3].
                if (n < k - 1 - a)
                    return {list[static_cast<std::size_t>(a)], list[static_cast<std::size_t>(a + 1 + n)]};
                n -= k - 1 - a;
            }
        }
        return {-1, -1};
    }

private:
    const std::vector<CellRef>& cells_;
    std::span<const int> deal_;
    // Holds the position of the last collect(), so pair() must be called with numbers from that
    // same call.
    std::vector<std::vector<int>> byFace_;
};

void take(BoardMatrix& board, const std::vector<CellRef>& cells, std::vector<char>& gone, int j) {
    const CellRef& c = cells[static_cast<std::size_t>(j)];
    board.removeBlock(c.x, c.y, c.z);
    gone[static_cast<std::size_t>(j)] = 1;
}

// Undoes take() by hand: cell, block count and gone flag must change together, because collect()
// reads the cells and the flags while the games end on the count.
void putBack(BoardMatrix& board, const std::vector<CellRef>& cells, std::vector<char>& gone, int j) {
    const CellRef& c = cells[static_cast<std::size_t>(j)];
    board.LevelMatrix[static_cast<std::size_t>(c.y)].at(c.z, c.x) = 1;
    ++board.blocksCount;
    gone[static_cast<std::size_t>(j)] = 0;
}

// One game of the random player.
bool playOnce(BoardMatrix board, const std::vector<CellRef>& cells, std::span<const int> deal, PlayMode mode,
              RandomSource& random) {
    std::vector<char> gone(cells.size(), 0);
    FreePairs free(cells, deal);
    while (board.blocksCount > 0) {
        const long long pairs = free.collect(board, gone, mode);
        // Blocks are left but none can be paired, and without shuffles the game is lost.
        if (pairs == 0) return false;
        // Boards hold at most a few hundred blocks, so the pair count fits an int.
        const auto [a, b] = free.pair(random.range(0, static_cast<int>(pairs)));
        take(board, cells, gone, a);
        take(board, cells, gone, b);
    }
    return true;
}

// The exact chance over every sequence of choices, one state per set of removed blocks.
class ExactChance {
public:
    ExactChance(BoardMatrix board, const std::vector<CellRef>& cells, std::span<const int> deal, PlayMode mode)
        : board_(std::move(board)), cells_(cells), deal_(deal), mode_(mode), gone_(cells.size(), 0) {}

    double run() { return chance(0); }

private:
    BoardMatrix board_;
    const std::vector<CellRef>& cells_;
    std::span<const int> deal_;
    PlayMode mode_;
    std::vector<char> gone_;
    // The chance depends only on which blocks are gone, not on the order they went, so a set
    // reached by several routes is worked out once.
    std::unordered_map<std::uint32_t, double> known_;

    double chance(std::uint32_t removed) {
        if (board_.blocksCount == 0) return 1.0;
        if (const auto it = known_.find(removed); it != known_.end()) return it->second;
        // Local to this call, since the recursion below collects other positions while this loop
        // still needs its own pairs.
        FreePairs free(cells_, deal_);
        const long long pairs = free.collect(board_, gone_, mode_);
        double sum = 0.0;
        for (long long n = 0; n < pairs; ++n) {
            const auto [a, b] = free.pair(n);
            take(board_, cells_, gone_, a);
            take(board_, cells_, gone_, b);
            sum += chance(removed | (1u << a) | (1u << b));
            putBack(board_, cells_, gone_, b);
            putBack(board_, cells_, gone_, a);
        }
        // The mean over equally likely moves: one that surely clears and one that surely fails
        // give (1 + 0) / 2 = 0.5. A dead end counts 0.
        const double result = pairs > 0 ? sum / static_cast<double>(pairs) : 0.0;
        known_.emplace(removed, result);
        return result;
    }
};

bool isExact(const BoardMatrix& board, const RandomPlayerOptions& options) {
    // The removed set has one bit per block in 32 bits, so a larger exactUpTo is cut to 32.
    return board.blocksCount <= std::min(options.exactUpTo, 32);
}

} // namespace

double randomClearChance(const BoardMatrix& board, std::span<const int> deal, PlayMode mode, RandomSource& random,
                         const RandomPlayerOptions& options) {
    const std::vector<CellRef> cells = board.blockCells();
    if (isExact(board, options)) return ExactChance(board, cells, deal, mode).run();
    // At least one game, so the division below never meets zero.
    const int games = std::max(options.playouts, 1);
    int cleared = 0;
    for (int g = 0; g < games; ++g) cleared += playOnce(board, cells, deal, mode, random) ? 1 : 0;
    return static_cast<double>(cleared) / games;
}

std::vector<RandomPlayerStats> playRandomly(std::span<const LayoutJob> jobs, const RandomPlayerOptions& options) {
    const auto deals = static_cast<std::size_t>(std::max(options.deals, 0));
    std::vector<std::uint64_t> seeds(deals);
    SeededRandom master(options.seed);
    // Drawn before any task starts and shared by the layouts, so deal i has the same seed for each
    // of them.
    for (auto& s : seeds) s = master.next();

    std::vector<double> chances(jobs.size() * deals, 0.0);
    const std::vector<std::size_t> order = largestFirst(jobs);
    runTasks(chances.size(), options.threads, [&](std::size_t task) {
        // With 100 deals, task 230 is deal 30 of the third layout in order. With no deals there
        // are no tasks, so the division is not reached.
        const std::size_t j = order[task / deals];
        const LayoutJob& job = jobs[j];
        SeededRandom random(seeds[task % deals]);
        const std::optional<std::vector<int>> deal = firstDeal(*job.board, job.mode, random);
        // Each task writes only its own slot, so no lock is needed. A layout without a deal keeps
        // the 0 already there.
        if (deal) chances[j * deals + task % deals] = randomClearChance(*job.board, *deal, job.mode, random, options);
    });

    std::vector<RandomPlayerStats> stats(jobs.size());
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        stats[j].deals = static_cast<int>(deals);
        stats[j].exact = isExact(*jobs[j].board, options);
        double sum = 0.0;
        for (std::size_t i = 0; i < deals; ++i) sum += chances[j * deals + i];
        stats[j].clearChance = deals > 0 ? sum / static_cast<double>(deals) : 0.0;
    }
    return stats;
}

RandomPlayerStats playRandomly(const BoardMatrix& board, PlayMode mode, const RandomPlayerOptions& options) {
    const LayoutJob job{&board, mode};
    return playRandomly(std::span(&job, 1), options).front();
}

} // namespace levels::tool
