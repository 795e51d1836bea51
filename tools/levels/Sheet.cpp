/*
 * Draws a contact sheet of board layouts as one PNG, a card per entry with its picture above two
 * lines of text. SheetLayout first fixes every rectangle from the entries alone, then writeSheet
 * paints into them: background, headings, cards, blocks from far to near, and text. Entries have
 * to be grouped, double-sided first and single-sided after, since layout and painting both walk
 * them in that order and match headings and cards by position. Failures come back as a message,
 * and an empty string means the picture was written.
 */
#include "Sheet.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <memory>
#include <sstream>

namespace levels::tool {

namespace {

struct Colour {
    Uint8 r, g, b;
};

constexpr Colour kBackground{28, 32, 38};
constexpr Colour kCardColour{42, 48, 56};
constexpr Colour kEdge{34, 30, 26};
constexpr Colour kLow{112, 100, 84};   // a block on the slab
constexpr Colour kHigh{250, 240, 214}; // a block of the nearest layer
constexpr Colour kTitle{236, 236, 236};
constexpr Colour kStats{168, 176, 186};

// The shade of a block `level` layers up from the far side of a stack of `layers`.
Colour shade(int level, int layers) {
    // Runs from 0 at the far layer to 1 at the nearest. Level 1 of 3 gives t = 0.5 and the colour
    // 181, 170, 149. A single layer takes the bright end, which also avoids dividing by zero.
    const float t = layers > 1 ? static_cast<float>(level) / static_cast<float>(layers - 1) : 1.0f;
    auto mix = [t](Uint8 a, Uint8 b) {
        return static_cast<Uint8>(std::lround(static_cast<float>(a) + (static_cast<float>(b) - a) * t));
    };
    return {mix(kLow.r, kHigh.r), mix(kLow.g, kHigh.g), mix(kLow.b, kHigh.b)};
}

void fill(SDL_Surface* surface, const SheetRect& r, Colour c) {
    SDL_Rect rect{r.x, r.y, r.w, r.h};
    SDL_FillRect(surface, &rect, SDL_MapRGB(surface->format, c.r, c.g, c.b));
}

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct FontClose {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;
using Font = std::unique_ptr<TTF_Font, FontClose>;

// Draws one line with its top left corner at x, y. Text wider than maxWidth is cut off at that
// pixel, neither wrapped nor shrunk, and a line that cannot be rendered is left out without
// stopping the sheet.
void text(SDL_Surface* surface, TTF_Font* font, const std::string& line, int x, int y, Colour c, int maxWidth) {
    if (line.empty()) return;
    Surface rendered(TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{c.r, c.g, c.b, 255}));
    if (!rendered) return;
    SDL_Rect source{0, 0, std::min(rendered->w, maxWidth), rendered->h};
    SDL_Rect target{x, y, source.w, source.h};
    SDL_BlitSurface(rendered.get(), &source, surface, &target);
}

// The value is already in percent and is not scaled: 42.5 becomes "42.5%".
std::string percentText(double value) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(1) << value << "%";
    return s.str();
}

// The picture area of a card for one face: the left half (or all of a single-sided card)
// for the front, the right half for the back.
SheetRect pictureArea(const SheetRect& card, PlayMode mode, bool back) {
    const int m = SheetLayout::kMargin;
    if (mode == PlayMode::SingleSided) return {card.x + m, card.y + m, card.w - 2 * m, SheetLayout::kPicture};
    // Three margins: left, between the halves and right. A card 430 wide with margins of 10 has
    // halves of 200, the back one starting 220 from the card's edge.
    const int half = (card.w - 3 * m) / 2;
    return {card.x + m + (back ? half + m : 0), card.y + m, half, SheetLayout::kPicture};
}

} // namespace

SheetLayout::SheetLayout(const std::vector<SheetEntry>& entries) : entries_(entries) {
    const int cardHeight = kPicture + kText + 2 * kMargin;
    width_ = kMargin + kColumns * (kCardWidth + kMargin);
    int y = 0;
    std::size_t i = 0;
    // `i` carries on from one mode to the next, so cards_[i] belongs to entries[i]. A mode without
    // entries gets no heading and takes no height.
    for (PlayMode mode : {PlayMode::DoubleSided, PlayMode::SingleSided}) {
        int column = 0;
        bool any = false;
        for (; i < entries.size() && entries[i].mode == mode; ++i) {
            if (!any) {
                headings_.push_back({kMargin, y + kMargin, width_ - 2 * kMargin, kHeading - kMargin});
                y += kHeading;
                any = true;
            }
            // The row is broken only when another card needs room, so a last row that is exactly
            // full is not followed by an empty one.
            if (column == kColumns) {
                column = 0;
                y += cardHeight + kMargin;
            }
            cards_.push_back({kMargin + column * (kCardWidth + kMargin), y, kCardWidth, cardHeight});
            ++column;
        }
        // Closes the last row, full or not, before the next heading.
        if (any) y += cardHeight + kMargin;
    }
    // With no entries the height would be 0, so one pixel row is kept for the surface.
    height_ = std::max(y, 1);
}

