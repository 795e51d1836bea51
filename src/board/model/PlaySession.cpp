/*
 * Runs one game by keeping a board matrix and a list of faced blocks in step: a pair taken leaves
 * both and enters the history, and an undo works on both. Counting is a separate step. judge()
 * reads the counters last noted, so after the board changes recount() or noteCount() has to come
 * before it. A decision then stands until reopen(), which also sets a stopped clock going again.
 */
#include "board/model/PlaySession.h"

#include <ostream>
#include <utility>

namespace levels {

std::string_view sideName(Side side) { return side == Side::Front ? "front" : "back"; }

std::optional<Side> sideNamed(std::string_view name) {
    if (name == "front") return Side::Front;
    if (name == "back") return Side::Back;
    return std::nullopt;
}

std::ostream& operator<<(std::ostream& out, Side side) { return out << sideName(side); }

// Replaces the board and the mode alone; the block list, history, counters and clock keep their
// values.
void PlaySession::play(BoardMatrix board, PlayMode mode) {
    board_ = std::move(board);
    mode_ = mode;
}

std::optional<BoardBlock> PlaySession::block(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= blocks_.size()) return std::nullopt;
    return blocks_[static_cast<std::size_t>(index)];
}

void PlaySession::dropBlock(int index) {
    // The entry is emptied and not erased, because a block's index is its position in the list.
    if (index >= 0 && static_cast<std::size_t>(index) < blocks_.size())
        blocks_[static_cast<std::size_t>(index)].reset();
}

std::vector<BoardBlock> PlaySession::blocksLeft() const {
    std::vector<BoardBlock> left;
    for (const auto& b : blocks_)
        if (b) left.push_back(*b);
    return left;
}

bool PlaySession::freeFacingPlayer(int x, int y, int z) const {
    return side == Side::Front ? board_.checkRemoveFromFront(x, y, z) : board_.checkRemoveFromBack(x, y, z);
}

PlaySession::Tap PlaySession::tap(int index) {
    Tap result;
    const std::optional<BoardBlock> tapped = block(index);
    // A fresh Tap says Blocked, so an index without a block gives the same outcome as a block that
    // is not free.
    if (!tapped || !freeFacingPlayer(tapped->x, tapped->y, tapped->z)) return result;
    const BoardBlock& b = *tapped;
    Selection& s = selection;
    const auto choose = [&](std::size_t slot) {
        s.numbers[slot] = b.index;
        s.faces[slot] = b.face;
        s.coords[slot] = {b.x, b.y, b.z};
    };
    if (s.count == 0) {
        choose(0);
        s.count = 1;
        result.outcome = TapOutcome::Selected;
        return result;
    }
    if (s.count == 1) {
        if (b.face != s.faces[0]) {
            result.unselected = s.numbers[0];
            choose(0);
            result.outcome = TapOutcome::SelectionMoved;
            return result;
        }
        if (b.index == s.numbers[0]) {
            result.outcome = TapOutcome::Unchanged;
            return result;
        }
        choose(1);
        s.count = 2;
    }
    if (s.count != 2) {
        result.outcome = TapOutcome::Unchanged;
        return result;
    }
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& c = s.coords[i];
        // Built from the copies in the selection, with the first selected block first.
        result.pair[i] = BoardBlock{c[0], c[1], c[2], s.faces[i], s.numbers[i]};
    }
    for (const BoardBlock& gone : result.pair) {
        dropBlock(gone.index);
        board_.removeBlock(gone.x, gone.y, gone.z);
    }
    s.count = 0;
    history.removal(result.pair[0], result.pair[1]);
    result.outcome = TapOutcome::PairTaken;
    return result;
}

void PlaySession::clearSelection() {
    selection.count = 0;
    selection.numbers = {};
    selection.faces = {};
}

UndoHistory::Undone PlaySession::undo() {
    // The history works on a copy of the list, which replaces the real one only when a step was
    // taken back.
    BoardBlocks blocks = blocks_;
    UndoHistory::Undone undone = history.undo(board_, blocks);
    if (!undone.step) return undone;
    blocks_ = std::move(blocks);
    clearSelection();
    return undone;
}

int PlaySession::recount(std::vector<FreeBlock>* freeBlocks) {
    std::vector<FreeBlock> own;
    std::vector<FreeBlock>& list = freeBlocks ? *freeBlocks : own;
    const std::vector<BoardBlock> left = blocksLeft();
    const FreePairResult count = countFreePair(board_, left, mode_, list);
    noteCount(count.pairs, count.availableBlocksCount);
    return count.pairs;
}

void PlaySession::noteCount(int pairs, int available) {
    freePairs_ = pairs;
    freeBlocks_ = available;
}

PlaySession::Verdict PlaySession::judge(bool shuffling) {
    // A game already decided returns with rulesHeld 0, so the rules are counted only in the call
    // that decides it.
    Verdict verdict{decision_, 0};
    if (decision_ != Decision::Undecided) return verdict;
    const bool cleared = blocksCount() == 0;
    if (cleared) ++verdict.rulesHeld;
    // With no free pair, one free block and no shuffles left, both rules hold and rulesHeld is 2.
    // With five free blocks and one shuffle left neither holds, and the game stays undecided.
    if (!cleared && !shuffling && freePairs_ == 0) {
        if (freeBlocks_ < 2) ++verdict.rulesHeld;
        if (shufflesLeft == 0) ++verdict.rulesHeld;
    }
    if (verdict.rulesHeld > 0) decision_ = cleared ? Decision::Won : Decision::Lost;
    verdict.decision = decision_;
    return verdict;
}

// Stopped at 100 s and reopened at 130 s since the load, the offset becomes -30, so at 140 s the
// clock shows 110.
void PlaySession::reopen(double sinceLoad) {
    decision_ = Decision::Undecided;
    if (!decidedTime_) return;
    // The time behind the dialog was no play: the clock goes on from where it stopped.
    timeOffset_ = *decidedTime_ - sinceLoad;
    decidedTime_.reset();
}

double PlaySession::timePlayed(double sinceLoad) const {
    if (decidedTime_) return *decidedTime_;
    return timeOffset_ + sinceLoad;
}

void PlaySession::stopClock(double sinceLoad) {
    // Only the first stop counts; later calls leave the time as it is.
    if (!decidedTime_) decidedTime_ = timePlayed(sinceLoad);
}

// `slots` is the full length of the list, gone blocks included, so the indices of the blocks left
// still fit a list of that length.
SessionSnapshot PlaySession::snapshot(double sinceLoad) const {
    return SessionSnapshot{side,         shufflesLeft,   timePlayed(sinceLoad), static_cast<int>(blocks_.size()),
                           blocksLeft(), history.steps()};
}

void PlaySession::resume(const SessionSnapshot& kept) {
    side = kept.side;
    shufflesLeft = kept.shuffles;
    // The kept time becomes the offset, to which timePlayed() adds the seconds since the present
    // load.
    timeOffset_ = kept.time;
    history = UndoHistory(kept.undo);
}

} // namespace levels
