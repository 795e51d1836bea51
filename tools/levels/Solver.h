#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "board/BoardMatrix.h"
#include "board/FaceDeal.h"

namespace levels {

// One move of a solution: two blocks (block indices) of the same face, both free at that moment.
struct PairMove {
    int first = 0;
    int second = 0;
};

enum class SolveOutcome { Won, Lost, Undecided };

struct SolverOptions {
    // Search nodes per deal before the answer is 'undecided'.
    std::uint64_t nodeBudget = 2'000'000;
    // The search runs in attempts with growing budgets and changing move orders; from this
    // attempt on every position also gets the deeper (slower) lost-position test.
    int deepTestFrom = 1;
};

struct SolveResult {
    SolveOutcome outcome = SolveOutcome::Lost;
    std::vector<PairMove> moves; // the winning order when won
    std::uint64_t nodes = 0;
};

// Solves one deal of a board exactly: can all blocks be removed in pairs of equal faces,
// each block free when it goes? Single-sided: free from the front. Double-sided: free from
// the front or from the back (the player turns the board between taps). deal[j] is the face
// of block index j. Depth-first search with a table of lost states keyed by the set of
// removed blocks, a safe forced-move rule (when every remaining block of a face is free, all
// of them go at once) and move ordering by the blocks a pair sets free.
SolveResult solveDeal(const BoardMatrix& board, std::span<const int> deal, PlayMode mode,
                      const SolverOptions& options = {});

// Plays the moves through the board's own rules on a copy; true when every block of every
// move exists, the two faces match, both are free before the pair goes, and the board ends
// empty.
bool replayWins(const BoardMatrix& board, std::span<const int> deal, PlayMode mode, std::span<const PairMove> moves,
                std::string* why = nullptr);

// The first deal of a game: dealt as the game deals, and dealt again while it has no free
// pair. Nothing when the untouched board has fewer than two free blocks (no deal can ever
// start) or after maxDeals tries.
std::optional<std::vector<int>> firstDeal(const BoardMatrix& board, PlayMode mode, engine::Random& random,
                                          int maxDeals = 10000);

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

// Deal i is dealt from engine::Random(seed_i) where seed_0, seed_1, ... are successive
// draws of engine::Random(seed), so the answers do not depend on the thread count.
LayoutSolveStats solveLayout(const BoardMatrix& board, PlayMode mode, const LayoutSolveOptions& options);

} // namespace levels
