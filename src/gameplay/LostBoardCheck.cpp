/*
 * Runs one solver search at a time and hands its outcome between threads. The mutex guards the
 * waiting question, the numbers and the outcome. ask() and forget() raise asked_, and an outcome
 * counts only while answeredFor_ equals it. work() takes the waiting question, searches with the
 * mutex released and stores the outcome under the number it started with.
 */
#include "gameplay/LostBoardCheck.h"

#include <utility>

namespace {

// A browser build without threads answers on the spot: the node budget keeps one search to
// a few milliseconds, and starting a thread there would end the program.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kOwnThread = false;
#else
constexpr bool kOwnThread = true;
#endif

} // namespace

LostBoardCheck::LostBoardCheck(std::uint64_t nodeBudget)
    : LostBoardCheck([nodeBudget](const Question& q, const std::atomic<bool>& cancel) {
          levels::SolverOptions options;
          options.nodeBudget = nodeBudget;
          // The search holds a pointer to cancel_, which outlives it because the destructor joins
          // the worker.
          options.cancel = &cancel;
          return levels::solveDeal(q.board, q.deal, q.mode, options).outcome;
      }) {}

LostBoardCheck::LostBoardCheck(Solve solve) : solve_(std::move(solve)) {}

LostBoardCheck::~LostBoardCheck() {
    {
        // Set under the mutex, so the worker cannot miss stop_ between testing its condition and
        // falling asleep.
        std::lock_guard lock(mutex_);
        stop_ = true;
        cancel_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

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

void LostBoardCheck::ask(Question question) {
    if constexpr (!kOwnThread) {
        std::lock_guard lock(mutex_);
        ++asked_;
        open_ = true;
        cancel_ = false;
        outcome_ = solve_(question, cancel_);
        answeredFor_ = asked_;
        return;
    }
    {
        std::lock_guard lock(mutex_);
        ++asked_;
        open_ = true;
        // A question the worker has not taken yet is replaced, so at most one waits.
        next_ = std::move(question);
        cancel_ = true; // the search under way, if any, is for an older board
        if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
    }
    changed_.notify_all();
}

void LostBoardCheck::forget() {
    std::lock_guard lock(mutex_);
    // The number rises although nothing is asked, so a search still running ends with an outdated
    // one.
    ++asked_;
    open_ = false;
    next_.reset();
    cancel_ = true;
}

bool LostBoardCheck::asking() const {
    std::lock_guard lock(mutex_);
    return open_;
}

std::optional<levels::SolveOutcome> LostBoardCheck::answer() const {
    std::lock_guard lock(mutex_);
    if (!open_ || answeredFor_ != asked_) return std::nullopt;
    return outcome_;
}

std::optional<levels::SolveOutcome> LostBoardCheck::waitForAnswer() {
    std::unique_lock lock(mutex_);
    if (!open_) return std::nullopt;
    const std::uint64_t question = asked_;
    // Also wakes for a newer question or the shutdown; the test below then gives an outcome only
    // if it belongs to the newest question.
    changed_.wait(lock, [&] { return answeredFor_ == question || asked_ != question || stop_; });
    if (answeredFor_ != asked_ || !open_) return std::nullopt;
    return outcome_;
}

void LostBoardCheck::work() {
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [&] { return stop_ || next_.has_value(); });
        if (stop_) return;
        const Question question = std::move(*next_);
        next_.reset();
        const std::uint64_t number = asked_;
        // Lowered under the same lock that took the question. After the unlock it could wipe out
        // the cancel of a newer ask().
        cancel_ = false;
        // Searching unlocked keeps ask() and answer() from blocking the main thread.
        lock.unlock();
        const levels::SolveOutcome outcome = solve_(question, cancel_);
        lock.lock();
        // Kept with its question's number: answer() gives it only while that question is
        // the newest.
        answeredFor_ = number;
        outcome_ = outcome;
        changed_.notify_all();
    }
}
