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
// of an attempt grows fourfold. A deal whose tree one order makes huge is often quick under
// another, and the lost positions found so far carry over.
constexpr solver::Ordering kOrderings[] = {{0, 1, 0, 0}, {1, 0, 0, 0}, {16, 0, 1, 0},
                                           {4, 1, 0, 0}, {1, 1, 0, 3}, {2, 1, 1, 6}};
constexpr std::uint64_t kFirstAttemptNodes = 2000;

} // namespace

SolveResult solveDeal(const BoardMatrix& board, std::span<const int> deal, PlayMode mode,
                      const SolverOptions& options) {
    const solver::SolverModel model = solver::buildModel(board, deal, mode);
    solver::Search search(model);
    SolveResult result;
    bool won = false;
    std::uint64_t attemptNodes = kFirstAttemptNodes;
    const std::size_t orderings = std::size(kOrderings);
    for (std::size_t attempt = 0;; ++attempt) {
        if (attempt > 0 && attempt % orderings == 0) attemptNodes *= 4;
        solver::Attempt next;
        next.ordering = kOrderings[attempt % orderings];
        next.jitterSeed = attempt + 1;
        next.nodeLimit = std::min(options.nodeBudget, search.nodes() + attemptNodes);
        next.deepTest = static_cast<long long>(attempt) >= options.deepTestFrom;
        next.cancel = options.cancel;
        next.relaxedTest = static_cast<long long>(attempt) >= options.relaxedTestFrom;
        next.relaxedTriples = static_cast<long long>(attempt) >= options.relaxedTestFrom + 1;
        won = search.run(next);
        if (won || !search.outOfNodes() || next.nodeLimit >= options.nodeBudget) break;
        if (options.cancel && options.cancel->load(std::memory_order_relaxed)) break;
    }
    result.nodes = search.nodes();
    if (won) {
        result.outcome = SolveOutcome::Won;
        result.moves = search.moves();
    } else {
        result.outcome = search.outOfNodes() ? SolveOutcome::Undecided : SolveOutcome::Lost;
    }
    return result;
}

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
    if (freeBlocks < 2) return std::nullopt;
    std::vector<FreeBlock> scratch;
    for (int attempt = 0; attempt < maxDeals; ++attempt) {
        std::vector<int> deal = dealFaces(board.blocksCount, mode, random);
        const std::vector<BoardBlock> blocks = placeDeal(board, deal);
        if (countFreePair(board, blocks, mode, scratch).pairs > 0) return deal;
    }
    return std::nullopt;
}

} // namespace levels
