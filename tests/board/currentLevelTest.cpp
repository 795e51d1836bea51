/*
 * Checks how a board gets from a layout text to playable blocks: a text is written as a level
 * file, readLevelFromAssets parses it, buildLevel places block objects under the pyramid, and
 * countFreePair finds the free blocks and marks them. The tests compare three views that must
 * agree: the layout behind board(), the objects in blocksOnLevel, and the cell, index and face
 * that parseBlockName reads from a block's name. Order matters throughout, as reading comes before
 * building and building before counting. Destroyed objects stay in the scene until the frame ends,
 * so tests call board.frames(1) before they look for them to be gone.
 */
#include "board/currentLevel.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "BoardSceneSupport.h"
#include "board/model/BlockName.h"
#include "board/model/FreePairCount.h"
#include "engine/BoxCollider.h"
#include "engine/Rendering.h"

namespace levels {
namespace {

using GameSettings::CurrentState;
using GameSettings::StaticSettingsForMap;
using test::BoardScene;

// Two rows of four blocks (no shift) under one row of two shifted half a column.
using test::kExampleLayout;

// Two layers of two blocks in one row: layer 0 only free from the back, layer 1 only from
// the front.
constexpr const char* kTwoFaces = "Faces\n2\n1\n2\n4\n11\n1\n2\n4\n11\n";

// 40 blocks in one layer; with the middle blocks of each row held by their neighbours.
std::string wideLayout() {
    // Header order is name, layer count, then for the layer its rows, columns and shift. Here that
    // is 1 layer of 5 rows and 8 columns with shift 4, so the loop must add exactly 5 lines of 8
    // cells: 5 x 8 = 40 blocks, an even number as the reader requires.
    std::string text = "Wide\n1\n5\n8\n4\n";
    for (int r = 0; r < 5; ++r) text += "11111111\n";
    return text;
}

using test::near;

bool sameRotation(engine::Quat a, engine::Vec3 degrees) {
    return std::abs(glm::dot(a, engine::eulerToQuat(degrees))) > 0.9999f;
}

// Holds one scene and at most one level for a test. The level starts out empty, so a test that
// wants a different file or mode can construct its own currentLevel on board.scene() instead of
// calling readExample.
class CurrentLevelTest : public ::testing::Test {
protected:
    BoardScene board;

    // A board read from `text`, handed in as level "d1" of that mode.
    currentLevel& readExample(const char* text = kExampleLayout, PlayMode mode = PlayMode::DoubleSided) {
        // The file has to exist before readLevelFromAssets runs. A second call in the same test
        // overwrites d1 and replaces the stored level, so a reference taken from the first call
        // then names the new one.
        board.writeLevel("d1", text);
        level.emplace(board.scene(), LevelChoice{"d1", mode});
        level->readLevelFromAssets();
        // An EXPECT and not an ASSERT, since the ASSERT macros return without a value and do not
        // compile in a function that returns a reference. After a failed read the test therefore
        // carries on with an empty board.
        EXPECT_TRUE(level->loaded()) << level->readError().value_or("");
        return *level;
    }

    // Declared after board and so destroyed before it: the level is gone by the time the scene it
    // was built on is torn down.
    std::optional<currentLevel> level;
};

// --- Which file is read -------------------------------------------------------------

TEST_F(CurrentLevelTest, ReadsTheFileItIsHandedWhateverTheSharedState) {
    // The level name inside a file equals its file name, so LevelName tells below which of the
    // four was read. The rest of the text is 1 layer of 1 row and 2 columns, which gives the
    // blocksCount of 2.
    for (const char* name : {"d1", "d2", "s1", "s2"}) board.writeLevel(name, std::string(name) + "\n1\n1\n2\n4\n11\n");
    // The shared state points elsewhere: the board does not look at it.
    CurrentState::SelectedDualLevelFile = "d1";
    // Between them the shared fields name d1, s1 and d2 but not s2, so a board called s2 can only
    // have come from the LevelChoice.
    CurrentState::SelectedSingleLevelFile = "s1";
    StaticSettingsForMap::SelectedDualLevelFile = "d2";
    StaticSettingsForMap::MapGame = true;
    CurrentState::gui_switcher2 = false;

    currentLevel level(board.scene(), LevelChoice{"s2", PlayMode::SingleSided});
    level.readLevelFromAssets();
    ASSERT_TRUE(level.loaded());
    EXPECT_EQ(level.board().LevelName, "s2");
    EXPECT_EQ(level.blocksCount, 2);
    EXPECT_EQ(level.choice().mode, PlayMode::SingleSided);
}

// --- A file the game cannot read ------------------------------------------------------

struct BadFileCase {
    // Becomes the suffix of the generated test name, so it has to be unique in the suite and made
    // of letters, digits or underscores.
    const char* label;
    std::string selected;            // the file handed to the board
    // Left empty when no file should be written, which is how the missing file cases are made.
    std::optional<std::string> text; // written as "d1" when set
    const char* logged;              // part of the one error line
};

// A valid layout on purpose: where it is used, the name alone can make the read fail. If a bad
// name were shortened or resolved to d1, the load would succeed and the test would notice.
const char* const kGoodD1 = "Good\n1\n1\n2\n4\n11\n";

// Adds the parameter through WithParamInterface because the fixture already derives from
// testing::Test. The other parameterised suites below are put together the same way.
class UnreadableLayoutTest : public CurrentLevelTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(UnreadableLayoutTest, LoggedOnceAndTheBoardStaysEmpty) {
    const BadFileCase& c = GetParam();
    if (c.text) board.writeLevel("d1", *c.text);

