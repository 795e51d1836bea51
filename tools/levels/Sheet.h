#pragma once

#include <string>
#include <vector>

#include "board/model/BoardMatrix.h"
#include "board/model/PlayMode.h"

namespace levels::tool {

// One layout of a picture sheet, with what its card says under the picture.
struct SheetEntry {
    std::string file; // "d1"
    std::string name; // the name line
    PlayMode mode = PlayMode::DoubleSided;
    BoardMatrix board;
    double winRate = 0.0;      // percent
    double randomPlayer = 0.0; // percent
};

// A rectangle of the sheet in pixels, origin at the top left.
struct SheetRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// Where everything of a sheet goes: cards in rows of `kColumns`, double-sided layouts
// first under a heading of their own, then single-sided ones. A card shows the board from
// above as the game places its blocks (board/model geometry), the front on the left and,
// for a double-sided layout, the back (the board turned over) on the right, each block
// shaded by its height toward the viewer.
class SheetLayout {
public:
    static constexpr int kColumns = 5;
    static constexpr int kCardWidth = 280;
    static constexpr int kPicture = 150; // height of the picture area of a card
    static constexpr int kText = 44;     // two lines of text under it
    static constexpr int kHeading = 44;  // a mode's heading
    static constexpr int kMargin = 12;   // around cards and pictures
    static constexpr float kPixelsPerUnit = 16.0f;

    explicit SheetLayout(const std::vector<SheetEntry>& entries);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<SheetRect>& headings() const { return headings_; }
    SheetRect card(std::size_t entry) const { return cards_[entry]; }
    // The block's footprint in the front picture (back = false) or the back picture.
    SheetRect block(std::size_t entry, int blockIndex, bool back) const;

private:
    const std::vector<SheetEntry>& entries_;
    std::vector<SheetRect> cards_;
    std::vector<SheetRect> headings_;
    int width_ = 0;
    int height_ = 0;
};

// Draws the sheet and writes it as PNG. An empty string when done, else what went wrong.
std::string writeSheet(const std::vector<SheetEntry>& entries, const std::string& fontPath, const std::string& pngPath);

} // namespace levels::tool
