#include "PlaySceneFixture.h"

#include "engine/Application.h"
#include "engine/BoxCollider.h"
#include "gameplay/killBlock.h"
#include "gameplay/showPair.h"

#include <gtest/gtest.h>

#include <map>

namespace gameplay_test {
namespace {

using Sounds = std::vector<std::string>;

// Components already marked as removed can still be in the object's list, so they are skipped;
// otherwise a spin that has ended could still be counted.
int components(engine::GameObject* o, auto probe) {
    int n = 0;
    for (const auto& c : o->components())
        if (!c->removed() && probe(c.get())) ++n;
    return n;
}
// Gives a number and not a yes or no, because a second hint adds a second showPair to the same
// block and the tests must tell 1 from 2.
int showPairs(engine::GameObject* o) {
    return components(o, [](engine::Component* c) { return dynamic_cast<showPair*>(c) != nullptr; });
}
// A block counts as selected when it has a child named "select"; the controller's own count is
// checked separately where it matters.
bool selected(engine::GameObject* block) { return block->transform().find("select") != nullptr; }

// The free pairs of a `layouts::kGrid` board worked out by hand from the faces the blocks
// carry in their names: only the two outer columns are free, and every two free blocks of
// one face make a pair.
std::string gridFreePairs(PlayScene& t) {
    // Face number to how many free blocks carry it.
    std::map<int, int> freeByFace;
    for (const engine::ObjectRef& ref : t.board().blocksOnLevel) {
        // A matched block leaves an empty reference in its slot, so the list can have gaps and
        // must be checked before a name is read.
        if (!ref || ref->destroyed()) continue;
        const auto parsed = levels::parseBlockName(ref->name());
        // Columns are numbered from 0, so 0 and 3 are the outer ones of the four.
        if (parsed && (parsed->x == 0 || parsed->x == 3)) ++freeByFace[parsed->face];
    }
    int pairs = 0;
    // Integer division drops the odd block: 3 free blocks of a face give 1 pair. A grid with one
    // face everywhere has 6 outer blocks, hence 3 pairs, the number the shuffle test expects after
    // its deal.
    for (const auto& [face, count] : freeByFace) pairs += count / 2;
    return std::to_string(pairs);
}

// ---- Set-up ---------------------------------------------------------------------------

TEST(PlaySetUp, CountersShowTheFirstDeal) {
    PlayScene t(Mode::Single);
    t.startFreePlay(layouts::kGrid);
    EXPECT_EQ(t.text("blockCountText"), "12");
    EXPECT_EQ(t.text("shuffleCountText"), "3");
    EXPECT_EQ(t.text("freePairText"), gridFreePairs(t));
    EXPECT_EQ(t.text("time"), "00:00:00");
    EXPECT_EQ(t.runtime().app().sleepTimeout(), engine::Application::kNeverSleep);
    EXPECT_FALSE(t.active("transparentLock"));
    EXPECT_FALSE(t.active("shuffleIcon"));
    EXPECT_EQ(t.errorLines(), 0);
    // The button bar slid in once and stays.
    engine::GameObject* buttons = t.find("buttons");
    EXPECT_FALSE(buttons->getComponent<engine::Animation>()->isPlaying());
    EXPECT_NEAR(buttons->transform().localPosition().z, 0.0f, 1e-4f);
    t.frames(60);
    EXPECT_NEAR(buttons->transform().localPosition().z, 0.0f, 1e-4f);
    // In play the screen is held on; a menu (any other scene) lets it dim again.
    EXPECT_TRUE(t.services().inPlay());
    t.run("scene mainmenu");
    EXPECT_FALSE(t.services().inPlay());
}

// Only the two ends of a long row are free, so most first deals have no pair there and
// are dealt again; none of that may cost a shuffle.
TEST(PlaySetUp, FirstDealAlwaysHasAPairAndUsesNoShuffle) {
    int redeals = 0;
    // A new scene for each seed, so that every pass tests a first deal and not a board already
    // played on.
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        PlayScene t(Mode::Single, seed);
        t.startFreePlay("row\n1\n1\n10\n4\n1111111111\n");
        EXPECT_EQ(t.text("freePairText"), "1");
        EXPECT_EQ(t.text("shuffleCountText"), "3");
        EXPECT_EQ(t.text("blockCountText"), "10");
        const auto& free = t.board().FreeBlocks;
        // With only the two ends free, a pair exists exactly when these two carry the same id.
        ASSERT_EQ(free.size(), 2u);
        EXPECT_EQ(free[0].id, free[1].id);
        // This log text is the test's only sign of a second deal. If the game's wording changes,
        // redeals stays 0 and the last check fails even though dealing still works.
        if (t.logged("РЕБИЛД")) ++redeals;
    }
    EXPECT_GT(redeals, 0) << "no seed needed a second deal: the case is not exercised";
}

// The switch is set after the scene object is made and before the board starts, and both values
// are tried so that neither look passes merely by being the default.
TEST(PlaySetUp, SkinChoosesSkyAndLights) {
    for (const bool second : {false, true}) {
        SCOPED_TRACE(second);
        PlayScene t(Mode::Single);
        CurrentState::gui_switcher1 = second;
        t.startFreePlay(layouts::kSquare);
        auto* sky = t.find("skyBox")->getComponent<engine::MeshRenderer>();
        EXPECT_EQ(sky->material.texture.path, second ? "textures/texture2" : "textures/texture");
        EXPECT_NEAR(t.find("skyBox")->transform().localEulerAngles().z, second ? 67.0f : 284.0f, 0.01f);
        auto* sun = t.find("Directional light")->getComponent<engine::Light>();
        // Checks both ways: the intensity must be 0.62 with the second skin and anything else with
        // the first. The exact comparison holds only while the scene stores the same float value.
        EXPECT_EQ(sun->intensity == 0.62f, second);
    }
}

// The two entries differ in board and in scale. Number 1 counts from 0 and so means the second
// entry, matching the file "s2"; 12 blocks prove the grid was loaded and not the square of 4, and
// 0.8 that its own scale was used.
TEST(PlaySetUp, BoardTakesTheCatalogueScale) {
    PlayScene t(Mode::Single);
    t.writeLevel("s1", layouts::kSquare);
    t.writeLevel("s2", layouts::kGrid);
    auto catalogue = std::make_shared<levels::MahjongLevels>();
    catalogue->SingleLevels.push_back({false, 0.0f, "a", "s1", 1.0f});
    catalogue->SingleLevels.push_back({false, 0.0f, "b", "s2", 0.8f});
    CurrentState::levels = catalogue;
    CurrentState::SelectedSingleLevelNumber = 1;
    CurrentState::SelectedSingleLevelFile = "s2";
    t.load();
    EXPECT_EQ(t.text("blockCountText"), "12");
    EXPECT_FLOAT_EQ(t.find("pyramid")->transform().localScale().x, 0.8f);
}

// ---- Selection and matching ---------------------------------------------------------------

// A tap on a blocked tile selects nothing; the tile shakes sideways for a moment and knocks
// softly, the knock only while "Sound" is 1.
TEST(Selection, TapOnABlockThatIsNotFreeShakesItAndKnocks) {
    for (const int sound : {1, 0}) {
        SCOPED_TRACE(testing::Message() << "Sound " << sound);
        PlayScene t(Mode::Single);
        t.runtime().prefs().setInt("Sound", sound);
        t.startFreePlay(layouts::kRow6);
        engine::GameObject* blocked = t.block(2);
        const std::string before = blocked->name();
        const engine::Vec3 placed = blocked->transform().localPosition();
        t.tapBlock(2);
        EXPECT_EQ(t.controller().countOfSelection, 0);
        EXPECT_EQ(t.objectsNamed("select"), 0);
        EXPECT_EQ(t.dumpSounds(), sound == 1 ? Sounds{"BlockedSound"} : Sounds{});
        EXPECT_EQ(blocked->name(), before);
        float widest = 0.0f;
        for (int frame = 0; frame < 8; ++frame) {
            t.frames(1);
            const engine::Vec3 now = blocked->transform().localPosition();
            widest = std::max(widest, glm::distance(now, placed));
            EXPECT_NEAR(now.y, placed.y, 1e-5f) << "sideways only";
        }
        EXPECT_GT(widest, 0.02f) << "it shakes";
        EXPECT_LT(widest, 0.1f) << "a little";
        t.tapBlock(2); // again during the shake: one shake at a time
        t.run("wait 0.5");
        EXPECT_EQ(blocked->transform().localPosition(), placed) << "back where it stood";
        EXPECT_EQ(t.controller().countOfSelection, 0);
    }
}

TEST(Selection, SelectReselectAndMatch) {
    PlayScene t(Mode::Single);
    t.startFreePlay(layouts::kSquare);
    // Blocks 0 and 2 get face 5, blocks 1 and 3 face 7. All four blocks of the square are free,
    // which makes two pairs.
    t.deal({5, 7, 5, 7});
    EXPECT_EQ(t.text("freePairText"), "2");

    t.tapBlock(0);
    EXPECT_TRUE(selected(t.block(0)));
    EXPECT_EQ(t.dumpSounds(), Sounds{"BlockSelectSound"});

    t.tapBlock(0); // the selected block again: nothing
    EXPECT_TRUE(selected(t.block(0)));
    EXPECT_EQ(t.dumpSounds(), Sounds{});

    t.tapBlock(1); // another face: the selection moves
    EXPECT_FALSE(selected(t.block(0)));
    EXPECT_TRUE(selected(t.block(1)));
    EXPECT_EQ(t.objectsNamed("select"), 1);
    EXPECT_EQ(t.dumpSounds(), Sounds{"BlockSelectSound"});

    // Taken before the match, because afterwards the board's slots 1 and 3 are empty. The plain
    // pointers may be used only while the blocks still fly away; the references turn false once
    // the objects are destroyed, so the later checks go through them.
    engine::GameObject* first = t.block(1);
    engine::GameObject* second = t.block(3);
    engine::ObjectRef firstRef = first, secondRef = second;
    t.tapBlock(3); // same face: the pair goes
    EXPECT_EQ(t.dumpSounds(), (Sounds{"BlockSelectSound", "RemoveSound"}));
    EXPECT_EQ(t.controller().countOfSelection, 0);
    EXPECT_FALSE(t.board().blocksOnLevel[1]);
    EXPECT_FALSE(t.board().blocksOnLevel[3]);
    EXPECT_EQ(t.board().blocksCount, 2);
    // The pair counter is recounted in the frame of the tap, the block counter in the next.
    EXPECT_EQ(t.text("freePairText"), "1");
    EXPECT_EQ(t.text("blockCountText"), "4");
    // The matched blocks still exist at this point, so their colliders must already be off or they
    // would catch taps meant for other blocks.
    for (engine::GameObject* gone : {first, second}) {
        EXPECT_FALSE(gone->getComponent<engine::BoxCollider>()->enabled);
        EXPECT_EQ(components(gone, [](engine::Component* c) { return dynamic_cast<killBlock*>(c) != nullptr; }), 1);
    }
    t.frames(1);
    EXPECT_EQ(t.text("blockCountText"), "2");
    EXPECT_LT(first->transform().localScale().x, 1.0f) << "shrinking";

    // Together with the single frame above this stays just short of half a second; the 0.1 further
    // down carries it past the end.
    t.run("wait 0.4");
    EXPECT_TRUE(firstRef && secondRef) << "the fly-away lasts half a second";
    EXPECT_LT(firstRef->transform().localScale().x, 0.01f);
    t.run("wait 0.1");
    EXPECT_FALSE(firstRef);
    EXPECT_FALSE(secondRef);
}

// Each of the tower's two blocks is free from one side only, so the pair can be made only if the
// selection survives the turn. Two blocks are a pair by themselves, so no faces are forced.
TEST(Selection, PairMatchedAcrossABoardTurn) {
    PlayScene t(Mode::Double);
    t.startFreePlay(layouts::kTower);
    t.tapNothing();
    t.tapBlock(1); // the upper block, free from the front
    ASSERT_TRUE(selected(t.block(1)));
    t.tapBlock(0); // the lower block is hidden behind it: the tap hits the upper one again
    EXPECT_EQ(t.controller().countOfSelection, 1);
    t.dumpSounds();

    t.swipe("left");
    EXPECT_EQ(t.board().currentSide, "back");
    EXPECT_EQ(t.dumpSounds(), Sounds{"RotateSound"});
    // Longer than the turn of about half a second, so the angle is read at rest and the next tap
    // is not refused.
    t.run("wait 0.6");
    EXPECT_NEAR(t.find("LevelContainer")->transform().eulerAngles().z, 180.0f, 0.01f);

    t.tapBlock(0); // now facing the camera; the first block is not free from this side
    EXPECT_EQ(t.dumpSounds(), (Sounds{"BlockSelectSound", "RemoveSound"}));
    t.frames(1);
    EXPECT_EQ(t.text("blockCountText"), "0");
}

// Neither 0 nor 2 may play anything, so testing the preference for non-zero would not be enough to
// pass.
TEST(Selection, SoundsFollowThePreference) {
    for (const int sound : {0, 2}) {
        PlayScene t(Mode::Single);
        t.runtime().prefs().setInt("Sound", sound);
        t.startFreePlay(layouts::kPair);
        t.tap("help_button");
        t.tapBlock(0);
        t.tapBlock(1);
        EXPECT_EQ(t.dumpSounds(), Sounds{}) << "Sound = " << sound;
        // Shows that both taps really made a match, so the silence does not come from taps that
        // missed.
        EXPECT_EQ(t.board().blocksCount, 0);
    }
}

// ---- Turning the board --------------------------------------------------------------------

TEST(BoardTurn, SwipesTurnBothWaysAndEndFacingTheOtherSide) {
    // The clip depends on the swipe's direction and on the side being turned to. The third case
    // mixes directions, so the second clip cannot simply be derived from the first.
    const struct {
        const char* swipes[2];
        const char* clips[2];
    } cases[] = {
        {{"left", "left"}, {"rotateToBackLeft", "rotateToFrontLeft"}},
        {{"right", "right"}, {"rotateToBackRight", "rotateToFrontRight"}},
        {{"left", "right"}, {"rotateToBackLeft", "rotateToFrontRight"}},
    };
    for (const auto& c : cases) {
        PlayScene t(Mode::Double);
        t.startFreePlay(layouts::kSlab);
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(c.clips[i]);
            t.swipe(c.swipes[i]);
            EXPECT_TRUE(t.clipPlaying(c.clips[i]));
            // The side changes as soon as the turn starts, while the clip is still playing.
            EXPECT_EQ(t.board().currentSide, i == 0 ? "back" : "front");
            t.run("wait 0.55");
            EXPECT_FALSE(t.clipPlaying(c.clips[i])) << "about half a second";
            const float z = t.find("LevelContainer")->transform().eulerAngles().z;
            // A full turn may read as slightly under 360 instead of 0. Adding 0.01 before taking
            // the remainder brings 359.995 to 0.005, within the tolerance, and barely moves 180.
            EXPECT_NEAR(std::fmod(z + 0.01f, 360.0f), i == 0 ? 180.0f : 0.0f, 0.05f);
        }
    }
}

