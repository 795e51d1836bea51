/*
 * Runs the solver on a board and, on a win, keeps the starting blocks and the clearing pairs in
 * order; nextPair then compares a later board with that record. No progress counter is stored: the
 * position is worked out from the blocks missing, so a board brought back to an earlier point of
 * the line still matches.
 */
#include "gameplay/WinningLine.h"

#include "gameplay/LostBoardCheck.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace {

using CellKey = std::tuple<int, int, int>;

CellKey cellOf(const levels::BoardBlock& b) { return {b.x, b.y, b.z}; }

} // namespace

void WinningLine::clear() {
    start_.clear();
    pairs_.clear();
}

levels::SolveOutcome WinningLine::solve(const levels::BoardMatrix& board, const levels::BoardBlocks& blocks,
                                        levels::PlayMode mode, std::uint64_t nodeBudget) {
    clear();
    const std::optional<LostBoardCheck::Question> question = LostBoardCheck::question(board, blocks, mode);
    if (!question) return levels::SolveOutcome::Undecided;
    levels::SolverOptions options;
    options.nodeBudget = nodeBudget;
    const levels::SolveResult result = levels::solveDeal(question->board, question->deal, mode, options);
    if (result.outcome != levels::SolveOutcome::Won) return result.outcome;

    // The solver numbers the blocks by their cells; the line keeps the cells and faces.
    std::map<CellKey, levels::BoardBlock> byCell;
    for (const auto& b : blocks)
        if (b) {
            byCell.emplace(cellOf(*b), *b);
            start_.push_back(*b);
        }
    // A move's numbers index this cell list, not the caller's blocks, so each is led back through
    // its cell to the full block.
    const std::vector<levels::CellRef> cells = question->board.blockCells();
    for (const levels::PairMove& move : result.moves) {
        Pair pair;
        for (int k = 0; k < 2; ++k) {
            const levels::CellRef& c = cells[static_cast<std::size_t>(k == 0 ? move.first : move.second)];
            pair[static_cast<std::size_t>(k)] = byCell.at({c.x, c.y, c.z});
        }
        pairs_.push_back(pair);
    }
    return levels::SolveOutcome::Won;
}

std::optional<WinningLine::Pair> WinningLine::nextPair(const levels::BoardBlocks& blocks) const {
    if (pairs_.empty()) return std::nullopt;
    std::map<CellKey, int> now; // face by cell
    for (const auto& b : blocks)
        if (b) now.emplace(cellOf(*b), b->face);
    // With 10 blocks at the start and 6 now, 4 are gone, so pairs_[2] is next. The min keeps the
    // unsigned subtraction from wrapping when the board holds more blocks than the start.
    const std::size_t gone = start_.size() - std::min(start_.size(), now.size());
    if (now.size() > start_.size() || gone % 2 != 0) return std::nullopt;
    const std::size_t taken = gone / 2;
    if (taken >= pairs_.size()) return std::nullopt;
    // The board must be the start less exactly the first `taken` pairs, every face as it was.
    std::map<CellKey, bool> takenCells;
    for (std::size_t i = 0; i < taken; ++i)
        for (const levels::BoardBlock& b : pairs_[i]) takenCells.emplace(cellOf(b), true);
    for (const levels::BoardBlock& b : start_) {
        const auto it = now.find(cellOf(b));
        const bool shouldBeGone = takenCells.contains(cellOf(b));
        // The right count is not enough, as another pair may have been taken. With the counts
        // equal, this test also rules out a block in a cell the start did not have.
        if (shouldBeGone != (it == now.end())) return std::nullopt;
        if (it != now.end() && it->second != b.face) return std::nullopt;
    }
    // Block indices were not compared: the pair carries those of the board that was solved.
    return pairs_[taken];
}
