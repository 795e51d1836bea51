/*
 * Plays removals and shuffles on a plain board, records each in an UndoHistory just before the
 * board changes, then takes them back and compares the result with saved copies. A board is a
 * matrix of cells plus a list of blocks by index, and undo has to restore both together. The
 * second test spoils the board between recording and undoing, and expects a refusal that leaves
 * board and history as they were.
 */
#include "board/model/UndoHistory.h"

#include "board/model/LayoutReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using levels::BoardBlock;
using levels::BoardBlocks;
using levels::BoardMatrix;
using levels::UndoHistory;

// Layer 0: two rows of four; layer 1: two blocks over the middle of row 0.
const char* kLayout = "two layers\n2\n2\n4\n4\n1111\n1111\n1\n4\n4\n0110\n";

// A board as the game keeps it: the matrix and its blocks by index.
struct Board {
    BoardMatrix matrix;
    BoardBlocks blocks;
    // The layer count is taken from `a` alone, so both boards must stem from the same layout.
    friend bool operator==(const Board& a, const Board& b) {
        if (a.blocks != b.blocks || a.matrix.blocksCount != b.matrix.blocksCount) return false;
        for (int k = 0; k < a.matrix.LayerCount; ++k)
            if (a.matrix.LevelMatrix[static_cast<std::size_t>(k)].cells !=
                b.matrix.LevelMatrix[static_cast<std::size_t>(k)].cells)
                return false;
        return true;
    }
};

Board dealt() {
    Board b;
    b.matrix = levels::readLayout(kLayout).value();
    int j = 0;
    for (const levels::CellRef& c : b.matrix.blockCells()) {
        // Every block gets a face of its own, 10 to 19, so a block restored to the wrong place
        // does not pass for another. The pairs removed below therefore do not match, which the
        // history does not mind.
        b.blocks.push_back(BoardBlock{c.x, c.y, c.z, 10 + j, j});
        ++j;
    }
    return b;
}

// What the play scene does, on the plain board, recorded as it records it.
void removePair(Board& b, UndoHistory& history, int first, int second) {
    // Copies, because the entries are reset below while their cells and indices are still needed.
    const BoardBlock a = *b.blocks[static_cast<std::size_t>(first)];
    const BoardBlock c = *b.blocks[static_cast<std::size_t>(second)];
    history.removal(a, c);
    for (const BoardBlock& gone : {a, c}) {
        b.matrix.removeBlock(gone.x, gone.y, gone.z);
        // Emptied rather than erased, so the other blocks keep their indices and later moves can
        // still name them.
        b.blocks[static_cast<std::size_t>(gone.index)].reset();
    }
}

// A re-deal numbers the blocks left afresh, in cell order, with new faces.
void shuffle(Board& b, UndoHistory& history, int faceShift) {
    // Must come before the list is replaced: the old numbering, including its emptied entries, is
    // what undo has to bring back.
    history.shuffle(b.blocks);
    BoardBlocks fresh;
    int j = 0;
    for (const levels::CellRef& c : b.matrix.blockCells()) {
        // Faces run from 30 to 34; with a faceShift of 1, block 0 gets 31 and block 4 gets 30. A
        // different shift for each shuffle keeps consecutive boards distinct.
        fresh.push_back(BoardBlock{c.x, c.y, c.z, 30 + (j + faceShift) % 5, j});
        ++j;
    }
    // The new list has no gaps: after one removal from ten blocks it holds indices 0 to 7, and
    // moves that follow a shuffle use these numbers. The matrix stays as it is.
    b.blocks = fresh;
}

struct Move {
    char kind; // 'r': remove blocks first and second; 's': shuffle
    int first = 0;
    int second = 0;
};

TEST(UndoHistory, EveryStepTakenBackGivesTheBoardBeforeItDownToTheDeal) {
    const struct {
        const char* name;
        std::vector<Move> moves;
    } cases[] = {
        {"one removal", {{'r', 0, 3}}},
        {"removals", {{'r', 8, 4}, {'r', 0, 3}, {'r', 1, 5}}},
        {"a shuffle first", {{'s'}, {'r', 0, 3}}},
        {"removals around shuffles", {{'r', 8, 4}, {'s'}, {'r', 0, 2}, {'s'}, {'s'}, {'r', 1, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Board board = dealt();
        UndoHistory history;
        std::vector<Board> before;
        int shuffles = 0;
        for (const Move& m : c.moves) {
            // before[i] is the board as it stood ahead of move i, so undoing move i must give
            // exactly that.
            before.push_back(board);
            if (m.kind == 's') shuffle(board, history, ++shuffles);
            else removePair(board, history, m.first, m.second);
        }
        ASSERT_EQ(history.size(), c.moves.size());
        for (std::size_t i = c.moves.size(); i-- > 0;) {
            SCOPED_TRACE(i);
            const UndoHistory::Undone undone = history.undo(board.matrix, board.blocks);
            ASSERT_TRUE(undone.step) << undone.error;
            EXPECT_EQ(undone.step->kind,
                      c.moves[i].kind == 's' ? UndoHistory::StepKind::Shuffle : UndoHistory::StepKind::Removal);
            EXPECT_TRUE(board == before[i]);
        }
        EXPECT_TRUE(board == dealt());
        // One undo too many: no step and no error text, which sets an empty history apart from a
        // refused step.
        const UndoHistory::Undone none = history.undo(board.matrix, board.blocks);
        EXPECT_FALSE(none.step);
        EXPECT_TRUE(none.error.empty()) << "an empty history is no error";
        EXPECT_TRUE(board == dealt());
    }
}

// A history that does not fit the board changes nothing and keeps its step.
TEST(UndoHistory, StepThatDoesNotFitTheBoardIsRefused) {
    // Each case records the removal of blocks 0 and 3 and then disturbs only what belongs to block
    // 3: its cell, its index, or the grid that contained it.
    const struct {
        const char* name;
        void (*spoil)(Board&);
        const char* error;
    } cases[] = {
        {"a removed cell holds a block again", [](Board& b) { b.matrix.LevelMatrix[0].at(0, 3) = 1; }, "is not empty"},
        {"the index of a removed block is taken",
         [](Board& b) {
             b.blocks[3] = BoardBlock{3, 0, 0, 99, 3};
         },
         "is taken"},
        {"a removed cell lies outside the board", [](Board& b) { b.matrix.LevelMatrix[0] = levels::LayerGrid(1, 1); },
         "is not empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Board board = dealt();
        UndoHistory history;
        removePair(board, history, 0, 3);
        c.spoil(board);
        // Copied after the spoiling, so the comparison also catches an undo that puts block 0 back
        // before it finds that block 3 does not fit.
        const Board spoilt = board;
        const UndoHistory::Undone undone = history.undo(board.matrix, board.blocks);
        EXPECT_FALSE(undone.step);
        EXPECT_NE(undone.error.find(c.error), std::string::npos) << undone.error;
        EXPECT_TRUE(board == spoilt);
        EXPECT_EQ(history.size(), 1u);
    }

    // A shuffle's board must be the cells that hold blocks now.
    Board board = dealt();
    UndoHistory history;
    shuffle(board, history, 1);
    // Takes a block out of the matrix without recording it, so the shuffle step knows ten blocks
    // while only nine cells are filled.
    board.matrix.removeBlock(0, 0, 0);
    const UndoHistory::Undone undone = history.undo(board.matrix, board.blocks);
    EXPECT_FALSE(undone.step);
    EXPECT_FALSE(undone.error.empty());
    EXPECT_EQ(history.size(), 1u);
}

} // namespace
