// The play session on its own: taps, pairs, undo, shuffles, the decision and the snapshot
// the resume file keeps, on small boards written here.

#include "board/model/PlaySession.h"

#include "board/model/LayoutReader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using levels::BoardBlock;
using levels::BoardBlocks;
using levels::Decision;
using levels::PlayMode;
using levels::PlaySession;
using levels::Side;
using Outcome = PlaySession::TapOutcome;

// One row of six: only the two ends are free.
const char* kRow6 = "row\n1\n1\n6\n4\n111111\n";
// Two rows of two: every block free.
const char* kSquare = "square\n1\n2\n2\n4\n11\n11\n";
// Two layers of two: the upper pair free from the front, the lower pair from the back.
const char* kSlab = "slab\n2\n1\n2\n4\n11\n1\n2\n4\n11\n";

// Two single blocks stacked: free from the front the upper one, from the back the lower.
const char* kTower = "tower\n2\n1\n1\n4\n1\n1\n1\n4\n1\n";

// A session on a board of `layout`, its blocks dealt the faces given by block index.
struct Game {
    PlaySession session;
    levels::BoardMatrix& board = session.board();

    Game(const char* layout, std::vector<int> faces, PlayMode mode = PlayMode::SingleSided) {
        session.play(levels::readLayout(layout).value(), mode);
        BoardBlocks blocks;
        int j = 0;
        for (const levels::CellRef& c : board.blockCells()) {
            blocks.push_back(BoardBlock{c.x, c.y, c.z, faces.at(static_cast<std::size_t>(j)), j});
            ++j;
        }
        session.setBlocks(std::move(blocks));
        session.recount();
    }
};

