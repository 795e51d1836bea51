/*
 * Decides whether a dealt board can be won by running a series of limited depth-first attempts
 * over one shared search. Control runs from advance() through beginAttempt() to the search's
 * resume(), and a finished attempt either settles the result or hands over to the next move order.
 * Node counts run on across attempts, so attempt limits and the total budget are measured on the
 * same counter. Separately, a move list can be checked by replaying it on the board, and faces can
 * be redrawn until a deal opens with a free pair.
 */
#include "board/solver/Solver.h"

#include <algorithm>
#include <iterator>

#include "board/model/FaceDeal.h"
#include "board/model/FreePairCount.h"
#include "board/solver/Search.h"
#include "board/solver/SolverModel.h"

namespace levels {

namespace {

// Move orders tried in turn, each attempt with the next; after a round of them the budget
// of an attempt doubles and the jitter grows. A deal whose tree one order makes huge is often quick under
// another, and the lost positions found so far carry over.
constexpr solver::Ordering kOrderings[] = {{0, 1, 0, 0}, {1, 0, 0, 0}, {16, 0, 1, 0},
                                           {4, 1, 0, 0}, {1, 1, 0, 3}, {2, 1, 1, 6}};

} // namespace

// The search keeps a reference to the model, so model must be declared before search, and a State
// must stay at one address once built.
struct DealSolver::State {
    SolverOptions options;
    solver::SolverModel model;
    solver::Search search;
    SolveResult result;
    std::size_t attempt = 0;
    std::uint64_t attemptNodes;
    solver::Attempt current;
    bool running = false; // an attempt is under way
    bool finished = false;

    // A first allowance of 0 is raised to 1, because doubling 0 would never give a later attempt
    // more nodes.
    State(const BoardMatrix& board, std::span<const int> deal, PlayMode mode, const SolverOptions& o)
        : options(o), model(solver::buildModel(board, deal, mode)), search(model),
          attemptNodes(std::max<std::uint64_t>(o.firstAttemptNodes, 1)) {
        result.outcome = SolveOutcome::Undecided;
    }

    // Moves are copied for a win alone; other outcomes leave result.moves untouched. Once finished
    // is set, further advance() calls return true without searching.
    void finish(SolveOutcome outcome) {
        finished = true;
        result.outcome = outcome;
        result.nodes = search.nodes();
        if (outcome == SolveOutcome::Won) result.moves = search.moves();
    }

    // The next attempt: the next move order, and after a round of them a budget twice the
    // last.
    void beginAttempt() {
        const std::size_t orderings = std::size(kOrderings);
        // With six orders, attempts 0 to 5 share the first allowance, attempts 6 to 11 get twice
        // that and attempt 12 starts at four times. Attempt 0 is excluded because 0 % 6 is 0 too.
        if (attempt > 0 && attempt % orderings == 0) attemptNodes *= 2;
        current = {};
        current.ordering = kOrderings[attempt % orderings];
        // Each round draws the order more loosely: a hard win the fixed scores bury deep is
        // often near the front of a shuffled order (20 -> 13 undecided over the layouts).
        current.ordering.jitter += static_cast<int>(attempt / orderings) * 4;
        current.jitterSeed = attempt + 1;
        // The limit is a running total, not a length: after 1000 nodes an allowance of 500 gives
        // 1500, or the whole budget if that is smaller.
        current.nodeLimit = std::min(options.nodeBudget, search.nodes() + attemptNodes);
        const bool costly = model.n <= options.costlyTestsUpTo;
        current.deepTest = costly && static_cast<long long>(attempt) >= options.deepTestFrom;
        current.relaxedTest = costly && static_cast<long long>(attempt) >= options.relaxedTestFrom;
        // The relaxed test widens over three attempts: with relaxedTestFrom 3, it starts at
        // attempt 3, adds triples at 4 and pairs at 5.
        current.relaxedTriples = current.relaxedTest && static_cast<long long>(attempt) >= options.relaxedTestFrom + 1;
        current.relaxedPairs = current.relaxedTest && static_cast<long long>(attempt) >= options.relaxedTestFrom + 2;
        current.cancel = options.cancel;
        current.candidateBatch = options.candidateBatch;
        current.narrow = options.narrowMoves && attempt >= 1;
        search.begin(current);
        running = true;
    }

