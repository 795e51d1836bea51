/*
 * Feeds synthetic finger events to a touch reader and checks the gesture it reports in each frame,
 * then checks when a hint in the play scene goes away. For the reader tests a small scene with a
 * camera and two boxes is loaded into a test runtime, and a probe component writes down what the
 * reader answers during every update. Events are only queued, so a test has to run a frame before
 * the reader can react to them. The hint tests drive the real play scene with script lines
 * instead.
 */
#include "PlaySceneFixture.h"

#include "engine/Animation.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "gameplay/touchControl.h"

#include <gtest/gtest.h>

namespace gameplay_test {
namespace {

using engine::InputEvent;
using engine::Vec2;

// Asks the touch reader every frame, twice, the way several scripts of one scene do.
class GestureProbe : public engine::Component {
public:
    std::vector<std::string> answers;
    // Latches to false at the first frame in which two calls disagree and is never set back, so
    // one check at the end covers the whole run.
    bool sameWithinFrame = true;
    void update() override {
        auto* reader = scene().find("Main Camera")->getComponent<touchControl>();
        // Asking must not use the gesture up: a second caller in the same frame has to get the
        // same answer as the first.
        const Gesture first = reader->touchDetected();
        if (reader->touchDetected() != first) sameWithinFrame = false;
        answers.emplace_back(gestureName(first));
    }
    // The answers that were not "notDetect".
    std::vector<std::string> gestures() const {
        std::vector<std::string> out;
        for (const auto& a : answers)
            if (a != "notDetect") out.push_back(a);
        return out;
    }
};

// A camera over two boxes: "TouchZone" on the left, "Other" on the right.
class TouchScene {
public:
    TouchScene() : runtime_(data_.path()) {
        // Registered under a name so that a test can load it a second time and get a new reader
        // and probe while the runtime and its input live on.
        runtime().scenes().registerScene("touch", [](engine::Scene& s) {
            engine::GameObject& camera = s.createObject("Main Camera");
            camera.transform().setPosition({0, 10, 0});
            camera.transform().setEulerAngles({90, 0, 0});
            camera.addComponent<engine::Camera>();
            camera.addComponent<touchControl>();
            for (const auto& [name, x] : {std::pair{"TouchZone", -2.0f}, std::pair{"Other", 2.0f}}) {
                engine::GameObject& box = s.createObject(name);
                box.transform().setPosition({x, 0, 0});
                box.addComponent<engine::BoxCollider>(engine::Vec3(1.5f));
            }
            s.createObject("probe").addComponent<GestureProbe>();
        });
        runtime().loadSceneNow("touch");
        // Runs one frame without input, so the strokes start in a scene that has already been
        // updated.
        runtime().frame();
    }

    engine::Runtime& runtime() { return runtime_.runtime(); }
    // Looks the component up on every call, so it finds the current scene's reader after a reload;
    // a reference kept from before the reload must not be used.
    touchControl& reader() { return *runtime_.find("Main Camera")->getComponent<touchControl>(); }
    GestureProbe& probe() { return *runtime_.find("probe")->getComponent<GestureProbe>(); }
    Vec2 screenPointOf(const std::string& name) {
        return Vec2(runtime_.scene().mainCamera()->worldToScreenPoint(runtime_.find(name)->transform().position()));
    }

