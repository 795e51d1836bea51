/*
 * Records board changes as steps and takes the newest one back. undo() first runs the checker for
 * the step's kind, which returns an empty text when the step fits, and writes only after that. A
 * refused step therefore leaves the board, the block list and the history as they were.
 */
#include "board/model/UndoHistory.h"

#include <set>
#include <tuple>
#include <utility>

namespace levels {

namespace {

std::string cellText(const BoardBlock& b) {
    return "(" + std::to_string(b.x) + ", " + std::to_string(b.y) + ", " + std::to_string(b.z) + ")";
}

// The cell's value, or -1 outside the stack.
int cellValue(const BoardMatrix& board, const BoardBlock& b) {
    if (b.y < 0 || b.y >= board.LayerCount) return -1;
    const LayerGrid& grid = board.LevelMatrix[static_cast<std::size_t>(b.y)];
    return grid.contains(b.z, b.x) ? grid.at(b.z, b.x) : -1;
}

// An index past the end of the block list is accepted here, because undo() lengthens the list to
// reach it.
std::string checkRemoval(const BoardMatrix& board, const BoardBlocks& blocks, const BoardBlocks& pair) {
    if (pair.size() != 2 || !pair[0] || !pair[1]) return "a removed pair needs two blocks";
    const auto cellOf = [](const BoardBlock& b) { return std::tuple{b.x, b.y, b.z}; };
    // Without this test one block given twice would pass the checks below, as its cell is still
    // empty, and blocksCount would grow by two for one cell.
    if (pair[0]->index == pair[1]->index || cellOf(*pair[0]) == cellOf(*pair[1]))
        return "the two blocks of a pair are one block";
    for (const auto& b : pair) {
        if (b->index < 0) return "block index " + std::to_string(b->index);
        // This also refuses a cell outside the stack, for which cellValue gives -1.
        if (cellValue(board, *b) != 0) return "the cell " + cellText(*b) + " of a removed block is not empty";
        const auto index = static_cast<std::size_t>(b->index);
        if (index < blocks.size() && blocks[index]) return "block index " + std::to_string(b->index) + " is taken";
    }
    return {};
}

std::string checkShuffle(const BoardMatrix& board, const BoardBlocks& before) {
    std::set<std::tuple<int, int, int>> cells;
    for (std::size_t i = 0; i < before.size(); ++i) {
        const auto& b = before[i];
        // Empty entries are indices without a block at the time of the shuffle.
        if (!b) continue;
        if (b->index != static_cast<int>(i)) return "a shuffled block is out of its place";
        if (cellValue(board, *b) != 1) return "the cell " + cellText(*b) + " of a shuffled block holds no block";
        if (!cells.insert({b->x, b->y, b->z}).second) return "two shuffled blocks in the cell " + cellText(*b);
    }
    // The blocks stand on distinct filled cells, so an equal count means that no filled cell is
    // left without a block.
    if (static_cast<int>(cells.size()) != board.blocksCount)
        return std::to_string(cells.size()) + " shuffled blocks on a board of " + std::to_string(board.blocksCount);
    return {};
}

} // namespace

void UndoHistory::removal(const BoardBlock& first, const BoardBlock& second) {
    steps_.push_back({StepKind::Removal, {first, second}});
}

void UndoHistory::shuffle(BoardBlocks before) { steps_.push_back({StepKind::Shuffle, std::move(before)}); }

UndoHistory::Undone UndoHistory::undo(BoardMatrix& board, BoardBlocks& blocks) {
    if (steps_.empty()) return {};
    const Step& step = steps_.back();
    const std::string error =
        step.kind == StepKind::Removal ? checkRemoval(board, blocks, step.blocks) : checkShuffle(board, step.blocks);
    if (!error.empty()) return {std::nullopt, error};

    if (step.kind == StepKind::Removal) {
        for (const auto& b : step.blocks) {
            board.LevelMatrix[static_cast<std::size_t>(b->y)].at(b->z, b->x) = 1;
            ++board.blocksCount;
            const auto index = static_cast<std::size_t>(b->index);
            // With 10 entries and index 12 the list grows to 13, and entries 10 and 11 stay empty.
            if (index >= blocks.size()) blocks.resize(index + 1);
            blocks[index] = b;
        }
    } else {
        // The matrix needs no change: checkShuffle has shown that the same cells are filled.
        blocks = step.blocks;
    }
    // The step is moved out before pop_back() destroys its place; `step` refers to that place and
    // must not be used from here on.
    Undone undone{std::move(steps_.back()), {}};
    steps_.pop_back();
    return undone;
}

} // namespace levels