TEST(PlaySession, TapsFollowTheSelectionRules) {
    const struct {
        const char* what;
        std::vector<int> faces; // of kRow6: blocks 0 and 5 are the free ends
        std::vector<int> taps;
        std::vector<Outcome> outcomes;
        int selected; // count after the taps
        int blocksLeft;
    } cases[] = {
        {"a covered block", {1, 1, 2, 2, 3, 3}, {2}, {Outcome::Blocked}, 0, 6},
        {"a free block", {1, 2, 2, 3, 3, 1}, {0}, {Outcome::Selected}, 1, 6},
        {"the selected block again", {1, 2, 2, 3, 3, 1}, {0, 0}, {Outcome::Selected, Outcome::Unchanged}, 1, 6},
        {"another face", {1, 2, 2, 3, 3, 4}, {0, 5}, {Outcome::Selected, Outcome::SelectionMoved}, 1, 6},
        {"the same face", {1, 2, 2, 3, 3, 1}, {0, 5}, {Outcome::Selected, Outcome::PairTaken}, 0, 4},
        {"a block gone",
         {1, 2, 2, 3, 3, 1},
         {0, 5, 5},
         {Outcome::Selected, Outcome::PairTaken, Outcome::Blocked},
         0,
         4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Game g(kRow6, c.faces);
        for (std::size_t i = 0; i < c.taps.size(); ++i) EXPECT_EQ(g.session.tap(c.taps[i]).outcome, c.outcomes[i]);
        EXPECT_EQ(g.session.selection.count, c.selected);
        EXPECT_EQ(g.session.blocksCount(), c.blocksLeft);
        EXPECT_EQ(static_cast<int>(g.session.blocksLeft().size()), c.blocksLeft);
    }
}

TEST(PlaySession, APairLeavesItsCellsAndTheListAndGoesIntoTheHistory) {
    Game g(kRow6, {4, 1, 2, 2, 1, 4});
    ASSERT_EQ(g.session.tap(5).outcome, Outcome::Selected);
    const PlaySession::Tap taken = g.session.tap(0);
    ASSERT_EQ(taken.outcome, Outcome::PairTaken);
    EXPECT_EQ(taken.pair[0], (BoardBlock{5, 0, 0, 4, 5})) << "the first selected first";
    EXPECT_EQ(taken.pair[1], (BoardBlock{0, 0, 0, 4, 0}));
    EXPECT_EQ(g.board.cell(0, 0, 0), 0);
    EXPECT_EQ(g.board.cell(5, 0, 0), 0);
    EXPECT_FALSE(g.session.block(0));
    EXPECT_FALSE(g.session.block(5));
    ASSERT_EQ(g.session.history.size(), 1u);
    // The neighbours are free now: blocks 1 and 4 make a pair.
    EXPECT_EQ(g.session.recount(), 1);
    EXPECT_EQ(g.session.freeBlocks(), 2);
}

TEST(PlaySession, TheSideTurnedUpDecidesWhatIsFree) {
    Game g(kSlab, {1, 2, 1, 2}, PlayMode::DoubleSided);
    // Blocks 0 and 1 lie on the back layer, 2 and 3 on the front one.
    EXPECT_EQ(g.session.tap(0).outcome, Outcome::Blocked);
    EXPECT_EQ(g.session.tap(2).outcome, Outcome::Selected);
    g.session.side = Side::Back;
    // The selection survives the turn: the twin free on the new side completes the pair.
    EXPECT_EQ(g.session.tap(3).outcome, Outcome::Blocked);
    EXPECT_EQ(g.session.tap(0).outcome, Outcome::PairTaken);
    EXPECT_EQ(g.session.blocksCount(), 2);
}

TEST(PlaySession, UndoPutsThePairBackAndDropsTheSelection) {
    Game g(kSquare, {7, 3, 7, 3});
    const BoardBlocks dealt = g.session.blocks();
    g.session.tap(0);
    g.session.tap(2);
    g.session.tap(1);
    ASSERT_EQ(g.session.selection.count, 1);
    const auto undone = g.session.undo();
    ASSERT_TRUE(undone.step);
    EXPECT_EQ(undone.step->kind, levels::UndoHistory::StepKind::Removal);
    EXPECT_EQ(g.session.blocks(), dealt);
    EXPECT_EQ(g.session.blocksCount(), 4);
    EXPECT_EQ(g.session.selection.count, 0);
    EXPECT_TRUE(g.session.history.empty());
    // Nothing more to take back: nothing changes.
    const auto none = g.session.undo();
    EXPECT_FALSE(none.step);
    EXPECT_TRUE(none.error.empty());
    EXPECT_EQ(g.session.blocks(), dealt);
}

TEST(PlaySession, UndoOfAShuffleGivesTheFacesBack) {
    Game g(kSquare, {7, 3, 7, 3});
    const BoardBlocks before = g.session.blocks();
    g.session.history.shuffle(before);
    BoardBlocks shuffled = before;
    for (auto& b : shuffled) b->face = 10 - b->face;
    g.session.setBlocks(shuffled);
    --g.session.shufflesLeft;
    ASSERT_TRUE(g.session.undo().step);
    EXPECT_EQ(g.session.blocks(), before);
    EXPECT_EQ(g.session.shufflesLeft, PlaySession::kShuffles - 1) << "a shuffle taken back stays spent";
}

TEST(PlaySession, JudgesTheGameOnItsCounters) {
    const struct {
        const char* what;
        const char* layout;
        std::vector<int> faces;
        std::vector<int> taps;
        int shufflesLeft;
        bool shuffling;
        Decision decision;
        int rulesHeld;
    } cases[] = {
        {"a free pair", kRow6, {1, 2, 2, 3, 3, 1}, {}, 3, false, Decision::Undecided, 0},
        {"cleared", kSquare, {7, 3, 7, 3}, {0, 2, 1, 3}, 3, false, Decision::Won, 1},
        {"no pair, two free, shuffles left", kRow6, {1, 2, 2, 3, 3, 4}, {}, 1, false, Decision::Undecided, 0},
        {"no pair, no shuffle left", kRow6, {1, 2, 2, 3, 3, 4}, {}, 0, false, Decision::Lost, 1},
        {"no pair while a shuffle runs", kRow6, {1, 2, 2, 3, 3, 4}, {}, 0, true, Decision::Undecided, 0},
        // Single-sided, only the upper block of the tower is free: both rules hold.
        {"one free block and no shuffle", kTower, {1, 2}, {}, 0, false, Decision::Lost, 2},
        {"one free block, shuffles left", kTower, {1, 2}, {}, 3, false, Decision::Lost, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Game g(c.layout, c.faces);
        for (int index : c.taps) g.session.tap(index);
        g.session.shufflesLeft = c.shufflesLeft;
        g.session.recount();
        const PlaySession::Verdict verdict = g.session.judge(c.shuffling);
        EXPECT_EQ(verdict.decision, c.decision);
        EXPECT_EQ(verdict.rulesHeld, c.rulesHeld);
        EXPECT_EQ(g.session.decision(), c.decision);
    }
}

TEST(PlaySession, ADecidedGameStaysDecidedUntilReopenedAndItsClockStands) {
    Game g(kRow6, {1, 2, 2, 3, 3, 4});
    g.session.shufflesLeft = 0;
    EXPECT_DOUBLE_EQ(g.session.timePlayed(5.0), 5.0);
    ASSERT_EQ(g.session.judge(false).decision, Decision::Lost);
    g.session.stopClock(12.5);
    EXPECT_DOUBLE_EQ(g.session.timePlayed(40.0), 12.5) << "the clock stands at the decision";
    g.session.shufflesLeft = 3;
    const PlaySession::Verdict again = g.session.judge(false);
    EXPECT_EQ(again.decision, Decision::Lost);
    EXPECT_EQ(again.rulesHeld, 0) << "judged once";

    g.session.reopen(40.0);
    EXPECT_EQ(g.session.decision(), Decision::Undecided);
    EXPECT_DOUBLE_EQ(g.session.timePlayed(41.0), 13.5) << "the time behind the dialog was no play";
    EXPECT_EQ(g.session.judge(false).decision, Decision::Undecided);
}

TEST(PlaySession, SnapshotRoundTrip) {
    Game g(kRow6, {4, 1, 2, 2, 1, 4}, PlayMode::DoubleSided);
    g.session.tap(0);
    g.session.tap(5);
    g.session.side = Side::Back;
    g.session.shufflesLeft = 2;
    const levels::SessionSnapshot kept = g.session.snapshot(61.5);
    EXPECT_EQ(kept.side, Side::Back);
    EXPECT_EQ(kept.shuffles, 2);
    EXPECT_DOUBLE_EQ(kept.time, 61.5);
    EXPECT_EQ(kept.slots, 6) << "the list keeps the places of the blocks gone";
    ASSERT_EQ(kept.blocks.size(), 4u);
    EXPECT_EQ(kept.blocks.front(), (BoardBlock{1, 0, 0, 1, 1}));
    ASSERT_EQ(kept.undo.size(), 1u);

    // Another session on the untouched layout takes the game up where it was kept.
    Game later(kRow6, {9, 9, 9, 9, 9, 9}, PlayMode::DoubleSided);
    later.session.resume(kept);
    for (const BoardBlock& gone : {BoardBlock{0, 0, 0, 4, 0}, BoardBlock{5, 0, 0, 4, 5}})
        later.board.removeBlock(gone.x, gone.y, gone.z);
    BoardBlocks blocks(static_cast<std::size_t>(kept.slots));
    for (const BoardBlock& b : kept.blocks) blocks[static_cast<std::size_t>(b.index)] = b;
    later.session.setBlocks(blocks);
    EXPECT_EQ(later.session.snapshot(0.0), kept);
    EXPECT_DOUBLE_EQ(later.session.timePlayed(3.0), 64.5);
    // Undo goes on from the kept history.
    ASSERT_TRUE(later.session.undo().step);
    EXPECT_EQ(later.session.blocksCount(), 6);
    EXPECT_EQ(later.session.block(0), (BoardBlock{0, 0, 0, 4, 0}));
}

TEST(PlaySession, SidesHaveTheWordsOfTheResumeFile) {
    for (const Side side : {Side::Front, Side::Back}) {
        EXPECT_EQ(levels::sideNamed(levels::sideName(side)), side);
        std::ostringstream out;
        out << side;
        EXPECT_EQ(out.str(), levels::sideName(side));
        EXPECT_EQ(levels::otherSide(levels::otherSide(side)), side);
        EXPECT_NE(levels::otherSide(side), side);
    }
    EXPECT_EQ(levels::sideName(Side::Front), "front");
    EXPECT_EQ(levels::sideName(Side::Back), "back");
    for (const char* bad : {"", "Front", "top", "back "}) EXPECT_FALSE(levels::sideNamed(bad)) << bad;
}

} // namespace
