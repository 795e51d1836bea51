/*
 * Turns a layout text into a BoardMatrix, a short head, or a list of problems. One Parser serves
 * every entry: the readers run it in first-error mode and return that error, while the checker
 * lets it collect and takes all it gathered. A cursor walks the lines layer by layer, three number
 * lines and then the cell rows, and what is read builds up in the parser's public fields, which
 * the caller takes after a single run. The check for a play mode goes on only from a text without
 * errors, which it reads again to get a board for the catalogue size and buried-block tests.
 */
#include "board/model/LayoutReader.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <utility>

#include "board/model/BuriedBlocks.h"
#include "board/model/CatalogueSize.h"

namespace levels {

// The pieces are views into `text`, so they hold only as long as it does. A text ending in LF
// gives one more, empty piece: "a\n" becomes "a" and "".
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// A decimal integer with optional sign and white space around it.
std::optional<int> parseNumber(std::string_view line) {
    std::string_view s = trim(line);
    // std::from_chars takes a minus sign but refuses a plus, so the plus is dropped here. A lone
    // "+" then falls to the empty test below, as a blank line does.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars stops at the first character that is no digit, so "12a" parses as 12 but ends
    // short and is refused. A number too large for an int comes back as an error code.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// For messages: at most 40 characters of the line are shown, and CR and tab are written out
// because they would be invisible in the report.
std::string quoted(std::string_view line) {
    std::string out = "\"";
    for (char c : line.substr(0, 40)) {
        if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else out += c;
    }
    if (line.size() > 40) out += "...";
    return out + "\"";
}

// One pass over the text. In first-error mode it stops at the first error; in check mode it
// goes on wherever the structure can still be followed, and collects warnings.
class Parser {
public:
    // A text past the size limit is not even split into lines.
    Parser(std::string_view text, bool collectAll)
        : lines_(text.size() > kMaxLayoutBytes ? std::vector<std::string_view>{} : splitLines(text)),
          bytes_(text.size()), all_(collectAll) {}

    LayoutCheck result;
    // Whole only when failed() is false; after an error it may hold some of the layers, or layers
    // with an empty grid.
    BoardMatrix board;

    // A bad layer, row or column count ends the run in both modes, because the place of the next
    // layer can't be worked out without it. A bad shift type or cell row ends it only in
    // first-error mode.
    void run() {
        if (!withinSize()) return;
        // Line 0 always exists after a split (an empty text gives one empty line).
        board.LevelName = std::string(lines_[0]);
        const auto layers = number(1, "layer count", 1, kMaxLayers);
        if (!layers) return;

        // Arrays grow layer by layer, so a huge count in a short file fails on its lines
        // instead of allocating.
        std::size_t cursor = 2;
        for (int k = 0; k < *layers; ++k) {
            const std::string layer = "layer " + std::to_string(k);
            const auto rows = number(cursor, layer + " row count", 0, kMaxRows);
            if (!rows) return;
            const auto columns = number(cursor + 1, layer + " column count", 0, kMaxColumns);
            if (!columns) return;
            // The minimum is the lowest int, so any integer is read here; one outside 1 to 4 draws
            // only the warning below.
            const auto shift = number(cursor + 2, layer + " shift type", std::numeric_limits<int>::min());
            if (!shift && stop()) return;
            if (shift && (*shift < 1 || *shift > 4))
                warn(cursor + 2, layer + " shift type " + std::to_string(*shift) +
                                     " is not 1 to 4: the layer is placed as type 4, and a block of it or of"
                                     " a layer beside it is never free through the other unless both types match");
            if (k == 0 && (*rows > 9 || *columns > 9))
                warn(cursor, "the first layer has " + std::to_string(*rows) + " rows and " + std::to_string(*columns) +
                                 " columns: the catalogue's size table ends at 9, so the board is scaled as if"
                                 " it had 9");
            // Past the three number lines, to the first cell row. Layer 0 has its counts at
            // indices 2 to 4 and its cells from 5; with 2 rows, the next layer starts at 7.
            cursor += 3;

            board.LayerZ.push_back(*rows);
            board.LayerX.push_back(*columns);
            // The fallback is reached only in check mode, after an unreadable shift type, and
            // keeps the three layer lists the same length.
            board.LayerShift.push_back(shift.value_or(4));
            if (*rows > board.MaxLayerZ) board.MaxLayerZ = *rows;
            if (*columns > board.MaxLayerX) board.MaxLayerX = *columns;
            board.LevelMatrix.emplace_back();
            // The grid is allocated only when its lines are all there and long enough;
            // otherwise the rows are still read, for their errors, but not stored.
            if (fits(cursor, *rows, *columns)) board.LevelMatrix.back() = LayerGrid(*rows, *columns);
            // The cursor moves past bad rows too, so that in check mode the next layer is still
            // looked for in the right place.
            for (int r = 0; r < *rows; ++r, ++cursor) {
                if (!needLines(static_cast<long long>(cursor) + 1,
                               layer + " row " + std::to_string(r) + " of " + std::to_string(*rows)))
                    return;
                if (!readRow(cursor, k, r, *columns, board.LevelMatrix.back()) && stop()) return;
            }
        }
        board.LayerCount = *layers;
        // Cells that could not be read are missing from blocksCount, so after an error the total
        // is not judged: an odd number might come from the bad cells alone.
        if (failed()) return;
        if (board.blocksCount == 0) {
            // The cursor stands one past the last row read, so this points at the last line of the
            // layout.
            error(cursor - 1, "the layout holds no block");
        } else if (board.blocksCount % 2 != 0) {
            error(cursor - 1,
                  "odd number of blocks (" + std::to_string(board.blocksCount) + "): faces are dealt in pairs");
        }
        board.computeHalfSizes();
    }

    bool failed() const { return !result.errors.empty(); }

    LayoutHead head;

    // Lines 0 to 3 alone, with the same checks as run().
    void runHead() {
        if (!withinSize()) return;
        head.name = std::string(lines_[0]);
        const auto layers = number(1, "layer count", 1, kMaxLayers);
        if (!layers) return;
        const auto rows = number(2, "layer 0 row count", 0, kMaxRows);
        if (!rows) return;
        const auto columns = number(3, "layer 0 column count", 0, kMaxColumns);
        if (!columns) return;
        // The counts are stored together once all three have passed, so a failed head keeps its
        // zeros.
        head.layers = *layers;
        head.rows = *rows;
        head.columns = *columns;
    }

private:
    // Views into the caller's text, which must outlive the parser.
    std::vector<std::string_view> lines_;
    // Kept apart because lines_ is left empty for an oversized text and can't tell how long it
    // was.
    std::size_t bytes_;
    bool all_;

    bool withinSize() {
        if (bytes_ <= kMaxLayoutBytes) return true;
        result.errors.push_back({"the text has " + std::to_string(bytes_) + " bytes, more than the " +
                                     std::to_string(kMaxLayoutBytes) + " a layout may have",
                                 0});
        return false;
    }

    bool stop() const { return !all_; }

    // Looks only at the number of lines and their lengths, not at the characters. Zero rows fit
    // whenever `first` is not past the end.
    bool fits(std::size_t first, int rows, int columns) const {
        if (first + static_cast<std::size_t>(rows) > lines_.size()) return false;
        for (int r = 0; r < rows; ++r)
            if (lines_[first + static_cast<std::size_t>(r)].size() < static_cast<std::size_t>(columns)) return false;
        return true;
    }

    // `index` counts from 0 and the reported line from 1. In first-error mode later errors are
    // dropped, so the front of the list is the one the readers return.
    void error(std::size_t index, std::string message) {
        if (!all_ && failed()) return;
        result.errors.push_back({std::move(message), static_cast<int>(index) + 1});
    }
    void warn(std::size_t index, std::string message) {
        if (all_) result.warnings.push_back({std::move(message), static_cast<int>(index) + 1});
    }

    bool needLines(long long count, const std::string& what) {
        if (count <= static_cast<long long>(lines_.size())) return true;
        error(lines_.size(),
              "too few lines: the file ends at line " + std::to_string(lines_.size()) + " before " + what);
        return false;
    }

    // Whenever this returns nothing an error is already on the list, so callers just return or go
    // on without adding one of their own. Both limits are inclusive.
    std::optional<int> number(std::size_t index, const std::string& what, int minimum,
                              int maximum = std::numeric_limits<int>::max()) {
        if (!needLines(static_cast<long long>(index) + 1, "the " + what)) return std::nullopt;
        const auto value = parseNumber(lines_[index]);
        if (!value) {
            error(index, what + ": " + quoted(lines_[index]) + " is not an integer");
            return std::nullopt;
        }
        if (*value < minimum) {
            error(index, what + " " + std::to_string(*value) + " is below " + std::to_string(minimum));
            return std::nullopt;
        }
        if (*value > maximum) {
            error(index, what + " " + std::to_string(*value) + " is above " + std::to_string(maximum) +
                             ", the most a layout may have");
            return std::nullopt;
        }
        return value;
    }

    // Reads one row line into the grid (when it was allocated); false when the line has an
    // error. The good cells are kept.
    bool readRow(std::size_t index, int layer, int row, int columns, LayerGrid& grid) {
        // The caller has already made sure, with needLines(), that this line exists.
        const std::string_view line = lines_[index];
        const std::string where = "layer " + std::to_string(layer) + " row " + std::to_string(row);
        // Zero rows mark a grid that was not allocated; its cells are checked and counted but not
        // written.
        const bool store = grid.rows > 0;
        bool good = true;
        bool badCell = false; // one report a row is enough
        if (line.size() < static_cast<std::size_t>(columns)) {
            error(index, where + " has " + std::to_string(line.size()) + " characters, fewer than its " +
                             std::to_string(columns) + " columns");
            good = false;
            if (!all_) return false;
        }
        // In check mode a short row is still scanned as far as it goes: with 5 characters for 8
        // columns, cells 0 to 4 are checked.
        const std::size_t readable = std::min(line.size(), static_cast<std::size_t>(columns));
        for (std::size_t c = 0; c < readable; ++c) {
            const char ch = line[c];
            if (ch < '0' || ch > '9') {
                if (!badCell)
                    error(index, where + " column " + std::to_string(c) + ": " + quoted(line.substr(c, 1)) +
                                     " is not a digit 0 to 9");
                badCell = true;
                good = false;
                if (!all_) return false;
                continue;
            }
            if (store) grid.at(row, static_cast<int>(c)) = static_cast<std::uint8_t>(ch - '0');
            // Only a 1 is a block; the other digits are stored in the grid but do not count.
            if (ch == '1') ++board.blocksCount;
        }
        // White space is let through, so the CR of a CRLF file draws no warning: "0110\r" with 4
        // columns leaves just "\r", which trims to nothing.
        if (good && all_ && !trim(line.substr(readable)).empty())
            warn(index, where + " has characters after its " + std::to_string(columns) + " columns; they are ignored");
        return good;
    }
};

} // namespace

Result<void> readLayoutInto(std::string_view text, BoardMatrix& board) {
    Parser parser(text, false);
    parser.run();
    if (parser.failed()) return parser.result.errors.front();
    // Keep the board's own block sizes (a derived class may have set them) and take the rest.
    BoardMatrix read = std::move(parser.board);
    read.ySize = board.ySize;
    read.zSize = board.zSize;
    read.xSize = board.xSize;
    read.ySpace = board.ySpace;
    read.zSpace = board.zSpace;
    read.xSpace = board.xSpace;
    // run() computed these from the parser's own sizes, so they are computed again from the sizes
    // just copied.
    read.computeHalfSizes();
    board = std::move(read);
    return {};
}

Result<BoardMatrix> readLayout(std::string_view text) {
    BoardMatrix board;
    Result<void> read = readLayoutInto(text, board);
    if (!read) return read.error();
    return board;
}

Result<LayoutHead> readLayoutHead(std::string_view text) {
    Parser parser(text, false);
    parser.runHead();
    if (parser.failed()) return parser.result.errors.front();
    // `head` is a member and not a local variable, so without std::move it would be copied.
    return std::move(parser.head);
}

LayoutCheck checkLayout(std::string_view text) {
    Parser parser(text, true);
    parser.run();
    return std::move(parser.result);
}

int layoutRowLine(const BoardMatrix& board, int layer, int row) {
    // Line 3 holds layer 0's row count; every earlier layer adds its three number lines and
    // its rows, and a layer's rows follow its own three number lines.
    int line = 3;
    for (int k = 0; k < layer; ++k) line += 3 + board.LayerZ[static_cast<std::size_t>(k)];
    return line + 3 + row;
}

namespace {

// In a cell, y is the layer, z the row and x the column.
std::string cellText(const CellRef& c) {
    return "layer " + std::to_string(c.y) + " row " + std::to_string(c.z) + " column " + std::to_string(c.x);
}

} // namespace

LayoutCheck checkLayout(std::string_view text, PlayMode mode) {
    LayoutCheck check = checkLayout(text);
    if (!check.ok()) return check;
    // The same text has just passed the same parser without an error, so value() is taken without
    // a test. At least one layer exists, which front() below relies on.
    const Result<BoardMatrix> read = readLayout(text);
    const BoardMatrix& board = read.value();
    if (const auto problem = catalogueSizeProblem(board.LayerCount, board.LayerZ.front(), board.LayerX.front()))
        check.errors.push_back({*problem, 3});
    for (const BuriedBlock& b : findBuriedBlocks(board, mode == PlayMode::DoubleSided))
        check.errors.push_back({cellText(b.block) + ": the free rule can count this block free from the " +
                                    (b.front ? "front" : "back") + " while the block at " + cellText(b.over) +
                                    " lies over it (a hole in layer " + std::to_string(b.holeLayer) +
                                    " between them); fill the hole or clear the cells over it",
                                layoutRowLine(board, b.block.y, b.block.z)});
    // Buried blocks arrive in the order of the search, not of the lines. The stable sort keeps
    // that order for blocks on the same row line.
    std::stable_sort(check.errors.begin(), check.errors.end(),
                     [](const Error& a, const Error& b) { return a.line < b.line; });
    return check;
}

} // namespace levels
