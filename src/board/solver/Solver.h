#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "board/model/BoardMatrix.h"
#include "board/model/PlayMode.h"
#include "board/model/RandomSource.h"
#include "board/solver/PairMove.h"

namespace levels {

enum class SolveOutcome { Won, Lost, Undecided };

struct SolverOptions {
    // Search nodes per deal before the answer is 'undecided'.
    std::uint64_t nodeBudget = 2'000'000;
    // Nodes of the first attempt; each round of move orders doubles it.
    std::uint64_t firstAttemptNodes = 1000;
    // The search runs in attempts with growing budgets and changing move orders; from this
    // attempt on every position also gets the deeper (slower) lost-position test.
    int deepTestFrom = 1;
    // From this attempt on every position also gets the relaxed-game test of small face sets
    // (single faces; from the next attempt on triples at the root, from the one after pairs
    // below it). Attempts count from 0; -2 turns every part on from the first.
    int relaxedTestFrom = 1;
    // The deeper and the relaxed tests cost a pass over the board a position; past this many
    // blocks they are left out (the answers stay exact, fewer losses are proved in time).
    int costlyTestsUpTo = 400;
    // Candidate moves a position holds at a time; the next ones are made when these are spent.
    std::size_t candidateBatch = 8;
    // From the second attempt on, positions with a face of two more free blocks than held
    // ones try only that face's pairs (a dominance rule, see Search::narrowFace; the first
    // attempt keeps the plain move order, which finds the quick wins in fewer nodes). Off
    // only to test the other rules alone.
    bool narrowMoves = true;
    // Raised from another thread to stop the search early; the answer is then 'undecided'.
    // Looked at on every node.
    const std::atomic<bool>* cancel = nullptr;
};

struct SolveResult {
    SolveOutcome outcome = SolveOutcome::Lost;
    std::vector<PairMove> moves; // the winning order when won
    std::uint64_t nodes = 0;
};

// Solves one deal of a board exactly: can all blocks be removed in pairs of equal faces,
// each block free when it goes? Single-sided: free from the front. Double-sided: free from
// the front or from the back (the player turns the board between taps). deal[j] is the face
// of block index j (block indices as BoardMatrix::blockCells numbers them). Attempts of the
// search (board/solver/Search.h) with growing budgets and changing move orders, until one
// decides or the budget is spent. Exact both ways: Won comes with a winning order (replay
// it with replayWins), Lost is a proof (every lost position the search meets is refuted by a
// move-by-move search or by one of its lower bounds: a block that can never be free, a
// block whose every partner must go before it, the relaxed game of one to three faces with
// every face down to its last two blocks playing its one pair; moves are left out only
// where a dominance rule shows another move is at least as good).
// Undecided only when the node budget ran out or the cancel flag was raised.
SolveResult solveDeal(const BoardMatrix& board, std::span<const int> deal, PlayMode mode,
                      const SolverOptions& options = {});

// solveDeal in slices: the search keeps its state between calls of advance(), so a caller
// with a frame to keep (the browser's only thread) runs a few nodes a frame. The answer and
// the node count are those of solveDeal with the same options, however it is sliced.
class DealSolver {
public:
    DealSolver(const BoardMatrix& board, std::span<const int> deal, PlayMode mode, const SolverOptions& options = {});
    ~DealSolver();
    DealSolver(DealSolver&&) noexcept;
    DealSolver& operator=(DealSolver&&) noexcept;

    // Runs at most about `nodes` more search nodes; true once the answer is known.
    bool advance(std::uint64_t nodes);
    bool finished() const;
    // The answer once finished; before that Undecided, with the nodes searched so far.
    const SolveResult& result() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Plays the moves through the board's own rules on a copy; true when every block of every
// move exists, the two faces match, both are free before the pair goes, and the board ends
// empty.
bool replayWins(const BoardMatrix& board, std::span<const int> deal, PlayMode mode, std::span<const PairMove> moves,
                std::string* why = nullptr);

// The first deal of a game: dealt as the game deals, and dealt again while it has no free
// pair. Nothing when the untouched board has fewer than two free blocks (no deal can ever
// start) or after maxDeals tries.
std::optional<std::vector<int>> firstDeal(const BoardMatrix& board, PlayMode mode, RandomSource& random,
                                          int maxDeals = 10000);

} // namespace levels