TEST(BoardTurn, SingleSidedBoardNeverTurns) {
    PlayScene t(Mode::Single);
    t.startFreePlay(layouts::kSquare);
    t.swipe("left");
    t.swipe("right");
    EXPECT_EQ(t.board().currentSide, "front");
    EXPECT_FALSE(t.find("LevelContainer")->getComponent<engine::Animation>()->isPlaying());
    EXPECT_EQ(t.dumpSounds(), Sounds{});
}

// The column's blocks stand on the turning axis, so a tap ray at a block meets it through
// the whole turn, and the block is free from the side the turn goes to: only the guard
// keeps the tap from selecting it.
TEST(BoardTurn, TapsOnBlocksAndTheShuffleButtonWaitForTheTurnHelpAndMenuDoNot) {
    PlayScene t(Mode::Double);
    t.startFreePlay(layouts::kColumn);
    t.tapNothing();
    t.swipe("left");
    t.dumpSounds();
    ASSERT_TRUE(t.find("LevelContainer")->getComponent<engine::Animation>()->isPlaying());
    t.tapBlock(0);
    t.tap("shuffle_button");
    EXPECT_EQ(t.controller().countOfSelection, 0);
    EXPECT_EQ(t.text("shuffleCountText"), "3");
    EXPECT_EQ(t.dumpSounds(), Sounds{}) << "the shuffle button does not even click during a turn";

    t.tap("help_button");
    EXPECT_EQ(t.dumpSounds(), Sounds{"ButtonClickSound"});
    t.tap("menu_button");
    EXPECT_EQ(t.dumpSounds(), Sounds{"ButtonClickSound"});
    EXPECT_EQ(t.objectsNamed("levelExitMessage"), 1);
    // If frames are ever added to the taps above, the turn could end before them and the checks
    // would no longer test the guard; this stops the test in that case.
    ASSERT_TRUE(t.controller().pyramidRotating) << "the taps above must fall inside the turn";

    // Once the turn is over the same tap selects.
    t.run("tap-object messageNoButton\nwait 0.5");
    t.tapBlock(0);
    EXPECT_EQ(t.controller().countOfSelection, 1);
}

