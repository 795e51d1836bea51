/*
 * Plays short clips on scene objects and checks the animated values after a counted number of
 * frames. A clip is a set of tracks, each naming a target, a property and timed keys. The expected
 * values rest on 60 frames to the second, so 30 frames cover a clip of 0.5 seconds.
 */
#include "engine/Animation.h"
#include "engine/Scene.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

namespace {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::Ease;
using engine::Vec3;

// The empty path aims the track at the animated object itself.
AnimationClip turn(const char* name, float from, float to) {
    AnimationClip clip;
    clip.name = name;
    clip.tracks.push_back(
        {"", AnimatedProperty::LocalEulerAngles, {{0.0f, Vec3(0, 0, from), Ease::EaseInOut}, {0.5f, Vec3(0, 0, to)}}});
    return clip;
}

class AnimationTest : public testing::Test {
protected:
    // An empty scene has to be loaded before objects can be created in it.
    void SetUp() override {
        t.runtime().scenes().registerScene("empty", [](engine::Scene&) {});
        t.runtime().loadSceneNow("empty");
        board = &t.scene().createObject("LevelContainer");
        anim = &board->addComponent<engine::Animation>();
        anim->addClip(turn("rotateToBack", 0, 180));
        anim->addClip(turn("rotateToFront", 180, 360));
    }
    // Read back as an angle below a full turn, so 360 shows up as 0.
    float zAngle() const { return board->transform().localEulerAngles().z; }

    testing_support::TempDir dir;
    testing_support::TestRuntime t{dir.path()};
    engine::GameObject* board = nullptr;
    engine::Animation* anim = nullptr;
};

TEST_F(AnimationTest, ClipRunsToItsEndAndStops) {
    ASSERT_TRUE(anim->play("rotateToBack"));
    EXPECT_TRUE(anim->isPlaying());
    t.frames(15);
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_NEAR(zAngle(), 90.0f, 0.5f) << "eased, so half way in time is half way in angle";
    t.frames(15);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_NEAR(zAngle(), 180.0f, 1e-3f);
}

// The second clip must start at its own first key, so it needs the full 30 frames whatever the
// first had reached. An unknown name is answered with false.
TEST_F(AnimationTest, PlayRestartsAndReplacesTheRunningClip) {
    anim->play("rotateToBack");
    t.frames(10);
    anim->play("rotateToFront");
    EXPECT_TRUE(anim->isPlaying("rotateToFront"));
    t.frames(30);
    EXPECT_NEAR(zAngle(), 0.0f, 1e-3f);
    EXPECT_FALSE(anim->play("noSuchClip"));
}

// A step key holds its value until the next one. After 10 frames (0.17 s) the hand is on, after 40
// (0.67 s) off, and after 70 (1.17 s) the clip is 0.17 s into its second pass.
TEST_F(AnimationTest, ActiveTracksOnChildrenAndLooping) {
    auto& child = t.scene().createObject("hand", &board->transform());
    AnimationClip blink;
    blink.name = "blink";
    blink.loop = true;
    blink.tracks.push_back({"hand",
                            AnimatedProperty::Active,
                            {{0.0f, Vec3(1), Ease::Step}, {0.5f, Vec3(0), Ease::Step}, {1.0f, Vec3(0)}}});
    anim->addClip(std::move(blink));
    anim->play("blink");
    t.frames(10);
    EXPECT_TRUE(child.activeSelf());
    t.frames(30);
    EXPECT_FALSE(child.activeSelf());
    t.frames(30);
    EXPECT_TRUE(child.activeSelf()) << "looped back to its start";
    EXPECT_TRUE(anim->isPlaying());
}

// Nothing calls play here: the default state starts with the frames. The tolerance of 0.02 is a
// little more than one frame's growth of 1/60, so it allows for the starting frame.
TEST_F(AnimationTest, AnimatorStartsItsDefaultState) {
    auto& overlay = t.scene().createObject("Gestures");
    auto& animator = overlay.addComponent<engine::Animator>();
    AnimationClip pulse;
    pulse.name = "pulse";
    pulse.loop = true;
    pulse.tracks.push_back({"", AnimatedProperty::LocalScale, {{0.0f, Vec3(1)}, {1.0f, Vec3(2)}}});
    animator.addState("GesturesShow", pulse);
    animator.defaultState = "GesturesShow";
    t.frames(31);
    EXPECT_EQ(animator.currentState(), "GesturesShow");
    EXPECT_NEAR(overlay.transform().localScale().x, 1.5f, 0.02f);
}

} // namespace