    currentLevel level(board.scene(), LevelChoice{c.selected, PlayMode::DoubleSided});
    level.readLevelFromAssets();
    EXPECT_FALSE(level.loaded());
    // Stops the test when there is no error text, because the message two checks further down
    // dereferences the optional.
    ASSERT_TRUE(level.readError());
    EXPECT_EQ(board.errorLines(), 1);
    EXPECT_TRUE(board.log().contains(c.logged)) << *level.readError();
    EXPECT_EQ(level.board().LayerCount, 0);
    EXPECT_EQ(level.blocksCount, 0);
    EXPECT_TRUE(level.board().LevelMatrix.empty());

    // The play scene may still go through its build step: nothing is placed, nothing breaks.
    level.buildLevel();
    EXPECT_EQ(level.countFreePair(), 0);
    EXPECT_TRUE(level.blocksOnLevel.empty());
    EXPECT_TRUE(board.scene().findAllWithTag("block").empty());
    // Still one line after buildLevel and countFreePair: building an unread board must not log a
    // second error.
    EXPECT_EQ(board.errorLines(), 1);
}

INSTANTIATE_TEST_SUITE_P(All, UnreadableLayoutTest,
                         ::testing::Values(BadFileCase{"missing", "d7", std::nullopt, "Levels/d7"},
                                           BadFileCase{"nothingSelected", "", std::nullopt, "Levels/"},
                                           BadFileCase{"shortRow", "d1", "Bad\n1\n2\n4\n4\n1111\n11\n", "Levels/d1:7:"},
                                           BadFileCase{"notANumber", "d1", "Bad\ntwo\n", "Levels/d1:2:"},
                                           BadFileCase{"oddBlocks", "d1", "Bad\n1\n1\n3\n4\n111\n",
                                                       "odd number of blocks"},
                                           // Names from a stored catalogue that are no plain
                                           // names, beside a good d1: the NUL one read d1.
                                           BadFileCase{"nameWithNul", std::string("d1\0x", 4), kGoodD1, "is refused"},
                                           BadFileCase{"nameWithSeparator", "sub/d1", kGoodD1, "path separator"},
                                           BadFileCase{"nameClimbingOut", "../Levels/d1", kGoodD1, "is refused"},
                                           BadFileCase{"nameWithLineBreak", "d1\n", kGoodD1, "control character"}),
                         [](const auto& info) { return std::string(info.param.label); });

// --- Placement ----------------------------------------------------------------------

TEST_F(CurrentLevelTest, BlocksSitAtTheirCellsUnderThePyramidInBlockIndexOrder) {
    currentLevel& l = readExample();
    l.localSize = 0.8f;
    l.buildLevel();

    // Layer 0 has 2 x 4 blocks and layer 1 has 2, so indices 0 to 7 belong to layer 0 and 8 and 9
    // to layer 1. An ASSERT, because the loop indexes blocksOnLevel by cell number.
    ASSERT_EQ(l.blocksOnLevel.size(), 10u);
    const std::vector<CellRef> cells = l.board().blockCells();
    std::map<int, int> faces;
    for (std::size_t j = 0; j < cells.size(); ++j) {
        engine::GameObject* block = l.blocksOnLevel[j].get();
        ASSERT_NE(block, nullptr);
        const auto parsed = parseBlockName(block->name());
        ASSERT_TRUE(parsed) << block->name();
        // In a name and in a CellRef, x is the column, y the layer and z the row.
        EXPECT_EQ((CellRef{parsed->x, parsed->y, parsed->z}), cells[j]);
        EXPECT_EQ(parsed->index, static_cast<int>(j));
        EXPECT_GE(parsed->face, 1);
        EXPECT_LE(parsed->face, 38);
        ++faces[parsed->face];
        EXPECT_EQ(block->tag(), "block");
        EXPECT_NE(block->getComponent<engine::BoxCollider>(), nullptr);
        EXPECT_EQ(block->transform().parent(), &board.pyramid().transform());
        // Mind the argument order: blockPosition takes layer, row, column, which is y, z, x of the
        // cell. The comparison uses local positions, so the 0.8 scale of the pyramid does not
        // enter into it.
        EXPECT_EQ(near(block->transform().localPosition()),
                  near(l.board().blockPosition(cells[j].y, cells[j].z, cells[j].x)));
    }
    // Faces are dealt at random, so the test does not expect particular ones, only that every face
    // dealt occurs an even number of times and can be matched away.
    for (const auto& [face, count] : faces) EXPECT_EQ(count % 2, 0) << "face " << face;
    EXPECT_EQ(board.pyramid().transform().localScale(), engine::Vec3(0.8f));
    // Layer 1 (shift 3) lies half a column further along +x than layer 0 (shift 4).
    EXPECT_NEAR(l.blocksOnLevel[8]->transform().localPosition().x - l.blocksOnLevel[0]->transform().localPosition().x,
                0.335f, 1e-4f);
}

// The pyramid is moved away first, so the check cannot pass merely because it was at the origin
// already.
TEST_F(CurrentLevelTest, BuildMovesThePyramidToTheOrigin) {
    currentLevel& l = readExample();
    board.pyramid().transform().setPosition({3.0f, 1.0f, -2.0f});
    l.buildLevel();
    EXPECT_EQ(board.pyramid().transform().position(), engine::Vec3(0.0f));
}

TEST_F(CurrentLevelTest, RebuildPlacesTheBlocksLeftAtTheirOldPlacesNumberedAfresh) {
    currentLevel& l = readExample();
    l.buildLevel();
    // Keyed by layer, row and column and not by index, because the rebuild gives the remaining
    // blocks new indices while their cells stay the same.
    std::map<std::tuple<int, int, int>, engine::Vec3> placeOf;
    for (const auto& ref : l.blocksOnLevel) {
        const auto b = *parseBlockName(ref->name());
        placeOf[{b.y, b.z, b.x}] = ref->transform().localPosition();
    }

    // Take two blocks of layer 0, row 1, as a matched pair would.
    l.removeBlock(0, 0, 1);
    // Arguments are column, layer, row: this takes column 3 of layer 0, row 1. With column 0 gone
    // too, that row keeps columns 1 and 2.
    l.removeBlock(3, 0, 1);
    // Clear and build run in the same frame, so the old objects are still in the scene while the
    // new ones are created. The frame that ends afterwards must take the ten old blocks and leave
    // the eight new ones, which the null check in the loop confirms.
    l.clearBlocksOnScene();
    l.buildLevel();
    board.frames(1);

    EXPECT_EQ(board.scene().findAllWithTag("block").size(), 8u);
    ASSERT_EQ(l.blocksOnLevel.size(), 8u);
    for (std::size_t j = 0; j < l.blocksOnLevel.size(); ++j) {
        engine::GameObject* block = l.blocksOnLevel[j].get();
        ASSERT_NE(block, nullptr) << "block " << j << " went with the old board";
        const auto b = *parseBlockName(block->name());
        EXPECT_EQ(b.index, static_cast<int>(j));
        // Neither of the two removed cells may get a block again.
        EXPECT_FALSE(b.y == 0 && b.z == 1 && (b.x == 0 || b.x == 3)) << block->name();
        ASSERT_TRUE(placeOf.contains({b.y, b.z, b.x}));
        EXPECT_EQ(near(block->transform().localPosition()), near(placeOf[{b.y, b.z, b.x}]));
    }
    // Layer 0 row 1 now starts at column 1: block 4 is that cell.
    EXPECT_EQ(parseBlockName(l.blocksOnLevel[4]->name())->x, 1);
}

// Builds the same file twice, first seen from the front and then from the back, and compares block
// by block. That works because the same layout gives the same cell order, whatever faces are
// dealt.
TEST_F(CurrentLevelTest, BackSideTurnsTheContainerAndKeepsTheLocalPlaces) {
    currentLevel& front = readExample();
    front.localSize = 0.5f;
    front.buildLevel();
    std::vector<engine::Vec3> frontPlaces;
    for (const auto& ref : front.blocksOnLevel) frontPlaces.push_back(ref->transform().localPosition());
    front.clearBlocksOnScene();
    // Lets the front blocks leave the scene before a second level builds under the same pyramid.
    board.frames(1);

    currentLevel back(board.scene(), LevelChoice{"d1", PlayMode::DoubleSided});
    back.readLevelFromAssets();
    back.localSize = 0.5f;
    back.currentSide = levels::Side::Back;
    // The container still carries the turn of an earlier build on the back side.
    board.pyramid().transform().setEulerAngles({0.0f, 0.0f, 180.0f});
    // The build has to set the turn and not add to it: another 180 degrees on top of the 180
    // already there would make a full turn, and the container would face front again.
    back.buildLevel();

    EXPECT_TRUE(sameRotation(board.pyramid().transform().rotation(), {0.0f, 0.0f, 180.0f}));
    ASSERT_EQ(back.blocksOnLevel.size(), frontPlaces.size());
    for (std::size_t j = 0; j < frontPlaces.size(); ++j) {
        const engine::Transform& t = back.blocksOnLevel[j]->transform();
        EXPECT_EQ(near(t.localPosition()), near(frontPlaces[j]));
        // The turn about z maps (x, y, z) to (-x, -y, z): layer 0 comes to the top.
        const engine::Vec3 p = frontPlaces[j] * 0.5f;
        // World position is the local place scaled by localSize 0.5 and then turned; p already
        // carries the scale.
        EXPECT_EQ(near(t.position()), near({-p.x, -p.y, p.z}));
    }
}

// One mode and the highest face number it may deal; the lowest is 1 in both modes.
struct DealCase {
    bool singleSided;
    int maxFace;
};

class DealRangeTest : public CurrentLevelTest, public ::testing::WithParamInterface<DealCase> {};

TEST_P(DealRangeTest, FacesComeInPairsWithinTheModesRange) {
    const std::string text = wideLayout();
    board.writeLevel(GetParam().singleSided ? "s1" : "d1", text);
    currentLevel l(board.scene(), GetParam().singleSided ? LevelChoice{"s1", PlayMode::SingleSided}
                                                         : LevelChoice{"d1", PlayMode::DoubleSided});
    l.readLevelFromAssets();
    std::map<int, int> faces;
    // A round deals 40 blocks as 20 pairs, so five rounds give 100. No frame ends in between and
    // earlier blocks linger in the scene, which is why the faces are read from blocksOnLevel and
    // not from the tag.
    for (int round = 0; round < 5; ++round) {
        l.clearBlocksOnScene();
        l.buildLevel();
        // Counted afresh per round. Over several rounds an odd count could hide, as 3 and 3 add up
        // to an even 6.
        std::map<int, int> dealt;
        for (const auto& ref : l.blocksOnLevel) ++dealt[parseBlockName(ref->name())->face];
        for (const auto& [face, count] : dealt) {
            EXPECT_EQ(count % 2, 0) << "face " << face;
            faces[face] += count;
        }
    }
    // The map is sorted by face, so its first key is the lowest face dealt and its last key the
    // highest.
    EXPECT_GE(faces.begin()->first, 1);
    EXPECT_LE(faces.rbegin()->first, GetParam().maxFace);
    // 100 draws: the top of the range shows up.
    EXPECT_GT(faces.rbegin()->first, GetParam().maxFace - 5);
}

INSTANTIATE_TEST_SUITE_P(Modes, DealRangeTest, ::testing::Values(DealCase{false, 38}, DealCase{true, 19}));

TEST_F(CurrentLevelTest, ClearDestroysOnlyTaggedBlocksAtTheEndOfTheFrame) {
    currentLevel& l = readExample();
    l.buildLevel();
    // Puts the markers on; without this call the later check that no mark is left would pass
    // without testing anything.
    l.countFreePair();
    board.scene().createObject("not a block");
    l.clearBlocksOnScene();
    EXPECT_EQ(board.scene().findAllWithTag("block").size(), 10u) << "blocks stay until the frame ends";
    board.frames(1);
    EXPECT_TRUE(board.scene().findAllWithTag("block").empty());
    EXPECT_EQ(board.scene().find("mark"), nullptr) << "markers go with their blocks";
    EXPECT_NE(board.scene().find("pyramid"), nullptr);
    EXPECT_NE(board.scene().find("not a block"), nullptr);
    // The references do not keep their objects alive: once the frame has ended they test as false.
    for (const auto& ref : l.blocksOnLevel) EXPECT_FALSE(ref);
}

TEST_F(CurrentLevelTest, NoPyramidIsLoggedAndBuildsNothing) {
    currentLevel& l = readExample();
    board.scene().destroy(board.pyramid());
    // The pyramid goes only at the end of the frame; before that, buildLevel could still find it.
    board.frames(1);
    l.buildLevel();
    EXPECT_TRUE(board.log().contains("pyramid"));
    EXPECT_TRUE(board.scene().findAllWithTag("block").empty());
    EXPECT_EQ(l.countFreePair(), 0);
}

// --- Free blocks and markers ------------------------------------------------------------

TEST_F(CurrentLevelTest, MarkersAreAddedOnceToFreeBlocksOnly) {
    currentLevel& l = readExample();
    l.localSize = 0.5f;
    l.buildLevel();
    const int pairs = l.countFreePair();
    // The second count repeats the marking step on blocks that have a marker already. The check
    // for exactly one mark per free block fails if it adds another.
    const int again = l.countFreePair();
    EXPECT_EQ(again, pairs);

    std::set<int> freeIndices;
    for (const FreePair& p : l.FreeBlocks) freeIndices.insert(p.number);
    // A set drops repeats, so this compares the number of distinct free blocks with the level's
    // own count.
    EXPECT_EQ(static_cast<int>(freeIndices.size()), l.availableBlocksCount);
    for (const auto& ref : l.blocksOnLevel) {
        const int index = parseBlockName(ref->name())->index;
        const int marks = BoardScene::childrenNamed(*ref.get(), "mark");
        EXPECT_EQ(marks, freeIndices.contains(index) ? 1 : 0) << ref->name();
        if (marks == 0) continue;
        engine::GameObject& mark = ref->transform().find("mark")->gameObject();
        EXPECT_NE(mark.tag(), "block");
        EXPECT_EQ(mark.getComponentInChildren<engine::BoxCollider>(), nullptr) << "a ray must never pick a marker";
        EXPECT_EQ(near(mark.transform().position()), near(ref->transform().position()));
        // The marker takes localSize from its parents once. Scaled a second time, it would come
        // out at 0.25.
        EXPECT_EQ(near(mark.transform().lossyScale()), near(engine::Vec3(0.5f)));
    }
}

// --- The look is refreshed only when the board changed --------------------------------

// Each change the look depends on, made to a board at rest; a refresh overwrites the
// tint a test painted on a block, so a skipped refresh shows.
struct LookChangeCase {
    const char* label;
    bool refreshes;
    // A plain function pointer, so the lambdas below cannot capture; whatever a change touches has
    // to come in through the two parameters.
    void (*change)(currentLevel& level, engine::GameObject& holder);
};

class LookRefreshTest : public CurrentLevelTest, public ::testing::WithParamInterface<LookChangeCase> {};

TEST_P(LookRefreshTest, RefreshesExactlyWhenTheBoardChanged) {
    const LookChangeCase& c = GetParam();
    // Sits above the pyramid, so that a case can turn the whole board in the world while the
    // pyramid's own local transform stays as it was.
    engine::GameObject& holder = board.scene().createObject("holder");
    board.pyramid().transform().setParent(&holder.transform(), false);
    currentLevel& l = readExample();
    l.localSize = 0.5f;
    l.buildLevel();
    l.countFreePair();
    // Establishes the board at rest. Were a refresh still pending here, the case that expects none
    // would fail for the wrong reason.
    EXPECT_FALSE(l.refreshLookIfChanged()) << "the count refreshed the look already";
    auto* renderer = l.blocksOnLevel[0]->getComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    const engine::Color painted(0.1f, 0.2f, 0.3f, 1.0f);
    // Painting the material is no change of the board in itself, as the atRest case shows, so the
    // tint survives until a refresh writes over it.
    renderer->material.color = painted;
    c.change(l, holder);
    EXPECT_EQ(l.refreshLookIfChanged(), c.refreshes);
    EXPECT_EQ(renderer->material.color == painted, !c.refreshes);
    // The first call must also remember the new state, or the look would be refreshed again on
    // every call after a change.
    EXPECT_FALSE(l.refreshLookIfChanged()) << "a second call finds the board at rest";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, LookRefreshTest,
    ::testing::Values(LookChangeCase{"atRest", false, [](currentLevel&, engine::GameObject&) {}},
                      LookChangeCase{"blockMoved", true,
                                     [](currentLevel& l, engine::GameObject&) {
                                         // Moves block 3 while the paint is on block 0: one moved
                                         // block has to refresh the others as well.
                                         l.blocksOnLevel[3]->transform().setLocalPosition(
                                             engine::Vec3(0.0f, 1.0f, 0.0f));
                                     }},
                      LookChangeCase{"boardTurnedFromAbove", true,
                                     [](currentLevel&, engine::GameObject& holder) {
                                         // Only the holder turns, so a check limited to the local
                                         // transforms of the pyramid and its blocks would miss
                                         // this.
                                         holder.transform().setLocalEulerAngles(engine::Vec3(0.0f, 0.0f, 30.0f));
                                     }},
                      LookChangeCase{"markerSwitchedOff", true,
                                     [](currentLevel& l, engine::GameObject&) {
                                         for (const auto& ref : l.blocksOnLevel)
                                             if (engine::Transform* mark = ref->transform().find("mark")) {
                                                 // Stops at the first marked block, so a change to a
                                                 // single marker has to be enough.
                                                 mark->gameObject().setActive(false);
                                                 return;
                                             }
                                     }},
                      LookChangeCase{"markerTakenOff", true,
                                     [](currentLevel& l, engine::GameObject&) {
                                         for (const auto& ref : l.blocksOnLevel)
                                             if (engine::Transform* mark = ref->transform().find("mark")) {
                                                 // Detaches the marker without destroying it. The
                                                 // object lives on in the scene and keeps its world
                                                 // place, so the change shows only in the block's
                                                 // children.
                                                 mark->setParent(nullptr, true);
                                                 return;
                                             }
                                     }},
                      // Something elsewhere in the scene (the swipe hint sweeping) is no change of the board.
                      LookChangeCase{"otherObjectMoved", false,
                                     [](currentLevel& l, engine::GameObject&) {
                                         l.scene().createObject("hand").transform().setLocalPosition(
                                             engine::Vec3(1.0f));
                                     }}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(CurrentLevelTest, CountAgreesWithThePureCountAndSkipsRemovedBlocks) {
    currentLevel& l = readExample();
    l.buildLevel();
    // A matched pair on its way out: one object already gone, one leaving this frame.
    engine::GameObject* gone = l.blocksOnLevel[0].get();
    engine::GameObject* leaving = l.blocksOnLevel[3].get();
    // Names are parsed now because the first object no longer exists after the frame below.
    const auto a = *parseBlockName(gone->name());
    const auto b = *parseBlockName(leaving->name());
    l.removeBlock(a.x, a.y, a.z);
    l.removeBlock(b.x, b.y, b.z);
    board.scene().destroy(*gone);
    board.frames(1);
    // No frame follows, so this object is still present during the count. Both kinds of removed
    // block have to be skipped: the reference that is already empty and the one whose cell was
    // cleared but whose object remains.
    board.scene().destroy(*leaving);

    const int pairs = l.countFreePair();

    std::vector<BoardBlock> left;
    for (const auto& ref : l.blocksOnLevel)
        if (ref && ref.get() != leaving) left.push_back(*parseBlockName(ref->name()));
    std::vector<FreeBlock> expected;
    // Counts the same layout and the same remaining blocks without any scene, which gives the
    // reference result for the level's own count.
    const FreePairResult pure = levels::countFreePair(l.board(), left, PlayMode::DoubleSided, expected);
    EXPECT_EQ(pairs, pure.pairs);
    EXPECT_EQ(l.availableBlocksCount, pure.availableBlocksCount);
    // Multisets ignore the order of the two lists but keep repeats, so a block listed twice would
    // show up as a difference.
    std::multiset<int> numbers, expectedNumbers;
    for (const FreePair& p : l.FreeBlocks) {
        numbers.insert(p.number);
        EXPECT_NE(p.number, a.index);
        EXPECT_NE(p.number, b.index);
        // A free block's number is its slot in blocksOnLevel. Removed blocks leave their slots in
        // place, so the numbers of the others do not shift before the next build.
        EXPECT_EQ(p.block.get(), l.blocksOnLevel[static_cast<std::size_t>(p.number)].get());
        EXPECT_FALSE(p.position);
    }
    for (const FreeBlock& f : expected) expectedNumbers.insert(f.number);
    EXPECT_EQ(numbers, expectedNumbers);
    // Starts at 1 to compare neighbours; with an empty list the loop does not run. Equal ids may
    // stand side by side, since faces come in pairs.
    for (std::size_t i = 1; i < l.FreeBlocks.size(); ++i)
        EXPECT_GE(l.FreeBlocks[i - 1].id, l.FreeBlocks[i].id) << "highest face first";
}

// What a mode should find in kTwoFaces: how many blocks are free, and which layers carry markers.
struct SidesCase {
    bool singleSided;
    int available;
    std::set<int> markedLayers;
};

class CountSidesTest : public CurrentLevelTest, public ::testing::WithParamInterface<SidesCase> {};

TEST_P(CountSidesTest, SingleSidedIgnoresTheBack) {
    currentLevel& l = readExample(kTwoFaces, GetParam().singleSided ? PlayMode::SingleSided : PlayMode::DoubleSided);
    l.buildLevel();
    l.countFreePair();
    EXPECT_EQ(l.availableBlocksCount, GetParam().available);
    std::set<int> marked;
    for (const auto& ref : l.blocksOnLevel)
        if (ref->transform().find("mark")) marked.insert(parseBlockName(ref->name())->y);
    EXPECT_EQ(marked, GetParam().markedLayers);
}

// Double-sided play counts both layers, 2 + 2 = 4 blocks. Single-sided play leaves out layer 0,
// which is free only from the back, so 2 blocks in layer 1 remain.
INSTANTIATE_TEST_SUITE_P(Modes, CountSidesTest,
                         ::testing::Values(SidesCase{false, 4, {0, 1}}, SidesCase{true, 2, {1}}));

struct RemoveCase {
    levels::Side side;
    int layer;
    bool possible;
};

class RemovePossibilityTest : public CurrentLevelTest, public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(RemovePossibilityTest, FollowsTheSideFacingThePlayer) {
    currentLevel& l = readExample(kTwoFaces);
    l.currentSide = GetParam().side;
    // Asked without a build: the answer needs only the layout that was read and currentSide, and
    // no block objects. The layer is the middle argument.
    EXPECT_EQ(l.checkRemovePossibility(0, GetParam().layer, 0), GetParam().possible);
}

INSTANTIATE_TEST_SUITE_P(Sides, RemovePossibilityTest,
                         ::testing::Values(RemoveCase{levels::Side::Front, 1, true},
                                           RemoveCase{levels::Side::Front, 0, false},
                                           RemoveCase{levels::Side::Back, 0, true},
                                           RemoveCase{levels::Side::Back, 1, false}));

TEST_F(CurrentLevelTest, PositionDebugWritesTheSizes) {
    currentLevel& l = readExample();
    // Drops whatever reading the level has logged, so that the full list of lines can be compared.
    board.log().clear();
    l.levelPositionDebug();
    std::vector<std::string> lines;
    for (const auto& line : board.log().lines()) lines.push_back(line.text);
    // The level sizes are half extents. Along x, 4 blocks of 0.669 and 3 gaps of 0.001 make 2.679,
    // half of which is 1.3395. Along z, 2 rows give 1.875 and so 0.9375; along y, 2 layers give
    // 0.613 and so 0.3065.
    EXPECT_EQ(lines, (std::vector<std::string>{"Level Size Y: 0.3065", "Level Size Z: 0.9375", "Level Size X: 1.3395",
                                               "Block Y Size: 0.306", "Block Z Size: 0.937", "Block X Size: 0.669",
                                               "Block Y Space: 0.001", "Block Z Space: 0.001", "Block X Space: 0.001",
                                               "Max Layer Z: 2", "Max Layer X: 4"}));
}

} // namespace
} // namespace levels
