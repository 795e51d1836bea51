#include "gameplay/LostBoardCheck.h"

#include <utility>

namespace {

// Nodes between two looks at the clock: one, since a node on the largest board the check
// takes can cost a millisecond, and a look at the clock costs far less than any node.
constexpr std::uint64_t kNodesPerLook = 1;
// Boards up to this size (the largest shipped layouts) get the whole node budget.
constexpr double kFullBudgetBlocks = 164;

} // namespace

LostBoardCheck::LostBoardCheck(std::uint64_t nodeBudget, int maxBlocks)
    : nodeBudget_(nodeBudget), maxBlocks_(maxBlocks) {}

std::optional<LostBoardCheck::Question>
LostBoardCheck::question(const levels::BoardMatrix& board, const levels::BoardBlocks& blocks, levels::PlayMode mode) {
    const std::vector<levels::CellRef> cells = board.blockCells();
    // Solver index of every cell holding a block, then each listed block's face there.
    std::vector<std::vector<int>> indexOf(static_cast<std::size_t>(board.LayerCount));
    for (int k = 0; k < board.LayerCount; ++k)
        indexOf[static_cast<std::size_t>(k)].assign(board.LevelMatrix[static_cast<std::size_t>(k)].cells.size(), -1);
    for (std::size_t j = 0; j < cells.size(); ++j) {
        const levels::CellRef& c = cells[j];
        // Cells are numbered row by row: with 10 columns, z = 2 and x = 3 give 23. The lookup
        // below must use the same width.
        const int cell = c.z * board.LayerX[static_cast<std::size_t>(c.y)] + c.x;
        indexOf[static_cast<std::size_t>(c.y)][static_cast<std::size_t>(cell)] = static_cast<int>(j);
    }
    std::vector<int> deal(cells.size(), 0);
    std::size_t found = 0;
    for (const auto& b : blocks) {
        if (!b) continue;
        if (b->y < 0 || b->y >= board.LayerCount) return std::nullopt;
        const levels::LayerGrid& grid = board.LevelMatrix[static_cast<std::size_t>(b->y)];
        if (!grid.contains(b->z, b->x)) return std::nullopt;
        const int cell = b->z * grid.columns + b->x;
        const int j = indexOf[static_cast<std::size_t>(b->y)][static_cast<std::size_t>(cell)];
        // A face of 0 marks a cell not yet filled, so this also catches two blocks on one cell;
        // real faces must be positive.
        if (j < 0 || deal[static_cast<std::size_t>(j)] != 0 || b->face <= 0) return std::nullopt;
        deal[static_cast<std::size_t>(j)] = b->face;
        ++found;
    }
    // Each block counted filled a different cell, so equal numbers mean no cell was left without
    // its block.
    if (found != cells.size()) return std::nullopt;
    return Question{board, std::move(deal), mode};
}

bool LostBoardCheck::ask(const Question& question) {
    open_ = true;
    answer_.reset();
    solver_.reset();
    if (static_cast<int>(question.deal.size()) > maxBlocks_) return false;
    levels::SolverOptions options;
    // A node costs about what the free blocks and their pairs cost, which grow with the
    // board: past the shipped sizes the budget shrinks with the square of the block count,
    // so one check's work stays about what it is on the largest shipped layout.
    const double blocks = static_cast<double>(question.deal.size());
    const double scale =
        blocks <= kFullBudgetBlocks ? 1.0 : (kFullBudgetBlocks / blocks) * (kFullBudgetBlocks / blocks);
    options.nodeBudget = static_cast<std::uint64_t>(static_cast<double>(nodeBudget_) * scale);
    solver_.emplace(question.board, question.deal, question.mode, options);
    return true;
}

void LostBoardCheck::forget() {
    open_ = false;
    answer_.reset();
    solver_.reset();
}

void LostBoardCheck::advance(std::chrono::microseconds slice) {
    if (!open_ || !solver_) return;
    const auto end = std::chrono::steady_clock::now() + slice;
    while (!solver_->advance(kNodesPerLook))
        if (std::chrono::steady_clock::now() >= end) return;
    take();
}

std::optional<levels::SolveOutcome> LostBoardCheck::waitForAnswer() {
    if (open_ && solver_) {
        solver_->advance(~std::uint64_t{0});
        take();
    }
    return answer();
}

void LostBoardCheck::take() {
    answer_ = solver_->result().outcome;
    solver_.reset();
}