    // Runs up to about `nodes` more nodes, possibly across several attempts, and returns true once
    // the outcome is settled.
    bool advance(std::uint64_t nodes) {
        // ~search.nodes() is the room left in the counter, so a huge request saturates at the
        // maximum instead of wrapping round.
        const std::uint64_t stop = nodes > ~search.nodes() ? ~std::uint64_t{0} : search.nodes() + nodes;
        while (!finished) {
            if (!running) beginAttempt();
            const std::uint64_t quota = stop > search.nodes() ? stop - search.nodes() : 0;
            const solver::SearchStatus status = search.resume(quota);
            if (status == solver::SearchStatus::Running) {
                result.nodes = search.nodes();
                // running stays true, so the next call resumes this attempt where it stopped.
                return false;
            }
            running = false;
            if (status == solver::SearchStatus::Won) {
                finish(SolveOutcome::Won);
            } else if (status == solver::SearchStatus::Lost) {
                // Lost settles the deal whatever the move order was, so no further attempt is
                // made.
                finish(SolveOutcome::Lost);
            } else if (current.nodeLimit >= options.nodeBudget ||
                       (options.cancel && options.cancel->load(std::memory_order_relaxed))) {
                // A limit at the budget means no nodes are left for another attempt.
                finish(SolveOutcome::Undecided);
            } else {
                ++attempt;
            }
        }
        return true;
    }
};

DealSolver::DealSolver(const BoardMatrix& board, std::span<const int> deal, PlayMode mode, const SolverOptions& options)
    : state_(std::make_unique<State>(board, deal, mode, options)) {}
// Defined here because destroying the state needs the complete State type.
DealSolver::~DealSolver() = default;
DealSolver::DealSolver(DealSolver&&) noexcept = default;
DealSolver& DealSolver::operator=(DealSolver&&) noexcept = default;

bool DealSolver::advance(std::uint64_t nodes) { return state_->advance(nodes); }
bool DealSolver::finished() const { return state_->finished; }
// The reference points into the solver's state; until finished() the outcome reads Undecided.
const SolveResult& DealSolver::result() const { return state_->result; }

SolveResult solveDeal(const BoardMatrix& board, std::span<const int> deal, PlayMode mode,
                      const SolverOptions& options) {
    DealSolver solver(board, deal, mode, options);
    solver.advance(~std::uint64_t{0});
    return solver.result();
}

// Block numbers index start.blockCells(), taken once, so they stay valid as blocks go. deal needs
// a face for each block, and why, which may be null, is written on failure only.
bool replayWins(const BoardMatrix& start, std::span<const int> deal, PlayMode mode, std::span<const PairMove> moves,
                std::string* why) {
    BoardMatrix board = start;
    const std::vector<CellRef> cells = start.blockCells();
    std::vector<bool> gone(cells.size(), false);
    auto fail = [&](std::string text) {
        if (why) *why = std::move(text);
        return false;
    };
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const PairMove& move = moves[i];
        const std::string step = "move " + std::to_string(i + 1) + ": ";
        for (int b : {move.first, move.second})
            if (b < 0 || static_cast<std::size_t>(b) >= cells.size() || gone[static_cast<std::size_t>(b)])
                return fail(step + "block " + std::to_string(b) + " is not on the board");
        if (move.first == move.second) return fail(step + "a block cannot pair with itself");
        if (deal[static_cast<std::size_t>(move.first)] != deal[static_cast<std::size_t>(move.second)])
            return fail(step + "faces differ");
        // Both blocks are tested before either is removed; otherwise a block freed by its own
        // partner would pass.
        for (int b : {move.first, move.second}) {
            const CellRef& c = cells[static_cast<std::size_t>(b)];
            if (!isFreeInMode(board, c.x, c.y, c.z, mode))
                return fail(step + "block " + std::to_string(b) + " is not free");
        }
        for (int b : {move.first, move.second}) {
            const CellRef& c = cells[static_cast<std::size_t>(b)];
            board.removeBlock(c.x, c.y, c.z);
            gone[static_cast<std::size_t>(b)] = true;
        }
    }
    if (board.blocksCount != 0) return fail(std::to_string(board.blocksCount) + " blocks are left");
    return true;
}

std::optional<std::vector<int>> firstDeal(const BoardMatrix& board, PlayMode mode, RandomSource& random, int maxDeals) {
    const std::vector<CellRef> cells = board.blockCells();
    int freeBlocks = 0;
    for (const CellRef& c : cells) freeBlocks += isFreeInMode(board, c.x, c.y, c.z, mode) ? 1 : 0;
    // Free blocks depend on the layout, not the faces, so with fewer than two no redraw could give
    // a pair.
    if (freeBlocks < 2) return std::nullopt;
    std::vector<FreeBlock> scratch;
    for (int attempt = 0; attempt < maxDeals; ++attempt) {
        std::vector<int> deal = dealFaces(board.blocksCount, mode, random);
        const std::vector<BoardBlock> blocks = placeDeal(board, deal);
        // One free pair is enough here; whether the deal can be won is not tested.
        if (countFreePair(board, blocks, mode, scratch).pairs > 0) return deal;
    }
    return std::nullopt;
}

} // namespace levels
