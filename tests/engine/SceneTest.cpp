/*
 * Checks when a scene starts, updates and destroys its components, how lookups, activation and
 * templates behave, and how one scene replaces another. The tests share a fixture that loads an
 * empty scene into a test runtime and steps it frame by frame. Test components append to one
 * journal of strings, so a lifecycle test can compare the exact order of calls. Requests to
 * destroy an object or load a scene take effect at the end of a frame, which is why the tests run
 * a frame before they look at the outcome.
 */
#include "engine/Scene.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::TempDir;
using testing_support::TestRuntime;

// Writes what happens to it into a shared journal.
struct Recorder : engine::Component {
    // In the initialiser list the name journal means the parameter, so the member gets the address
    // of the caller's vector. That vector must outlive the component, because onDestroy still
    // writes to it.
    Recorder(std::vector<std::string>& journal, std::string name) : journal(&journal), name(std::move(name)) {}
    void start() override { journal->push_back(name + ".start"); }
    void update() override { journal->push_back(name + ".update"); }
    void onDestroy() override { journal->push_back(name + ".destroy"); }
    std::vector<std::string>* journal;
    std::string name;
};

class SceneTest : public testing::Test {
protected:
    void SetUp() override {
        // The scene has to be registered before it can be loaded by name. loadSceneNow switches at
        // once, so a test body already starts in "empty".
        t.runtime().scenes().registerScene("empty", [](engine::Scene&) {});
        t.runtime().loadSceneNow("empty");
    }
    // Asks the runtime on each call, because after a load the current scene is a different one.
    engine::Scene& scene() { return t.scene(); }
    void frame() { t.runtime().frame(); }

    // The journal outlives the runtime, whose scene writes to it when it goes.
    std::vector<std::string> journal;
    // Declared before the runtime, whose initialiser uses its path. Members are destroyed in
    // reverse order, so the folder also outlasts the runtime.
    TempDir dir;
    TestRuntime t{dir.path()};
};

TEST_F(SceneTest, StartRunsBeforeFirstUpdateAndUpdatesFollowCreationOrder) {
    scene().createObject("a").addComponent<Recorder>(journal, "a");
    scene().createObject("b").addComponent<Recorder>(journal, "b");
    frame();
    frame();
    // Both starts come before the first update, even though "a" could have updated before "b"
    // started. The second frame adds updates alone.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a.start", "b.start", "a.update", "b.update", "a.update", "b.update"}));
}

TEST_F(SceneTest, ComponentAddedDuringUpdateStartsNextFrame) {
    // Inside this struct scene() is the component's own, not the fixture's. The flag keeps it from
    // creating another object in the second frame.
    struct Spawner : engine::Component {
        std::vector<std::string>* journal;
        explicit Spawner(std::vector<std::string>& j) : journal(&j) {}
        void update() override {
            if (!spawned) scene().createObject("late").addComponent<Recorder>(*journal, "late");
            spawned = true;
        }
        bool spawned = false;
    };
    scene().createObject("spawner").addComponent<Spawner>(journal);
    frame();
    // The first frame created "late" but neither started nor updated it; both happen in the second
    // frame.
    EXPECT_TRUE(journal.empty());
    frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"late.start", "late.update"}));
}

TEST_F(SceneTest, InactiveObjectsNeitherStartNorUpdateUntilActivated) {
    auto& parent = scene().createObject("parent");
    auto& child = scene().createObject("child", &parent.transform());
    child.addComponent<Recorder>(journal, "child");
    // Switched off before the first frame, so the child has not started yet. Its own flag stays
    // true and only its state in the hierarchy turns false.
    parent.setActive(false);
    frame();
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    parent.setActive(true);
    frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"child.start", "child.update"}));
}

TEST_F(SceneTest, DestroyTakesChildrenAtTheEndOfTheFrame) {
    auto& parent = scene().createObject("parent");
    parent.addComponent<Recorder>(journal, "parent");
    scene().createObject("child", &parent.transform()).addComponent<Recorder>(journal, "child");
    // Can still be tested after the object is gone, when the plain reference parent must no longer
    // be used.
    engine::ObjectRef parentRef(&parent);
    frame();
    // Drops the start and update entries of the first frame, so the journal below covers just the
    // frame of the destruction.
    journal.clear();

    scene().destroy(parent);
    EXPECT_NE(scene().find("child"), nullptr) << "still there until the end of the frame";
    frame();
    EXPECT_EQ(scene().find("parent"), nullptr);
    EXPECT_EQ(scene().find("child"), nullptr);
    EXPECT_FALSE(parentRef);
    // Objects marked for destruction still get the update of that frame; then the parent is told
    // before its child.
    EXPECT_EQ(journal, (std::vector<std::string>{"parent.update", "child.update", "parent.destroy", "child.destroy"}));
}

