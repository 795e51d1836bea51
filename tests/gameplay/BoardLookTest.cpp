// What the player reads off the board at rest: on which faces the free markers show, which
// blocks are dimmed, how the layers are shaded, and the hint's highlight.

#include "PlaySceneFixture.h"

#include "engine/Camera.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace gameplay_test {
namespace {

// The marker quads of a block, the one on the face nearer the camera first; null when the
// block carries no marker.
struct MarkFaces {
    // Both pointers are set together or both stay null, so a null check on one of them is enough.
    engine::GameObject* nearFace = nullptr;
    engine::GameObject* farFace = nullptr;
};
// Compares the distance of the two marker quads from the main camera, so the answer holds only for
// the pose of the moment. Call it again after a turn of the board or a spin of the block. A "mark"
// child that lacks either quad counts as no marker at all.
MarkFaces markFaces(PlayScene& t, engine::GameObject* block) {
    engine::Transform* mark = block->transform().find("mark");
    if (!mark) return {};
    engine::Transform* top = mark->find("top");
    engine::Transform* bottom = mark->find("bottom");
    if (!top || !bottom) return {};
    const engine::Vec3 eye = t.scene().mainCamera()->transform().position();
    const bool topNearer = glm::distance(top->position(), eye) < glm::distance(bottom->position(), eye);
    return topNearer ? MarkFaces{&top->gameObject(), &bottom->gameObject()}
                     : MarkFaces{&bottom->gameObject(), &top->gameObject()};
}

// Reads the red channel alone as the measure of brightness. The block must carry the MeshRenderer
// itself, because the result of the lookup is used without a check.
float lightOf(engine::GameObject* block) { return block->getComponent<engine::MeshRenderer>()->material.color.r; }

// The wait lets the turn finish, so that sides, distances and shades are read from a board at
// rest.
void turnBoard(PlayScene& t) {
    t.swipe("left");
    t.run("wait 0.7");
}

TEST(FreeMarker, ShowsOnTheNearFaceOnlyWhenFreeFromIt) {
    // kSlab: the upper pair (2, 3) free from the front alone, the lower pair (0, 1) from
    // the back alone.
    PlayScene t(Mode::Double);
    t.startFreePlay(layouts::kSlab);
    t.tapNothing();
    for (const levels::Side side : {levels::Side::Front, levels::Side::Back}) {
        if (side == levels::Side::Back) turnBoard(t);
        ASSERT_EQ(t.board().currentSide, side);
        for (int index = 0; index < 4; ++index) {
            SCOPED_TRACE(testing::Message() << "block " << index << " seen from the " << side);
            const bool upper = index >= 2;
            const bool freeNear = upper == (side == levels::Side::Front);
            const MarkFaces faces = markFaces(t, t.block(index));
            ASSERT_NE(faces.nearFace, nullptr) << "every block is free from one side";
            EXPECT_EQ(faces.nearFace->activeInHierarchy(), freeNear);
            EXPECT_FALSE(faces.farFace->activeInHierarchy()) << "the face turned away is not drawn";
        }
    }
}

TEST(FreeMarker, SingleSidedBoardMarksOnlyTheFront) {
    PlayScene t(Mode::Single);
    t.startFreePlay(layouts::kSlab);
    // These two are free from the back alone, which a single-sided game does not count, so they
    // carry no marker at all rather than a hidden one.
    for (int index : {0, 1}) EXPECT_EQ(markFaces(t, t.block(index)).nearFace, nullptr) << index;
    for (int index : {2, 3}) {
        const MarkFaces faces = markFaces(t, t.block(index));
        ASSERT_NE(faces.nearFace, nullptr);
        EXPECT_TRUE(faces.nearFace->activeInHierarchy());
        EXPECT_FALSE(faces.farFace->activeInHierarchy());
    }
}

TEST(FreeMarker, FollowsABlockTheHintTurnedOver) {
    PlayScene t(Mode::Double);
    t.startFreePlay(layouts::kSlab);
    t.tapNothing();
    // Faces go by block index, so blocks 2 and 3 hold the only pair and the hint has no other
    // choice.
    t.deal({1, 2, 3, 3}); // the upper pair, free from the front
    t.tap("help_button");
    t.frames(40);
    ASSERT_NEAR(t.block(2)->transform().localEulerAngles().z, 180.0f, 0.1f) << "the spin turns it over";
    // The quads turn over with their block, so the one now nearer the camera is the one that faced
    // away before the spin. The marker has to change quads to stay visible.
    const MarkFaces faces = markFaces(t, t.block(2));
    ASSERT_NE(faces.nearFace, nullptr);
    EXPECT_TRUE(faces.nearFace->activeInHierarchy());
    EXPECT_FALSE(faces.farFace->activeInHierarchy());
}

TEST(BoardShading, BlockThatBecomesFreeIsUndimmedAtTheNextCount) {
    // kStep: block 2 lies under block 3, block 0 under block 2; the first deal pairs the
    // free blocks 1 and 3.
    PlayScene t(Mode::Single);
    t.startFreePlay(layouts::kStep);
    const float coveredBefore = lightOf(t.block(2));
    const float bottomBefore = lightOf(t.block(0));
    t.tapBlock(1);
    // The first tap only selects block 1. Nothing is removed yet, so no shade may change.
    EXPECT_FLOAT_EQ(lightOf(t.block(2)), coveredBefore) << "still covered";
    t.tapBlock(3);
    // A dimmed block's light is its layer's light times kDimmed, so dividing the earlier reading
    // by kDimmed gives the undimmed light expected here.
    EXPECT_NEAR(lightOf(t.block(2)), coveredBefore / levels::currentLevel::kDimmed, 1e-4f)
        << "free at the count right after the tap";
    EXPECT_FLOAT_EQ(lightOf(t.block(0)), bottomBefore) << "block 0 is still covered";
}

TEST(BoardShading, LayersNearerTheCameraAreLighterOnEitherFace) {
    // Every block of kSlab is free from one side, so none is dimmed.
    PlayScene t(Mode::Double);
    t.startFreePlay(layouts::kSlab);
    t.tapNothing();
    // The margin of 0.1 asks for a step the player can see, not just a rounding difference.
    EXPECT_GT(lightOf(t.block(2)), lightOf(t.block(0)) + 0.1f) << "front: the upper layer is nearer";
    EXPECT_FLOAT_EQ(lightOf(t.block(2)), 1.0f);
    turnBoard(t);
    EXPECT_GT(lightOf(t.block(0)), lightOf(t.block(2)) + 0.1f) << "back: the lower layer is nearer";
}

// On the shipped boards with the tallest stacks, looked at from each face: no free block is
// shaded as dark as a blocked one.
TEST(BoardShading, AFreeBlockIsNeverAsDarkAsABlockedOne) {
    for (const auto& [file, mode] : {std::pair{"s29", Mode::Single}, std::pair{"d13", Mode::Double}}) {
        SCOPED_TRACE(file);
        PlayScene t(mode);
        std::ifstream in(std::filesystem::path(QUINTARO_ASSETS_DIR) / "Levels" / (std::string(file) + ".txt"));
        t.startFreePlay(std::string(std::istreambuf_iterator<char>(in), {}));
        t.tapNothing();
        for (int side = 0; side < (mode == Mode::Double ? 2 : 1); ++side) {
            if (side == 1) turnBoard(t);
            float darkestFree = 2.0f, lightestBlocked = 0.0f;
            int blocked = 0;
            for (std::size_t j = 0; j < t.board().blocksOnLevel.size(); ++j) {
                engine::GameObject* block = t.block(static_cast<int>(j));
                const auto cell = levels::parseBlockName(block->name());
                ASSERT_TRUE(cell);
                const bool free = t.board().checkRemovePossibility(cell->x, cell->y, cell->z) ||
                                  (mode == Mode::Double && (t.board().checkRemoveFromFront(cell->x, cell->y, cell->z) ||
                                                            t.board().checkRemoveFromBack(cell->x, cell->y, cell->z)));
                if (free) darkestFree = std::min(darkestFree, lightOf(block));
                else {
                    lightestBlocked = std::max(lightestBlocked, lightOf(block));
                    ++blocked;
                }
            }
            ASSERT_GT(blocked, 0);
            EXPECT_GT(darkestFree, lightestBlocked + 0.05f) << "face " << side;
        }
    }
}

// The selected block is lit amber as a whole; unselected it is plain again.
TEST(BoardShading, TheSelectedBlockIsTintedWhole) {
    PlayScene t(Mode::Single);
    t.startFreePlay(layouts::kSquare);
    t.deal({5, 7, 5, 7});
    auto colour = [&](int i) { return t.block(i)->getComponent<engine::MeshRenderer>()->material.color; };
    const engine::Color plain = colour(0);
    EXPECT_FLOAT_EQ(plain.r, plain.b);
    t.tapBlock(0);
    t.frames(1);
    const engine::Color tinted = colour(0);
    EXPECT_GT(tinted.r, plain.r) << "a light on it, not a shade";
    EXPECT_LT(tinted.b, 0.8f * tinted.r) << "amber";
    EXPECT_FLOAT_EQ(colour(1).r, colour(1).b) << "only the selected one";
    t.tapBlock(1); // another face: the selection moves
    t.frames(1);
    EXPECT_EQ(colour(0), plain);
    EXPECT_GT(colour(1).r, colour(1).b);
}

// ---- The hint's highlight ----------------------------------------------------------------

int highlighted(PlayScene& t) {
    // Looks at blocks 0 to 3 only, so it fits boards of four blocks. A highlight already destroyed
    // but still attached to its block is not counted.
    int n = 0;
    for (int i = 0; i < 4; ++i)
        if (engine::Transform* mark = t.block(i)->transform().find("hint"))
            if (!mark->gameObject().destroyed()) ++n;
    return n;
}

TEST(HintHighlight, StaysAfterTheSpinUntilTheNextTapOrShuffle) {
    const struct {
        const char* what;
        void (*act)(PlayScene&);
    } cases[] = {
        {"a tap on a block", [](PlayScene& t) { t.tapBlock(0); }},
        {"a tap on nothing", [](PlayScene& t) { t.tapNothing(); }},
        {"a shuffle", [](PlayScene& t) { t.run("tap-object shuffle_button\nwait 0.2"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayScene t(Mode::Double);
        t.startFreePlay(layouts::kSquare);
        t.tapNothing();
        t.deal({5, 7, 5, 7});
        t.tap("help_button");
        EXPECT_EQ(highlighted(t), 2);
        EXPECT_NE(t.block(1)->transform().find("hint"), nullptr);
        EXPECT_NE(t.block(3)->transform().find("hint"), nullptr);
        t.run("wait 3");
        EXPECT_EQ(highlighted(t), 2) << "long after the spin";
        c.act(t);
        t.frames(1);
        EXPECT_EQ(t.objectsNamed("hint"), 0);
    }
}

// The glow that faces the camera: the marker's quad on the block's face nearer to it.
bool glowFacesTheCamera(engine::GameObject* block) {
    engine::Transform* marker = block->transform().find("hint");
    if (!marker) return false;
    engine::Transform* top = marker->find("top");
    engine::Transform* bottom = marker->find("bottom");
    const bool topNearer = top->position().y >= bottom->position().y;
    return top->gameObject().activeInHierarchy() == topNearer && bottom->gameObject().activeInHierarchy() == !topNearer;
}

// kSlab dealt so that its one pair lies across the faces: block 2 (upper layer, free from
// the front) and block 0 (lower layer, free from the back).
TEST(HintHighlight, APairAcrossTheFacesGlowsThroughATurnAndTheArrowShowsTheWay) {
    PlayScene t(Mode::Double);
    t.startFreePlay(layouts::kSlab);
    t.tapNothing();
    t.deal({1, 2, 1, 3});
    t.tap("help_button");
    ASSERT_EQ(t.board().currentSide, levels::Side::Front);
    ASSERT_NE(t.block(0)->transform().find("hint"), nullptr);
    ASSERT_NE(t.block(2)->transform().find("hint"), nullptr);
    EXPECT_TRUE(t.active("hintTurnArrow")) << "block 0 is seen only from the back";
    const engine::Vec3 arrow = t.find("hintTurnArrow")->transform().position();
    EXPECT_GT(arrow.x, t.block(2)->transform().position().x) << "right of the board";

    t.swipe("right");
    EXPECT_FALSE(t.active("hintTurnArrow")) << "not while the board turns";
    t.run("wait 1");
    ASSERT_EQ(t.board().currentSide, levels::Side::Back);
    EXPECT_EQ(highlighted(t), 2) << "the glow stays through the turn";
    EXPECT_TRUE(glowFacesTheCamera(t.block(0)));
    EXPECT_TRUE(glowFacesTheCamera(t.block(2)));
    EXPECT_TRUE(t.active("hintTurnArrow")) << "now block 2 is on the far face";

    t.tap("hintTurnArrow");
    t.run("wait 1");
    EXPECT_EQ(t.board().currentSide, levels::Side::Front) << "a tap on the arrow turns the board";
    EXPECT_EQ(highlighted(t), 2);
    EXPECT_TRUE(t.active("hintTurnArrow"));

    // The pair taken, nothing is hinted and the arrow goes.
    t.tapBlock(2);
    EXPECT_EQ(highlighted(t), 0);
    EXPECT_FALSE(t.active("hintTurnArrow"));
}

TEST(HintHighlight, NoArrowWhenBothBlocksAreSeenOrTheBoardHasOneFace) {
    for (const Mode mode : {Mode::Double, Mode::Single}) {
        SCOPED_TRACE(mode == Mode::Double ? "double-sided, a pair on the front" : "single-sided");
        PlayScene t(mode);
        t.startFreePlay(layouts::kSquare);
        t.tapNothing();
        t.deal({5, 7, 5, 7});
        t.tap("help_button");
        ASSERT_EQ(highlighted(t), 2);
        t.frames(2);
        EXPECT_FALSE(t.active("hintTurnArrow"));
    }
}

TEST(HintHighlight, AskedAgainMarksOnlyTheNewPair) {
    PlayScene t(Mode::Single);
    t.startFreePlay(layouts::kSquare);
    t.deal({5, 7, 5, 7});
    t.tap("help_button");
    // If the first highlight were kept, the second request would bring the count to four.
    t.tap("help_button");
    t.frames(1);
    EXPECT_EQ(t.objectsNamed("hint"), 2);
}

} // namespace
} // namespace gameplay_test
