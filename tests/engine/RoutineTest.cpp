#include "engine/Scene.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using testing_support::TempDir;
using testing_support::TestRuntime;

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
        t.frames(1);
    }
    TempDir dir;
    TestRuntime t{dir.path()};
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
    EXPECT_EQ(seq->steps.size(), 1u);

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
            scene().destroy(gameObject());
            co_await engine::wait(0.1);
            ADD_FAILURE() << "resumed after its object was destroyed";
        }
    };
    auto& o = t.scene().createObject("bomb");
    auto& c = o.addComponent<SelfDestruct>();
    c.startRoutine(c.run());
    t.frames(30);
    EXPECT_EQ(t.scene().find("bomb"), nullptr);
}

} // namespace