TEST_F(SceneTest, DelayedDestroyWaitsGameTime) {
    auto& o = scene().createObject("block");
    scene().destroy(o, 0.5f);
    t.run("wait 0.45");
    EXPECT_NE(scene().find("block"), nullptr);
    // 0.45 and 0.05 add up to the delay of 0.5, so the block goes within this second wait.
    t.run("wait 0.05");
    EXPECT_EQ(scene().find("block"), nullptr);
}

TEST_F(SceneTest, DestroyingAChildLeavesItsParent) {
    auto& parent = scene().createObject("parent");
    auto& child = scene().createObject("child", &parent.transform());
    scene().destroy(child);
    frame();
    EXPECT_EQ(parent.transform().childCount(), 0);
}

TEST_F(SceneTest, ComponentMayRemoveItself) {
    struct OneShot : engine::Component {
        int* updates;
        explicit OneShot(int& u) : updates(&u) {}
        void update() override {
            ++*updates;
            // Last statement of the update, so nothing touches the component after its removal.
            // The counter belongs to the test and can be read afterwards.
            gameObject().removeComponent(*this);
        }
    };
    int updates = 0;
    auto& o = scene().createObject("o");
    o.addComponent<OneShot>(updates);
    frame();
    frame();
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(o.getComponent<OneShot>(), nullptr);
}

TEST_F(SceneTest, FindReturnsFirstInCreationOrderActiveOrNot) {
    auto& first = scene().createObject("twin");
    first.setTag("block");
    first.setActive(false);
    auto& second = scene().createObject("twin");
    second.setTag("block");
    // The first twin is inactive and is still the one found; the tag search below counts both.
    EXPECT_EQ(scene().find("twin"), &first);
    EXPECT_EQ(scene().findAllWithTag("block").size(), 2u);
    EXPECT_EQ(scene().find("nobody"), nullptr);
}

TEST_F(SceneTest, InstantiateBuildsTemplateAtPlacement) {
    // The path is the key for instantiate, while the new object takes its name from the template,
    // "box".
    t.runtime().resources().registerTemplate("things/box",
                                             engine::Template{"box", [](engine::GameObject& o) {
                                                                  o.setTag("box");
                                                                  o.transform().setLocalScale(engine::Vec3(2.0f));
                                                              }});
    auto& parent = scene().createObject("parent");
    parent.transform().setPosition({10, 0, 0});
    engine::GameObject* box =
        scene().instantiate("things/box", {1, 2, 3}, engine::eulerToQuat({0, 90, 0}), &parent.transform());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->name(), "box");
    EXPECT_EQ(box->tag(), "box");
    // The placement is in world space even with a parent: x is 1 in the world, and under a parent
    // at 10 that is 1 - 10 = -9 locally.
    EXPECT_NEAR(box->transform().position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(box->transform().localPosition().x, -9.0f, 1e-5f);
    EXPECT_EQ(scene().instantiate("things/missing"), nullptr);
    EXPECT_TRUE(t.runtime().log().contains("missing template: things/missing"));
}

// Process-wide state outlives scenes.
struct Holder {
    static inline int loads = 0;
};

TEST_F(SceneTest, LoadDiscardsOldObjectsAtTheEndOfTheFrameWhileStaticsSurvive) {
    t.runtime().scenes().registerScene("next", [](engine::Scene& s) {
        ++Holder::loads;
        s.createObject("newcomer");
    });
    // A static keeps its value between tests of one process, so the count starts from zero here.
    Holder::loads = 0;
    scene().createObject("old").addComponent<Recorder>(journal, "old");
    // This is only a request: the current scene is still "empty" until the frame ends.
    ASSERT_TRUE(t.runtime().scenes().load("next"));
    EXPECT_EQ(t.scene().name(), "empty");
    frame();
    EXPECT_EQ(t.scene().name(), "next");
    EXPECT_EQ(t.scene().find("old"), nullptr);
    EXPECT_NE(t.scene().find("newcomer"), nullptr);
    EXPECT_EQ(Holder::loads, 1);
    EXPECT_EQ(journal.back(), "old.destroy");
    EXPECT_NEAR(t.runtime().time().timeSinceLevelLoad(), 0.0f, 1e-6f);
}

TEST_F(SceneTest, UnknownSceneIsAnErrorAndNothingChanges) {
    // An unknown name and an unknown list position both give false, and the frame after them
    // switches nothing.
    EXPECT_FALSE(t.runtime().scenes().load("nowhere"));
    EXPECT_FALSE(t.runtime().scenes().load(42));
    frame();
    EXPECT_EQ(t.scene().name(), "empty");
    EXPECT_TRUE(t.runtime().log().contains("no scene named \"nowhere\""));
}

} // namespace
