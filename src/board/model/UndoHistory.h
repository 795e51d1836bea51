#pragma once

#include "board/model/BoardBlock.h"
#include "board/model/BoardMatrix.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace levels {

// Every change of the board since the deal, newest last, each with what it takes to go back:
// a removed pair keeps its two blocks, a shuffle the whole board it re-dealt. Plain data on
// the board matrix and the block list, with no scene behind it, so it can be checked, kept
// and restored on its own.
class UndoHistory {
public:
    enum class StepKind { Removal, Shuffle };

    struct Step {
        StepKind kind = StepKind::Removal;
        // Removal: the pair, as it stood. Shuffle: the board's blocks before it, by index.
        BoardBlocks blocks;
        friend bool operator==(const Step&, const Step&) = default;
    };

    UndoHistory() = default;
    explicit UndoHistory(std::vector<Step> steps) : steps_(std::move(steps)) {}

    void removal(const BoardBlock& first, const BoardBlock& second);
    void shuffle(BoardBlocks before);

    bool empty() const { return steps_.empty(); }
    std::size_t size() const { return steps_.size(); }
    const std::vector<Step>& steps() const { return steps_; }
    void clear() { steps_.clear(); }

    // Takes the newest step back on `board` and `blocks`: a removal puts its pair back in its
    // cells and at its indices, a shuffle gives back the blocks it re-dealt. When the step
    // does not fit the board (a cell of the pair is taken, a shuffled board's blocks are not
    // the cells holding blocks) nothing changes, the step stays, and the reason is returned.
    struct Undone {
        std::optional<Step> step; // set when taken back
        std::string error;        // why not, when the history had a step
    };
    Undone undo(BoardMatrix& board, BoardBlocks& blocks);

private:
    std::vector<Step> steps_;
};

} // namespace levels