// No wait between the swipes, so the second one lands inside the first turn. The side flips twice
// and is the front again.
TEST(BoardTurn, SwipeDuringATurnStartsTheOtherClipAtOnce) {
    PlayScene t(Mode::Double);
    t.startFreePlay(layouts::kSlab);
    t.swipe("left");
    t.swipe("left");
    EXPECT_TRUE(t.clipPlaying("rotateToFrontLeft"));
    EXPECT_EQ(t.board().currentSide, "front");
}

// ---- Hints --------------------------------------------------------------------------------

TEST(Hint, SpinsThePairOfTheHighestFaceOnThisSide) {
    PlayScene t(Mode::Single);
    t.startFreePlay(layouts::kSquare);
    // Both faces offer a free pair, so the hint has a choice: 7 is the higher, which means blocks
    // 1 and 3.
    t.deal({5, 7, 5, 7});
    t.tap("help_button");
    EXPECT_EQ(t.dumpSounds(), Sounds{"ButtonClickSound"});
    EXPECT_EQ(showPairs(t.block(1)), 1);
    EXPECT_EQ(showPairs(t.block(3)), 1);
    EXPECT_EQ(showPairs(t.block(0)) + showPairs(t.block(2)), 0);
    EXPECT_FALSE(t.find("LevelContainer")->getComponent<engine::Animation>()->isPlaying());
    // 36 frames of 5 degrees make the half turn of 180; the 4 spare frames let the component go.
    t.frames(40);
    EXPECT_EQ(showPairs(t.block(1)), 0) << "36 frames of 5 degrees, then the spin ends";
    EXPECT_NEAR(t.block(1)->transform().localEulerAngles().z, 180.0f, 0.1f);
}

