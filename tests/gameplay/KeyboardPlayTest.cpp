// Play by keyboard: the focus ring among the free blocks, Enter and Space as a tap, and the
// letter keys for the hint, the shuffle, the turn and undo.

#include "PlaySceneFixture.h"

#include "engine/Camera.h"
#include "gameplay/KeyboardPlay.h"

#include <gtest/gtest.h>

#include <array>

namespace gameplay_test {
namespace {

using engine::Vec2;

KeyboardPlay& keys(PlayScene& t) { return *t.find("Main Camera")->getComponent<KeyboardPlay>(); }

int faceOf(const engine::GameObject* block) { return levels::parseBlockName(block->name())->face; }

// The block under the ring, checked to be the ring's parent and free from the face seen.
engine::GameObject* ringBlock(PlayScene& t) {
    engine::GameObject* block = keys(t).focused();
    if (!block) return nullptr;
    const engine::Transform* ring = block->transform().find("focusRing");
    EXPECT_TRUE(ring && !ring->gameObject().destroyed()) << "the ring is drawn on " << block->name();
    const auto p = levels::parseBlockName(block->name());
    EXPECT_TRUE(t.board().checkRemovePossibility(p->x, p->y, p->z)) << block->name() << " is free";
    return block;
}

TEST(KeyboardPlay, DirectionPicksTheNearestPointThatWay) {
    // A plus of points round the middle (100, 100), and one far along the diagonal.
    const std::array<Vec2, 5> points{Vec2{100, 160}, Vec2{160, 100}, Vec2{100, 40}, Vec2{40, 100}, Vec2{300, 290}};
    const struct {
        const char* name;
        Vec2 direction;
        std::optional<std::size_t> expected;
    } cases[] = {
        {"up", {0, 1}, 0},
        {"right", {1, 0}, 1},
        {"down", {0, -1}, 2},
        {"left", {-1, 0}, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyboardPlay::nextInDirection(points, {100, 100}, c.direction), c.expected) << c.name;
    // Far across the way, the diagonal point is taken only when nothing lies nearer the way;
    // from it nothing lies further right or up.
    EXPECT_EQ(KeyboardPlay::nextInDirection(points, {160, 100}, {1, 0}), 4u);
    EXPECT_EQ(KeyboardPlay::nextInDirection(points, {100, 40}, {1, 0}), 1u);
    EXPECT_EQ(KeyboardPlay::nextInDirection(points, {300, 290}, {1, 0}), std::nullopt);
    EXPECT_EQ(KeyboardPlay::nextInDirection(points, {300, 290}, {0, 1}), std::nullopt);
    // A point a few pixels ahead but far across (the same column under perspective) is not
    // that way.
    const std::array<Vec2, 1> column{Vec2{103, 250}};
    EXPECT_EQ(KeyboardPlay::nextInDirection(column, {100, 100}, {1, 0}), std::nullopt);
    // Beside a point on the way, a nearer one across the way loses to one straight ahead.
    const std::array<Vec2, 2> row{Vec2{130, 150}, Vec2{180, 100}};
    EXPECT_EQ(KeyboardPlay::nextInDirection(row, {100, 100}, {1, 0}), 1u);
    EXPECT_EQ(KeyboardPlay::nearest(points, {150, 90}), 1u);
    EXPECT_EQ(KeyboardPlay::nearest(std::span<const Vec2>{}, {0, 0}), std::nullopt);
}

TEST(KeyboardPlay, RingShowsOnlyAfterTheFirstKeyAndStaysOnFreeBlocks) {
    PlayScene t(Mode::Single);
    t.startFreePlay(layouts::kGrid);
    t.frames(2);
    EXPECT_EQ(t.objectsNamed("focusRing"), 0) << "no ring before a key";
    t.tapBlock(0);
    EXPECT_EQ(t.objectsNamed("focusRing"), 0) << "a tap is no key";
    t.key("DownArrow");
    t.frames(1);
    ASSERT_NE(ringBlock(t), nullptr);
    EXPECT_EQ(t.objectsNamed("focusRing"), 1);
    // Every arrow keeps the ring on a free block (the grid's outer columns), and left and
    // right move it between the columns.
    engine::GameObject* start = ringBlock(t);
    t.key("RightArrow");
    engine::GameObject* right = ringBlock(t);
    t.key("LeftArrow");
    engine::GameObject* left = ringBlock(t);
    EXPECT_NE(right, left);
    EXPECT_TRUE(start == right || start == left) << start->name() << " " << right->name() << " " << left->name();
    for (const char* k : {"UpArrow", "UpArrow", "DownArrow", "DownArrow", "DownArrow", "LeftArrow"}) {
        t.key(k);
        EXPECT_NE(ringBlock(t), nullptr) << k;
        EXPECT_EQ(t.objectsNamed("focusRing"), 1) << k;
    }
}

// A player with only a keyboard: the ring walks the free blocks with the arrows, Enter takes
// the focused block when its face has a free partner, and the partner is found the same way.
TEST(KeyboardPlay, KeyboardAloneWinsASmallBoard) {
    for (const char* take : {"Enter", "Space"}) {
        SCOPED_TRACE(take);
        PlayScene t(Mode::Single);
        t.startFreePlay(layouts::kRows);
        t.deal({1, 2, 2, 1, 3, 4, 4, 3});
        t.key("RightArrow");
        const std::array<const char*, 4> walk{"RightArrow", "DownArrow", "LeftArrow", "UpArrow"};
        int presses = 0;
        while (t.board().blocksCount > 0 && presses < 200) {
            engine::GameObject* at = ringBlock(t);
            ASSERT_NE(at, nullptr);
            if (t.controller().countOfSelection == 1 && faceOf(at) == t.controller().selectedBlocksIDs[0] &&
                t.controller().selectedBlocksNumbers[0] != levels::parseBlockName(at->name())->index) {
                t.key(take);
                t.run("wait 0.6");
            } else if (t.controller().countOfSelection == 0) {
                t.key(take);
            } else {
                t.key(walk[static_cast<std::size_t>(presses / 3) % walk.size()]);
            }
            ++presses;
        }
        EXPECT_EQ(t.board().blocksCount, 0) << "won in " << presses << " presses";
        t.frames(3);
        EXPECT_TRUE(t.controller().GameWin);
        EXPECT_EQ(t.text("blockCountText"), "0");
        EXPECT_EQ(t.objectsNamed("youWinMessage"), 1);
        EXPECT_EQ(t.errorLines(), 0);
    }
}

TEST(KeyboardPlay, LetterKeysDoWhatTheButtonsDo) {
    {
        PlayScene t(Mode::Double);
        t.startFreePlay(layouts::kSlab);
        t.key("T");
        EXPECT_EQ(t.board().currentSide, levels::Side::Back) << "T turns the board";
        EXPECT_TRUE(t.clipPlaying("rotateToBackRight"));
        t.run("wait 0.6");
        t.key("T");
        EXPECT_EQ(t.board().currentSide, levels::Side::Front);
    }
    {
        PlayScene t(Mode::Single);
        t.startFreePlay(layouts::kSlab);
        t.key("T");
        EXPECT_EQ(t.board().currentSide, levels::Side::Front) << "a single-sided board never turns";
    }
    {
        PlayScene t(Mode::Single);
        t.startFreePlay(layouts::kRows);
        t.deal({1, 2, 2, 1, 3, 4, 4, 3});
        t.key("H");
        t.frames(1);
        EXPECT_EQ(t.objectsNamed("hint"), 2) << "H shows the hinted pair";
        t.key("S");
        t.run("wait 1.5");
        EXPECT_EQ(t.text("shuffleCountText"), "2") << "S shuffles";
    }
    {
        PlayScene t(Mode::Single);
        t.startFreePlay(layouts::kRows);
        t.deal({1, 2, 2, 1, 3, 4, 4, 3});
        t.tapBlock(0);
        t.tapBlock(3);
        t.run("wait 0.6");
        ASSERT_EQ(t.board().blocksCount, 6);
        t.key("Z");
        t.run("wait 0.2");
        EXPECT_EQ(t.board().blocksCount, 8) << "Z alone undoes";
    }
}

TEST(KeyboardPlay, RingStaysOnTheScreenOfAZoomedBoard) {
    PlayScene t(Mode::Single);
    t.startFreePlay(layouts::kGrid);
    const engine::Camera& camera = *t.find("Main Camera")->getComponent<engine::Camera>();
    auto onScreen = [&](const engine::GameObject& block) {
        const engine::Vec3 p = camera.worldToScreenPoint(block.transform().position());
        return p.x >= 0 && p.y >= 0 && p.x <= 1080 && p.y <= 1920;
    };
    // Zoomed about the leftmost block: the grid's free right column leaves the screen.
    engine::GameObject* left = t.block(0);
    for (int j = 1; j < 12; ++j)
        if (camera.worldToScreenPoint(t.block(j)->transform().position()).x <
            camera.worldToScreenPoint(left->transform().position()).x)
            left = t.block(j);
    const engine::Vec3 at = camera.worldToScreenPoint(left->transform().position());
    t.run("wheel " + std::to_string(at.x) + " " + std::to_string(at.y) + " 8");
    int beyond = 0;
    for (const auto& ref : t.board().blocksOnLevel)
        if (!onScreen(*ref.get())) ++beyond;
    ASSERT_GT(beyond, 0) << "the zoom puts blocks beyond the edges";
    int seen = 0;
    for (const char* k : {"LeftArrow", "RightArrow", "RightArrow", "RightArrow", "UpArrow", "RightArrow", "DownArrow",
                          "DownArrow", "RightArrow"}) {
        t.key(k);
        if (engine::GameObject* focus = keys(t).focused()) {
            ++seen;
            EXPECT_TRUE(onScreen(*focus)) << k << " took the ring off the screen to " << focus->name();
        }
    }
    EXPECT_GT(seen, 0);
}

TEST(KeyboardPlay, KeysDoNothingUnderADialog) {
    PlayScene t(Mode::Double);
    t.startFreePlay(layouts::kSlab);
    t.key("Escape");
    t.frames(1);
    ASSERT_EQ(t.objectsNamed("levelExitMessage"), 1);
    for (const char* k : {"RightArrow", "Enter", "T", "S", "H"}) t.key(k);
    t.frames(2);
    EXPECT_EQ(t.board().currentSide, levels::Side::Front);
    EXPECT_EQ(t.objectsNamed("focusRing"), 0);
    EXPECT_EQ(t.text("shuffleCountText"), "3");
    EXPECT_EQ(t.controller().countOfSelection, 0);
}

TEST(KeyboardPlay, RingFollowsToAFreeBlockWhenItsBlockGoes) {
    PlayScene t(Mode::Single);
    t.startFreePlay(layouts::kRows);
    t.deal({1, 2, 2, 1, 3, 4, 4, 3});
    t.key("Enter"); // shows the ring
    engine::GameObject* first = ringBlock(t);
    ASSERT_NE(first, nullptr);
    const int face = faceOf(first);
    t.key("Enter"); // selects it
    EXPECT_EQ(t.controller().countOfSelection, 1);
    // Its partner by mouse: the ring's block goes and the ring moves to a block still free.
    for (int j = 0; j < 8; ++j)
        if (t.block(j) && t.block(j) != first && faceOf(t.block(j)) == face) {
            t.tapBlock(j);
            break;
        }
    t.frames(1);
    EXPECT_EQ(t.board().blocksCount, 6);
    engine::GameObject* now = ringBlock(t);
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now, first);
    t.run("wait 0.6");
    EXPECT_EQ(t.objectsNamed("focusRing"), 1) << "the old ring did not fly off with its block";
}

} // namespace
} // namespace gameplay_test
