#pragma once

#include <array>
#include <iosfwd>
#include <optional>
#include <string_view>
#include <vector>

#include "board/model/BoardBlock.h"
#include "board/model/BoardMatrix.h"
#include "board/model/FreePairCount.h"
#include "board/model/PlayMode.h"
#include "board/model/UndoHistory.h"

namespace levels {

// The face of the board turned to the player.
enum class Side : unsigned char { Front, Back };

// "front" and "back": the words the resume file and the log use.
std::string_view sideName(Side side);
std::optional<Side> sideNamed(std::string_view name);
constexpr Side otherSide(Side side) { return side == Side::Front ? Side::Back : Side::Front; }
std::ostream& operator<<(std::ostream& out, Side side);

// Where the game stands: still being played, cleared, or stuck for good.
enum class Decision : unsigned char { Undecided, Won, Lost };

// The part of a game in progress that the resume file keeps, beside the level it was
// started on: the side turned up, shuffles left, time played, the board's blocks and the
// undo history.
struct SessionSnapshot {
    Side side = Side::Front;
    int shuffles = 0;                    // shuffles left
    double time = 0.0;                   // seconds of play the timer showed
    int slots = 0;                       // length of the board's block list
    std::vector<BoardBlock> blocks;      // every block left, with its cell, face and index
    std::vector<UndoHistory::Step> undo; // oldest first
    friend bool operator==(const SessionSnapshot&, const SessionSnapshot&) = default;
};

// One game on one board, with no scene behind it: the blocks with their faces by block
// index, the side turned up, the selection, the counters, shuffles left, the undo history,
// the clock and the decision, on its own board matrix. The play scene's board view shows
// that matrix; the session is the only place that knows which face each block shows.
class PlaySession {
public:
    static constexpr int kShuffles = 3;

    // Up to two selected blocks: their block indices, faces and cells (x, y, z).
    struct Selection {
        int count = 0;
        std::array<int, 2> numbers{};
        std::array<int, 2> faces{};
        std::array<std::array<int, 3>, 2> coords{};
    };

    // What a tap on a block did.
    enum class TapOutcome : unsigned char {
        Blocked,        // not free from the side turned up: nothing changed
        Selected,       // the first block of a pair is selected
        SelectionMoved, // another face: the tapped block is now the only one selected
        Unchanged,      // the selected block itself
        PairTaken,      // the second block of a pair: both left the board
    };
    struct Tap {
        TapOutcome outcome = TapOutcome::Blocked;
        int unselected = -1;            // SelectionMoved: the block index that lost the selection
        std::array<BoardBlock, 2> pair; // PairTaken: the two blocks, first selected first
    };

    // A judgement: the decision, and how many of the rules that decide it held (the
    // interstitial is asked once for each).
    struct Verdict {
        Decision decision = Decision::Undecided;
        int rulesHeld = 0;
    };

    PlaySession() = default;
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;

    // A game in `mode` on `board` (empty until a layout is read into it).
    void play(BoardMatrix board, PlayMode mode);
    BoardMatrix& board() { return board_; }
    const BoardMatrix& board() const { return board_; }
    PlayMode mode() const { return mode_; }

    Side side = Side::Front;
    Selection selection;
    int shufflesLeft = kShuffles;
    UndoHistory history;

    // The blocks by block index, an empty entry where a block has gone.
    const BoardBlocks& blocks() const { return blocks_; }
    // The block at that index; nothing for an index off the list or a block gone.
    std::optional<BoardBlock> block(int index) const;
    // The board as a deal, a restore, an undo or a shuffle left it; the matrix is the
    // caller's to match.
    void setBlocks(BoardBlocks blocks) { blocks_ = std::move(blocks); }
    // Takes a block off the list (its cell is left alone): a block that could not be shown.
    void dropBlock(int index);
    // The blocks still on the board, in block-index order.
    std::vector<BoardBlock> blocksLeft() const;
    int blocksCount() const { return board_.blocksCount; }

    // Free from the side turned up.
    bool freeFacingPlayer(int x, int y, int z) const;
    // The selection rules of a tap on the block with that index. A pair taken leaves the
    // board matrix and the block list, and goes into the undo history.
    Tap tap(int index);
    // Nothing selected: after a shuffle or an undo. The cells of the last selection stay.
    void clearSelection();
    // Takes the newest step of the history back on the board matrix and the block list (a
    // pair comes back to its cells, a shuffle's faces go back), and drops the selection.
    // When the step does not fit the board nothing changes and the reason is returned.
    UndoHistory::Undone undo();

    // The free-pair count over the blocks left; `freeBlocks` is filled as the count of the
    // board model fills its list (highest face first, counted pairs flagged).
    int recount(std::vector<FreeBlock>* freeBlocks = nullptr);
    // Notes a count made elsewhere over the same blocks (the scene's, with its objects).
    void noteCount(int pairs, int available);
    int freePairs() const { return freePairs_; }
    int freeBlocks() const { return freeBlocks_; }

    // Judges the game on its counters, once: won when no block is left; lost when no pair is
    // free and either fewer than two blocks are free or no shuffle is left. No loss is judged
    // while a shuffle runs. A decided game stays decided until reopen().
    Verdict judge(bool shuffling);
    Decision decision() const { return decision_; }
    // The loss was taken back: the game is undecided again and its clock runs on.
    void reopen(double sinceLoad);

    // The clock: seconds since the scene loaded plus the time of a kept game; it stands at
    // the decision.
    double timePlayed(double sinceLoad) const;
    void stopClock(double sinceLoad);
    bool clockStopped() const { return decidedTime_.has_value(); }

    // The game as the resume file keeps it (the blocks left), and back.
    SessionSnapshot snapshot(double sinceLoad) const;
    // Takes the side, shuffles, time and history of a kept game; its blocks go in with
    // setBlocks once the board shows them.
    void resume(const SessionSnapshot& kept);

private:
    BoardMatrix board_;
    PlayMode mode_ = PlayMode::DoubleSided;
    BoardBlocks blocks_;
    int freePairs_ = 0;
    int freeBlocks_ = 0;
    Decision decision_ = Decision::Undecided;
    double timeOffset_ = 0.0;
    std::optional<double> decidedTime_;
};

} // namespace levels