TEST(Hint, PairOnTheFarSideTurnsTheBoardThenSpins) {
    PlayScene t(Mode::Double);
    t.startFreePlay(layouts::kSlab);
    t.tapNothing();
    // Lower layer (indices 0, 1: free from the back) a pair; the upper layer none.
    t.deal({3, 3, 1, 2});
    t.dumpSounds();
    t.tap("help_button");
    EXPECT_EQ(t.dumpSounds(), Sounds{"ButtonClickSound"}) << "the hint's turn is silent";
    EXPECT_TRUE(t.clipPlaying("rotateToBackRight"));
    EXPECT_EQ(t.board().currentSide, "back");
    EXPECT_EQ(showPairs(t.block(0)), 0);
    // 0.45 and then 0.1 seconds lie on either side of the half-second delay, so a spin that comes
    // too early or too late fails.
    t.run("wait 0.45");
    EXPECT_EQ(showPairs(t.block(0)), 0) << "the spin waits half a second";
    t.run("wait 0.1");
    EXPECT_EQ(showPairs(t.block(0)), 1);
    EXPECT_EQ(showPairs(t.block(1)), 1);
}

TEST(Hint, PairWithOneBlockOnEachSideNeedsNoTurn) {
    PlayScene t(Mode::Double);
    t.startFreePlay(layouts::kSlab);
    t.tapNothing();
    // Face 3 is the only pair, with one block in each layer. No side frees both blocks, so turning
    // the board would gain nothing.
    t.deal({3, 1, 3, 2}); // block 0 free from the back, block 2 from the front
    t.tap("help_button");
    EXPECT_FALSE(t.find("LevelContainer")->getComponent<engine::Animation>()->isPlaying());
    EXPECT_EQ(showPairs(t.block(0)), 1);
    EXPECT_EQ(showPairs(t.block(2)), 1);
}

