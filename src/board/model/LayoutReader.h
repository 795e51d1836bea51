#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "board/model/BoardMatrix.h"
#include "board/model/PlayMode.h"
#include "engine/Result.h"

namespace levels {

// Problems of a layout text are Errors at a line counted from 1, as editors count.
using engine::Error;
using engine::Result;

// Limits of a layout, beyond what any screen shows well: a file past them is an error of
// the reader and the checker, so that no file can stall the scene that builds its board. A
// full board of 12 layers of 20 by 20 (4800 blocks) opens in about a second in a window on
// a software renderer (docs/layout-format.md); the shipped ones are at most 7 by 9 by 9.
inline constexpr int kMaxLayers = 12;
inline constexpr int kMaxRows = 20;
inline constexpr int kMaxColumns = 20;
inline constexpr std::size_t kMaxLayoutBytes = std::size_t{1} << 20;

// Every problem of a layout text, for the level checker.
struct LayoutCheck {
    std::vector<Error> errors;   // each would stop the game's reader
    std::vector<Error> warnings; // readable, but probably not what the designer meant

    bool ok() const { return errors.empty(); }
};

// Reads a layout text as the game reads it: lines split at LF only; line 0 the name, kept
// whole; number lines decimal integers with white space (a CR too) allowed around them;
// per layer rows, columns, shift type, then the rows, of which only the first `columns`
// characters count; lines after the last layer ignored. Strict: a number line that is not
// a non-negative integer, too few lines, a row shorter than its column count, a cell that
// is not a digit, an odd number of blocks (or none), or a text past the limits above is an
// error. Half sizes are computed.
Result<BoardMatrix> readLayout(std::string_view text);

// The same reading into an existing board (a currentLevel, a showLevel): on success the
// board fields are replaced; on failure the board is left as it was and the first problem
// is returned.
Result<void> readLayoutInto(std::string_view text, BoardMatrix& board);

// Every problem of the text as far as its structure can be followed, and warnings: a first
// layer with more than 9 rows or columns (the catalogue's size table ends at 9), shift types
// outside 1 to 4, row lines with extra characters that are not white space.
// The first error is always the one readLayout reports.
LayoutCheck checkLayout(std::string_view text);

// The same, and for a sound layout also every block that the free rule could count free
// while a block of a farther layer lies over it (see findBuriedBlocks), looking from the
// front and, double-sided, from the back: an error at the block's row line.
LayoutCheck checkLayout(std::string_view text, PlayMode mode);

// The line (from 1) of a layer's row in its layout file.
int layoutRowLine(const BoardMatrix& board, int layer, int row);

// The head of a layout text as the catalogue reads it: the name line, the layer count and
// the first layer's row and column counts.
struct LayoutHead {
    std::string name;
    int layers = 0;
    int rows = 0;
    int columns = 0;
};
// The head, or the first problem of those lines (the limits included).
Result<LayoutHead> readLayoutHead(std::string_view text);

// Splits at LF only; the pieces keep any CR.
std::vector<std::string_view> splitLines(std::string_view text);

} // namespace levels
