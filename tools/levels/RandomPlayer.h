#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "board/model/BoardMatrix.h"
#include "board/model/PlayMode.h"
#include "board/model/RandomSource.h"
#include "board/solver/LayoutSolve.h"

namespace levels::tool {

// A difficulty measure beside the solver's win rate: how often a player clears the board
// who, at every move, takes one of the free pairs (two free blocks with the same face,
// double-sided free from either face) chosen uniformly at random, with no look-ahead and
// no shuffles. The game's first deal is used (dealt again until a free pair exists), the
// same deals as the solver's for the same seed.
struct RandomPlayerOptions {
    int deals = 100;
    std::uint64_t seed = 1;
    // Random games per deal. Boards of at most `exactUpTo` blocks are not sampled: every
    // sequence of choices is followed and the chance is exact.
    int playouts = 10;
    int exactUpTo = 16;
    int threads = 0; // 0: one per hardware thread
};

// The chance (0 to 1) that the random player clears this deal: exact on a board of at most
// options.exactUpTo blocks, otherwise the share of options.playouts games drawn from
// `random` that clear it.
double randomClearChance(const BoardMatrix& board, std::span<const int> deal, PlayMode mode, RandomSource& random,
                         const RandomPlayerOptions& options);

struct RandomPlayerStats {
    int deals = 0;
    double clearChance = 0.0; // mean over the deals, 0 to 1; a deal that cannot start counts 0
    bool exact = false;       // every deal's chance was computed exactly
};

// Deal i comes from SeededRandom(seed_i), seed_i the successive draws of
// SeededRandom(seed), as in solveLayout; the playouts of deal i go on drawing from it, so
// the figure does not depend on the thread count.
RandomPlayerStats playRandomly(const BoardMatrix& board, PlayMode mode, const RandomPlayerOptions& options);

// playRandomly for many layouts at once, every deal of every layout in one pool of threads.
std::vector<RandomPlayerStats> playRandomly(std::span<const LayoutJob> jobs, const RandomPlayerOptions& options);

} // namespace levels::tool