// Each hint adds its own showPair that turns the block 5 degrees a frame, so two of them add up to
// 10.
TEST(Hint, AskedTwiceSpinsTwiceAsFastUntilTheFirstSpinEnds) {
    PlayScene t(Mode::Single);
    t.startFreePlay(layouts::kSquare);
    t.deal({5, 7, 5, 7});
    t.tap("help_button");
    t.tap("help_button");
    EXPECT_EQ(showPairs(t.block(1)), 2);
    const float before = t.block(1)->transform().localEulerAngles().z;
    t.frames(1);
    EXPECT_NEAR(t.block(1)->transform().localEulerAngles().z - before, 10.0f, 0.1f);
    t.frames(60);
    EXPECT_EQ(showPairs(t.block(1)), 0);
    // Two half turns end at 360 degrees, which may read as just under 360 or as 0; the small
    // offset before the remainder brings both close to 0.
    EXPECT_NEAR(std::fmod(t.block(1)->transform().localEulerAngles().z + 0.05f, 360.0f), 0.0f, 0.1f)
        << "two half turns";
}

TEST(Hint, WithNoFreePairOnlyClicks) {
    PlayScene t(Mode::Single);
    t.startFreePlay(layouts::kSquare);
    t.deal({1, 2, 3, 4});
    EXPECT_EQ(t.text("freePairText"), "0");
    t.tap("help_button");
    EXPECT_EQ(t.dumpSounds(), Sounds{"ButtonClickSound"});
    for (int i = 0; i < 4; ++i) EXPECT_EQ(showPairs(t.block(i)), 0);
}