    // Queues the event without running a frame. Events queued between two frames are therefore
    // seen together, which is how the two-finger test puts both fingers down at once.
    void finger(InputEvent::Type type, Vec2 p, int id = 0) {
        InputEvent e;
        e.type = type;
        e.fingerId = id;
        e.position = p;
        runtime().input().queue(e);
    }
    // Down at `from`, two frames held (moving half way), lifted at `to`.
    void stroke(Vec2 from, Vec2 to) {
        finger(InputEvent::Type::FingerDown, from);
        runtime().frame();
        finger(InputEvent::Type::FingerMove, (from + to) * 0.5f);
        runtime().frame();
        finger(InputEvent::Type::FingerUp, to);
        runtime().frame();
        // One more frame after the lift, to show that the gesture is reported once and then gone.
        runtime().frame();
    }

private:
    // Must stay declared before runtime_, which is constructed from its path and has to be
    // destroyed first.
    testing_support::TempDir data_;
    testing_support::TestRuntime runtime_;
};

struct StrokeCase {
    const char* what;
    Vec2 from;
    Vec2 to;
    const char* gesture;
};

TEST(TouchReader, DecidesTheGestureWhenTheFingerIsLifted) {
    // Screen y grows upwards here. The move from 500, 500 to 560, 580 is 60 by 80, exactly 100 px
    // long, and still a tap; 60.3 by 80.4 gives 100.5 and is a swipe. At 45 degrees the sideways
    // direction wins: 120 left and 120 up is "left".
    const StrokeCase cases[] = {
        {"no movement", {500, 500}, {500, 500}, "tap"},
        {"exactly 100 px is still a tap", {500, 500}, {560, 580}, "tap"},
        {"100.5 px is a swipe", {500, 500}, {560.3f, 580.4f}, "up"},
        {"150 px right with no vertical movement", {500, 500}, {650, 500}, "right"},
        {"150 px left with no vertical movement", {500, 500}, {350, 500}, "left"},
        {"150 px right, 1 px up", {500, 500}, {650, 501}, "right"},
        {"150 px straight up, no sideways movement", {500, 500}, {500, 650}, "up"},
        {"150 px straight down, no sideways movement", {500, 500}, {500, 350}, "down"},
        {"left and a little down", {500, 500}, {300, 490}, "left"},
        {"45 degrees up and left", {500, 500}, {380, 620}, "left"},
        {"45 degrees down and right", {500, 500}, {620, 380}, "right"},
        {"mostly down", {500, 500}, {490, 300}, "down"},
        {"mostly up", {500, 500}, {520, 700}, "up"},
    };
    for (const StrokeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene for each case, so the probe holds the answers of this stroke only.
        TouchScene t;
        t.stroke(c.from, c.to);
        const auto& answers = t.probe().answers;
        // Nothing while the finger is down; the answer in the lift frame only.
        ASSERT_GE(answers.size(), 4u);
        // The stroke ends with one frame after the lift, so the lift frame is the second to last
        // answer: index 3 of five.
        const std::size_t lift = answers.size() - 2;
        for (std::size_t i = 0; i + 2 < answers.size(); ++i) EXPECT_EQ(answers[i], "notDetect") << "frame " << i;
        EXPECT_EQ(answers[lift], c.gesture);
        EXPECT_EQ(answers.back(), "notDetect");
        EXPECT_TRUE(t.probe().sameWithinFrame);
        EXPECT_EQ(t.reader().BeganPosition, c.from);
        EXPECT_EQ(t.reader().EndedPosition, c.to);
    }
}

TEST(TouchReader, DirectionTable) {
    // The direction alone has no minimum length: 10 by 5 is "right" here, although a stroke that
    // short would be a tap. Equal components go to the sideways direction.
    const struct {
        Vec2 change;
        const char* direction;
    } cases[] = {
        {{10, 5}, "right"},
        {{5, 10}, "up"},
        {{10, 10}, "right"},
        {{10, -5}, "right"},
        {{5, -10}, "down"},
        {{10, -10}, "right"},
        {{-10, -5}, "left"},
        {{-5, -10}, "down"},
        {{-10, -10}, "left"},
        {{-10, 5}, "left"},
        {{-5, 10}, "up"},
        {{-10, 10}, "left"},
        // A zero component counts with the side it borders.
        {{10, 0}, "right"},
        {{-10, 0}, "left"},
        {{0, 10}, "up"},
        {{0, -10}, "down"},
        {{0.0f, -0.0f}, "notDetect"},
        {{0, 0}, "notDetect"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gestureName(touchControl::calcDirection(c.change)), c.direction) << c.change.x << ", " << c.change.y;
}

TEST(TouchReader, TwoFingersGiveNothingAndRecordNoBeginning) {
    TouchScene t;
    t.finger(InputEvent::Type::FingerDown, {100, 100}, 0);
    t.finger(InputEvent::Type::FingerDown, {900, 900}, 1);
    t.runtime().frame();
    // Each finger travels 300 px, enough for a swipe if it were alone.
    t.finger(InputEvent::Type::FingerUp, {400, 100}, 0);
    t.finger(InputEvent::Type::FingerUp, {900, 600}, 1);
    t.runtime().frame();
    t.runtime().frame();
    EXPECT_TRUE(t.probe().gestures().empty());
    // Still the starting value, because no frame ever had just one finger going down.
    EXPECT_EQ(t.reader().BeganPosition, Vec2(0.0f));
}

TEST(TouchReader, CancelledTouchGivesNothing) {
    TouchScene t;
    t.finger(InputEvent::Type::FingerDown, {500, 500});
    t.runtime().frame();
    // Cancelled where it went down; a normal lift at that point would have been a tap.
    t.finger(InputEvent::Type::FingerCancel, {500, 500});
    t.runtime().frame();
    t.runtime().frame();
    EXPECT_TRUE(t.probe().gestures().empty());
}

// A touch that went down before this scene existed (the press that opened it) is lifted
// here; it must not turn into a swipe measured from a beginning nobody saw.
TEST(TouchReader, LiftOfATouchBegunBeforeTheSceneIsNoGesture) {
    TouchScene t;
    t.finger(InputEvent::Type::FingerDown, {900, 900});
    t.runtime().frame();
    // Replaces the scene while the finger is still down. The new reader's beginning is 0, 0, so
    // measuring the lift from there would give 900 by 900, a false swipe to the right.
    t.runtime().loadSceneNow("touch");
    t.finger(InputEvent::Type::FingerUp, {900, 900});
    t.runtime().frame();
    t.runtime().frame();
    EXPECT_TRUE(t.probe().gestures().empty());
}

// The strokes share one scene on purpose, since each expectation depends on what the stroke before
// it left behind.
TEST(TouchReader, RemembersWhetherTheTouchBeganInTheTouchZone) {
    TouchScene t;
    const Vec2 zone = t.screenPointOf("TouchZone");
    const Vec2 other = t.screenPointOf("Other");
    const Vec2 nothing{540, 1800};
    t.stroke(zone, zone + Vec2(300, 5));
    EXPECT_EQ(t.reader().touchZoneName, "TouchZone");
    t.stroke(nothing, nothing);
    EXPECT_EQ(t.reader().touchZoneName, "TouchZone") << "a touch on nothing keeps the last answer";
    t.stroke(other, zone);
    EXPECT_EQ(t.reader().touchZoneName, "") << "where the touch began counts, not where it ended";
    t.stroke(nothing, nothing);
    EXPECT_EQ(t.reader().touchZoneName, "");
}

// ---- The gesture hint of the play scene -----------------------------------------------

TEST(GestureHint, ShownInDoubleSidedPlayOnly) {
    for (const Mode mode : {Mode::Double, Mode::Single}) {
        PlayScene t(mode);
        t.startFreePlay(layouts::kSquare);
        engine::GameObject* gestures = t.find("Gestures");
        // The object has to be found in single mode too, where it exists but is inactive.
        ASSERT_TRUE(gestures);
        EXPECT_EQ(gestures->activeSelf(), mode == Mode::Double);
        if (mode == Mode::Double) {
            EXPECT_EQ(gestures->getComponent<engine::Animator>()->currentState(), "GesturesShow");
        }
    }
}

TEST(GestureHint, HidesAtTheFirstTapOrSidewaysSwipe) {
    // Only the main direction counts: 540, 400 to 560, 900 is 20 by 500, so it is an upward swipe
    // and the hint stays.
    const struct {
        const char* script;
        bool stillShown;
    } cases[] = {
        {"swipe 540 400 560 900", true},  // up
        {"swipe 540 900 520 400", true},  // down
        {"swipe 800 400 300 420", false}, // left
        {"swipe 300 400 800 420", false}, // right
        {"tap 30 1000", false},           // a tap on nothing
        {"tap-object Gestures", false},   // a tap on the hint itself
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // Starts over for each script, because a hint hidden by one would spoil the next.
        PlayScene t(Mode::Double);
        t.startFreePlay(layouts::kSquare);
        t.run(c.script);
        EXPECT_EQ(t.active("Gestures"), c.stillShown);
    }
}

} // namespace
} // namespace gameplay_test
