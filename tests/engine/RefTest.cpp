/*
 * Checks when handles to objects and components turn null, and how the scene's object list behaves
 * while it grows. A handle is taken while its target lives, then the target is removed, destroyed
 * or left behind by a scene load. Destroyed objects go at the end of the frame, so these tests
 * call frame() between destroying and expecting null, while a removed component is gone for its
 * handles at once.
 */
#include "engine/Ref.h"

#include "engine/Rendering.h"
#include "engine/Scene.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::TempDir;
using testing_support::TestRuntime;

struct Probe : engine::Component {};

class RefTest : public testing::Test {
protected:
    void SetUp() override {
        // Both scenes are registered before either is loaded, since a load goes by the registered
        // name.
        t.runtime().scenes().registerScene("empty", [](engine::Scene&) {});
        t.runtime().scenes().registerScene("other", [](engine::Scene& s) { s.createObject("other"); });
        t.runtime().loadSceneNow("empty");
    }
    engine::Scene& scene() { return t.scene(); }
    void frame() { t.runtime().frame(); }

    TempDir dir;
    TestRuntime t{dir.path()};
};

TEST_F(RefTest, ObjectHandleGoesNullWhenTheObjectLeavesAtTheEndOfTheFrame) {
    auto& parent = scene().createObject("parent");
    auto& child = scene().createObject("child", &parent.transform());
    const engine::ObjectRef parentRef = &parent;
    const engine::ObjectRef childRef = &child;
    ASSERT_EQ(parentRef.get(), &parent);

    scene().destroy(parent);
    // Destroying the parent marks the child too, but both handles stay good for the rest of the
    // frame.
    EXPECT_EQ(childRef.get(), &child) << "objects leave at the end of the frame, not at the call";
    frame();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef) << "the child leaves with its parent";
    EXPECT_EQ(childRef.get(), nullptr);
}

TEST_F(RefTest, ComponentHandleGoesNullAtRemovalAndWithItsObject) {
    auto& a = scene().createObject("a");
    auto& b = scene().createObject("b");
    const engine::Ref<Probe> removed = &a.addComponent<Probe>();
    const engine::Ref<engine::TextMesh> label = &b.addComponent<engine::TextMesh>();
    // A handle to a derived type converts to one of its base and must follow the same component,
    // so both go null together below.
    const engine::Ref<engine::Component> asBase = label;
    frame();

    a.removeComponent(*removed);
    EXPECT_FALSE(removed) << "a removed component stops at once";
    EXPECT_TRUE(label);

    scene().destroy(b);
    EXPECT_TRUE(label);
    frame();
    EXPECT_FALSE(label);
    EXPECT_FALSE(asBase);
    EXPECT_TRUE(scene().find("a")) << "removing a component leaves its object";
}

TEST_F(RefTest, HandlesFromAnOldSceneAreNullInTheNext) {
    engine::Ref<Probe> probe = &scene().createObject("probe").addComponent<Probe>();
    engine::ObjectRef object = scene().find("probe");
    t.runtime().loadSceneNow("other");
    EXPECT_FALSE(probe);
    EXPECT_FALSE(object);
    // Equality goes by what a handle now leads to, not by what it was once made from.
    EXPECT_EQ(object, engine::ObjectRef{}) << "a stale handle equals an empty one";
}

TEST_F(RefTest, ObjectListWalksInCreationOrderAndSkipsObjectsMadeDuringTheWalk) {
    for (const char* name : {"first", "second", "third"}) scene().createObject(name);
    std::vector<std::string> seen;
    for (engine::GameObject* o : scene().objects()) {
        seen.push_back(o->name());
        scene().createObject("made during the walk");
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second", "third"}));
    // The walk covers the three objects there at its start; each step adds one, so 3 + 3 = 6
    // remain. Without that bound the loop would feed itself and not end.
    EXPECT_EQ(scene().objects().size(), 6u);
}

} // namespace
