// The picture sheet: a known two-block layout lands where the board's geometry puts it,
// in the shade of its height, on both faces, in the PNG the tool writes.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "LevelTool.h"
#include "Sheet.h"
#include "board/model/LayoutReader.h"

namespace levels::tool {
namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

Rgb pixel(SDL_Surface* s, int x, int y) {
    Uint8 r = 0, g = 0, b = 0;
    const auto* row = static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    Uint32 value = 0;
    std::memcpy(&value, row + static_cast<std::ptrdiff_t>(x) * s->format->BytesPerPixel, s->format->BytesPerPixel);
    SDL_GetRGB(value, s->format, &r, &g, &b);
    return {r, g, b};
}

// The sheet's colours: the card behind the pictures, the edge of a block, the block of
// the far layer and of the near one.
const Rgb kCard{42, 48, 56};
const Rgb kEdge{34, 30, 26};
const Rgb kFar{112, 100, 84};
const Rgb kNear{250, 240, 214};

TEST(Sheet, TwoBlockLayoutIsDrawnWhereTheBoardPutsItOnBothFaces) {
    const fs::path dir = fs::temp_directory_path() / ("quintaro-sheet-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Layer 0 holds a block in column 0, layer 1 one in column 2: from the front the right
    // one is near, from the back (the board turned over) the left one.
    const char* layout = "Pair\n2\n1\n3\n4\n100\n1\n3\n4\n001\n";
    std::ofstream(dir / "d1.txt", std::ios::binary) << layout;
    const fs::path png = dir / "sheet.png";
    std::ostringstream out, err;
    ASSERT_EQ(run({"sheet", dir.string(), "--out", png.string(), "--deals", "3"}, out, err), 0) << err.str();

    std::unique_ptr<SDL_Surface, SurfaceFree> image(IMG_Load(png.string().c_str()));
    ASSERT_TRUE(image) << IMG_GetError();
    SheetEntry entry;
    entry.file = "d1";
    entry.board = readLayout(layout).value();
    const std::vector<SheetEntry> entries{entry};
    const SheetLayout sheet(entries);
    ASSERT_EQ(image->w, sheet.width());
    ASSERT_EQ(image->h, sheet.height());

    struct Case {
        int block;
        bool back;
        Rgb colour;
    };
    const Case cases[] = {{0, false, kFar}, {1, false, kNear}, {0, true, kNear}, {1, true, kFar}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "block " << c.block << (c.back ? " from the back" : " from the front"));
        const SheetRect r = sheet.block(0, c.block, c.back);
        EXPECT_GT(r.w, 8);
        EXPECT_GT(r.h, r.w) << "a block is longer along its rows than across";
        EXPECT_EQ(pixel(image.get(), r.x + r.w / 2, r.y + r.h / 2), c.colour);
        EXPECT_EQ(pixel(image.get(), r.x, r.y + r.h / 2), kEdge);
        EXPECT_EQ(pixel(image.get(), r.x - 2, r.y + r.h / 2), kCard) << "nothing beside it";
    }
    // The back picture is the front one mirrored: the column-0 block is on the left from
    // the front and on the right from the back.
    EXPECT_LT(sheet.block(0, 0, false).x, sheet.block(0, 1, false).x);
    EXPECT_GT(sheet.block(0, 0, true).x, sheet.block(0, 1, true).x);
    // The empty middle column stays the card's colour.
    const SheetRect left = sheet.block(0, 0, false);
    const SheetRect right = sheet.block(0, 1, false);
    EXPECT_EQ(pixel(image.get(), (left.x + left.w + right.x) / 2, left.y + left.h / 2), kCard);
    fs::remove_all(dir);
}

TEST(Sheet, EmptyFolderOrBadFontIsAnError) {
    const fs::path dir = fs::temp_directory_path() / ("quintaro-sheet-bad-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ostringstream out, err;
    EXPECT_EQ(run({"sheet", dir.string(), "--out", (dir / "x.png").string()}, out, err), 1);
    EXPECT_NE(err.str().find("no layout files"), std::string::npos) << err.str();
    std::ofstream(dir / "s1.txt", std::ios::binary) << "Row\n1\n1\n2\n4\n11\n";
    std::ostringstream err2;
    EXPECT_EQ(run({"sheet", dir.string(), "--out", (dir / "x.png").string(), "--deals", "2", "--font",
                   (dir / "missing.ttf").string()},
                  out, err2),
              1);
    EXPECT_NE(err2.str().find("cannot open the font"), std::string::npos) << err2.str();
    EXPECT_FALSE(fs::exists(dir / "x.png"));
    std::ostringstream err3;
    EXPECT_EQ(run({"sheet", dir.string()}, out, err3), 2) << "--out is needed";
    fs::remove_all(dir);
}

} // namespace
} // namespace levels::tool