// ---- Shuffles -----------------------------------------------------------------------------

TEST(Shuffle, ThreeShufflesThenTheButtonOnlyClicks) {
    PlayScene t(Mode::Single);
    t.startFreePlay(layouts::kGrid);
    // Leaves a selection standing so that the first shuffle has one to drop.
    t.tapBlock(0);
    ASSERT_EQ(t.objectsNamed("select"), 1);
    for (const char* left : {"2", "1", "0"}) {
        SCOPED_TRACE(left);
        // One face on every block: three free pairs, more than a real deal of this board
        // gives, so the counter must be rewritten by the shuffle to match.
        t.deal(std::vector<int>(12, 9));
        ASSERT_EQ(t.text("freePairText"), "3");
        t.tap("shuffle_button");
        EXPECT_TRUE(t.active("transparentLock"));
        EXPECT_TRUE(t.active("shuffleIcon"));
        t.run("wait 0.15");
        EXPECT_FALSE(t.active("transparentLock"));
        EXPECT_FALSE(t.active("shuffleIcon"));
        EXPECT_EQ(t.text("shuffleCountText"), left);
        EXPECT_NE(t.text("freePairText"), "0");
        EXPECT_EQ(t.text("freePairText"), gridFreePairs(t));
        EXPECT_EQ(t.text("blockCountText"), "12");
        // Counts the tagged objects in the scene and not the board's list, so old blocks left
        // behind by a shuffle would show up as more than 12.
        EXPECT_EQ(t.scene().findAllWithTag("block").size(), 12u);
        EXPECT_EQ(t.objectsNamed("select"), 0) << "a shuffle drops the selection";
        EXPECT_EQ(t.controller().countOfSelection, 0);
    }
    // Empties the clicks of the three shuffles, so that the list checked below holds the fourth
    // press alone.
    t.dumpSounds();
    t.tap("shuffle_button");
    EXPECT_FALSE(t.active("shuffleIcon"));
    t.run("wait 0.15");
    EXPECT_EQ(t.text("shuffleCountText"), "0");
    EXPECT_EQ(t.dumpSounds(), Sounds{"ButtonClickSound"});
}

TEST(Shuffle, RightAfterAMatchRemovesTheFlyingBlocksAtOnce) {
    PlayScene t(Mode::Single);
    t.startFreePlay(layouts::kSquare);
    t.deal({5, 7, 5, 7});
    // Referenced before the match empties their slots. The fly-away takes half a second but only
    // 0.15 passes after the shuffle tap, so finding them gone means the shuffle removed them.
    engine::ObjectRef a = t.block(0), b = t.block(2);
    t.tapBlock(0);
    t.tapBlock(2);
    t.tap("shuffle_button");
    t.run("wait 0.15");
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_EQ(t.scene().findAllWithTag("block").size(), 2u);
    EXPECT_EQ(t.text("freePairText"), "1");
}

// A swipe during the shuffle's short wait must not leave the new board laid out for the
// wrong side.
TEST(Shuffle, WaitsForATurnStartedDuringItsWait) {
    PlayScene t(Mode::Double);
    t.startFreePlay(layouts::kSlab);
    t.tapNothing();
    // One script keeps the swipe right behind the tap, inside the shuffle's wait. The 0.6 seconds
    // then cover both the turn and the shuffle held back by it.
    t.run("tap-object shuffle_button\nswipe 800 600 300 620\nwait 0.6");
    EXPECT_EQ(t.text("shuffleCountText"), "2");
    EXPECT_EQ(t.board().currentSide, "back");
    const engine::Quat q = t.find("pyramid")->transform().rotation();
    // Turned over within the lean the board rests in.
    const engine::Quat back = t.find("boardTilt")->transform().rotation() * engine::eulerToQuat({0, 0, 180});
    // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1
    // when the two agree; hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-4f) << "the board must show its back";
}

} // namespace
} // namespace gameplay_test