// `blockIndex` counts in the order of blockCells(), the order writeSheet uses as well. The board's
// origin falls on the centre of the picture area.
SheetRect SheetLayout::block(std::size_t entry, int blockIndex, bool back) const {
    const SheetEntry& e = entries_[entry];
    const BoardMatrix& b = e.board;
    const SheetRect area = pictureArea(cards_[entry], e.mode, back);
    const CellRef c = b.blockCells()[static_cast<std::size_t>(blockIndex)];
    const glm::vec3 p = b.blockPosition(c.y, c.z, c.x);
    // From above the front, +x is to the right and -z down the picture; the board turned
    // over (about its z axis) shows -x to the right.
    const float x = back ? -p.x : p.x;
    const float s = kPixelsPerUnit;
    const float cx = static_cast<float>(area.x) + static_cast<float>(area.w) * 0.5f + x * s;
    const float cy = static_cast<float>(area.y) + static_cast<float>(area.h) * 0.5f - p.z * s;
    // The edges are rounded, not the size, so neighbours meet without gaps. Blocks 10.4 wide
    // starting at 0 have edges at 0, 10 and 21, making them 10 and 11 pixels wide.
    const int left = static_cast<int>(std::lround(cx - b.xSize * 0.5f * s));
    const int top = static_cast<int>(std::lround(cy - b.zSize * 0.5f * s));
    const int right = static_cast<int>(std::lround(cx + b.xSize * 0.5f * s));
    const int bottom = static_cast<int>(std::lround(cy + b.zSize * 0.5f * s));
    return {left, top, right - left, bottom - top};
}

std::string writeSheet(const std::vector<SheetEntry>& entries, const std::string& fontPath,
                       const std::string& pngPath) {
    if (TTF_Init() != 0) return std::string("cannot start the font library: ") + TTF_GetError();
    // Declared before the fonts because locals are destroyed in reverse order: the fonts must be
    // closed before TTF_Quit runs, on the early returns too.
    struct TtfQuit {
        ~TtfQuit() { TTF_Quit(); }
    } quit;
    Font title(TTF_OpenFont(fontPath.c_str(), 17));
    Font small(TTF_OpenFont(fontPath.c_str(), 12));
    Font heading(TTF_OpenFont(fontPath.c_str(), 22));
    if (!title || !small || !heading) return fontPath + ": cannot open the font: " + TTF_GetError();

    const SheetLayout layout(entries);
    Surface sheet(SDL_CreateRGBSurfaceWithFormat(0, layout.width(), layout.height(), 32, SDL_PIXELFORMAT_RGBA32));
    if (!sheet) return std::string("cannot make the picture: ") + SDL_GetError();
    // A new surface starts fully transparent, so the gaps between cards need this fill.
    fill(sheet.get(), {0, 0, layout.width(), layout.height()}, kBackground);

    std::size_t headingIndex = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const SheetEntry& e = entries[i];
        // A change of mode is where the layout added a heading, so the two stay in step.
        if (i == 0 || entries[i - 1].mode != e.mode) {
            const SheetRect h = layout.headings()[headingIndex++];
            text(sheet.get(), heading.get(), e.mode == PlayMode::DoubleSided ? "Double-sided" : "Single-sided", h.x,
                 h.y, kTitle, h.w);
        }
        const SheetRect card = layout.card(i);
        fill(sheet.get(), card, kCardColour);
        const std::vector<CellRef> cells = e.board.blockCells();
        for (bool back : {false, true}) {
            if (back && e.mode == PlayMode::SingleSided) break;
            // Far layers first, so nearer blocks lie over them.
            std::vector<int> order(cells.size());
            for (std::size_t j = 0; j < cells.size(); ++j) order[j] = static_cast<int>(j);
            // From the back the highest layer is the farthest, so the order flips. Blocks of one
            // layer keep their index order.
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                const int ya = cells[static_cast<std::size_t>(a)].y;
                const int yb = cells[static_cast<std::size_t>(b)].y;
                return back ? ya > yb : ya < yb;
            });
            for (int j : order) {
                const int layer = cells[static_cast<std::size_t>(j)].y;
                // Counted from the far side of the face being shown: in a stack of 4, layer 0 is
                // level 0 from the front but level 3, the brightest, from the back.
                const int level = back ? e.board.LayerCount - 1 - layer : layer;
                const SheetRect r = layout.block(i, j, back);
                fill(sheet.get(), r, kEdge);
                // Inset by one pixel on every side, which leaves the edge colour as an outline
                // between touching blocks of the same shade.
                fill(sheet.get(), {r.x + 1, r.y + 1, r.w - 2, r.h - 2}, shade(level, e.board.LayerCount));
            }
        }
        const int textY = card.y + SheetLayout::kMargin + SheetLayout::kPicture + 4;
        const int textX = card.x + SheetLayout::kMargin;
        const int textW = card.w - 2 * SheetLayout::kMargin;
        text(sheet.get(), title.get(), e.file + "  " + e.name, textX, textY, kTitle, textW);
        text(sheet.get(), small.get(),
             std::to_string(e.board.blocksCount) + " blocks \u00b7 won " + percentText(e.winRate) + " \u00b7 random " +
                 percentText(e.randomPlayer),
             textX, textY + 22, kStats, textW);
    }
    if (IMG_SavePNG(sheet.get(), pngPath.c_str()) != 0)
        return pngPath + ": cannot write the picture: " + IMG_GetError();
    return {};
}

} // namespace levels::tool
