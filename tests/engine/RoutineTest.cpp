/*
 * Checks when component routines run, wait and end. A routine runs at once up to its first wait,
 * inside startRoutine, and later frames resume it as game time passes. The tests drive frames by
 * hand at 60 a second and read what the routine noted, or the scene's routineCount. The rule
 * behind most cases is that a routine must not outlive its owner, whether that is destroyed,
 * deactivated or removed, since resuming would touch a dead component.
 */
#include "engine/Scene.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::TempDir;
using testing_support::TestRuntime;

// Notes the frame number before the first wait and after each one, so the gaps between the entries
// show how long every wait took.
struct Sequencer : engine::Component {
    std::vector<std::uint64_t> steps; // frame numbers at which the routine acted

    engine::Routine run() {
        steps.push_back(time().frameCount());
        co_await engine::wait(0.3);
        steps.push_back(time().frameCount());
        co_await engine::nextFrame();
        steps.push_back(time().frameCount());
        co_await engine::wait(0.5);
        steps.push_back(time().frameCount());
    }
};

class RoutineTest : public testing::Test {
protected:
    void SetUp() override {
        t.runtime().scenes().registerScene("empty", [](engine::Scene&) {});
        t.runtime().loadSceneNow("empty");
        object = &t.scene().createObject("sequencer");
        seq = &object->addComponent<Sequencer>();
        // One frame passes first, so the tests begin with a component that has already been
        // through a frame.
        t.frames(1);
    }
    TempDir dir;
    TestRuntime t{dir.path()};
    // Both pointers belong to the scene; object must not be used after a test has destroyed it.
    engine::GameObject* object = nullptr;
    Sequencer* seq = nullptr;
};

TEST_F(RoutineTest, RunsAtOnceThenResumesAfterGameTimeWaits) {
    const std::uint64_t f0 = t.runtime().time().frameCount();
    seq->startRoutine(seq->run());
    ASSERT_EQ(seq->steps.size(), 1u);
    EXPECT_EQ(seq->steps[0], f0);
    t.frames(60);
    // At 60 frames a second, 0.3 s is 18 frames and 0.5 s is 30.
    EXPECT_EQ(seq->steps, (std::vector<std::uint64_t>{f0, f0 + 18, f0 + 19, f0 + 49}));
    // A routine that has run to its end is dropped from the scene's count.
    EXPECT_EQ(t.scene().routineCount(), 0u);
}

TEST_F(RoutineTest, DiesWithItsObject) {
    seq->startRoutine(seq->run());
    t.scene().destroy(*object);
    t.frames(60);
    EXPECT_EQ(t.scene().routineCount(), 0u);
    EXPECT_EQ(t.scene().find("sequencer"), nullptr);
}

TEST_F(RoutineTest, StopsWhenItsObjectIsDeactivatedOrStopped) {
    seq->startRoutine(seq->run());
    object->setActive(false);
    t.frames(60);
    // Only the step taken inside startRoutine was noted; the wait of 0.3 s never came to its end.
    EXPECT_EQ(seq->steps.size(), 1u);

    // Making the object active again does not bring the old routine back: the second entry comes
    // from the new routine's first step, and stopping it prevents a third.
    object->setActive(true);
    seq->startRoutine(seq->run());
    seq->stopAllRoutines();
    t.frames(60);
    EXPECT_EQ(seq->steps.size(), 2u);
}

TEST_F(RoutineTest, RoutineMayDestroyItsOwnObject) {
    struct SelfDestruct : engine::Component {
        engine::Routine run() {
            co_await engine::wait(0.1);
            // The object leaves only at the end of the frame, so the routine itself goes on to its
            // next wait. It is that wait which must not end.
            scene().destroy(gameObject());
            co_await engine::wait(0.1);
            ADD_FAILURE() << "resumed after its object was destroyed";
        }
    };
    auto& o = t.scene().createObject("bomb");
    auto& c = o.addComponent<SelfDestruct>();
    c.startRoutine(c.run());
    // The two waits take about 12 frames together, so 30 would be enough for a wrong resume to
    // show.
    t.frames(30);
    EXPECT_EQ(t.scene().find("bomb"), nullptr);
}

// A component that is already removed but not yet gone (later in its frame, or in its own
// onDestroy) may still be asked to start a routine; the routine must never run, or it
// would resume on a freed component.
struct Latecomer : engine::Component {
    // The journal is owned by the test and outlives the component, so it can still be read once
    // the component is gone.
    explicit Latecomer(std::vector<std::string>& journal, bool startOnDestroy)
        : journal(&journal), startOnDestroy(startOnDestroy) {}
    engine::Routine run() {
        journal->push_back("ran");
        co_await engine::wait(0.1);
        journal->push_back("resumed");
    }
    void onDestroy() override {
        if (startOnDestroy) startRoutine(run());
    }
    std::vector<std::string>* journal;
    bool startOnDestroy;
};

struct LateCase {
    const char* name;
    bool startOnDestroy;
    bool destroyObject; // else the component alone is removed
};

// GoogleTest finds this function by its name and prints the case's name in failures instead of raw
// bytes.
void PrintTo(const LateCase& c, std::ostream* os) { *os << c.name; }

class RemovedOwnerTest : public RoutineTest, public testing::WithParamInterface<LateCase> {};

TEST_P(RemovedOwnerTest, RoutineOfARemovedComponentNeverRuns) {
    const LateCase& c = GetParam();
    std::vector<std::string> journal;
    auto& o = t.scene().createObject("late");
    auto& late = o.addComponent<Latecomer>(journal, c.startOnDestroy);
    if (c.destroyObject) {
        t.scene().destroy(o);
        // Flushing by hand makes the destruction happen now, so the count below is taken before
        // any frame has run.
        t.scene().flushDestroys(); // onDestroy runs here
    } else {
        o.removeComponent(late);
        // This has to come before the next frame, while the removed component still exists.
        if (!c.startOnDestroy) late.startRoutine(late.run());
    }
    // The late routine must not even be registered; the frames that follow show that it does not
    // start later either.
    EXPECT_EQ(t.scene().routineCount(), 0u);
    t.frames(30);
    EXPECT_TRUE(journal.empty()) << journal.front();
    EXPECT_EQ(t.scene().routineCount(), 0u);
}

TEST_F(RoutineTest, RoutineThatRemovesItsOwnerAtOnceNeverResumes) {
    struct Quitter : engine::Component {
        engine::Routine run() {
            // The owner goes during the routine's first step, when startRoutine has not yet
            // returned. The count is therefore checked right after the call, and the frames then
            // give a wrong resume time to show.
            gameObject().removeComponent(*this);
            co_await engine::wait(0.1);
            ADD_FAILURE() << "resumed after its component was removed";
        }
    };
    auto& o = t.scene().createObject("quitter");
    auto& c = o.addComponent<Quitter>();
    c.startRoutine(c.run());
    EXPECT_EQ(t.scene().routineCount(), 0u);
    t.frames(30);
}

INSTANTIATE_TEST_SUITE_P(Cases, RemovedOwnerTest,
                         testing::Values(LateCase{"RemovedThenStarted", false, false},
                                         LateCase{"StartedInItsOnDestroy", true, false},
                                         LateCase{"StartedWhileItsObjectIsDestroyed", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
