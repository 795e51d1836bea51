/*
 * Checks how a transform turns local values into world placement and back through its parents, and
 * how links between parent and child change. Objects are created in the runtime's current scene
 * and compared with values worked out by hand. No frame is run: positions, scales and links are
 * read right after they are set.
 */
#include "engine/Scene.h"
#include "support/ExpectNear.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;

class TransformTest : public testing::Test {
protected:
    testing_support::TempDir dir;
    testing_support::TestRuntime t{dir.path()};
    // Taken once for the whole test, which holds as long as no test here loads another scene.
    engine::Scene& scene = t.scene();
};

using testing_support::expectNear;

TEST_F(TransformTest, WorldPlacementFollowsScaledRotatedParent) {
    auto& parent = scene.createObject("parent");
    parent.transform().setPosition({1, 2, 3});
    parent.transform().setEulerAngles({0, 0, 180});
    parent.transform().setLocalScale(Vec3(2.0f));
    auto& child = scene.createObject("child", &parent.transform());
    child.transform().setLocalPosition({1, 1, 1});
    // Scale by 2 gives (2, 2, 2), the half turn about z makes it (-2, -2, 2), and the parent's
    // position brings it to (-1, 0, 5).
    expectNear(child.transform().position(), Vec3(1 - 2, 2 - 2, 3 + 2));
    expectNear(child.transform().lossyScale(), Vec3(2.0f));

    child.transform().setPosition({0, 0, 0});
    expectNear(child.transform().position(), Vec3(0.0f));
    // The same steps backwards: (-1, -2, -3) from the parent, (1, 2, -3) after undoing the turn,
    // then half of that.
    expectNear(child.transform().localPosition(), Vec3(0.5f, 1.0f, -1.5f));
}

TEST_F(TransformTest, ReparentKeepsWorldPlacementOrLocalValues) {
    auto& container = scene.createObject("container");
    container.transform().setPosition({0, 5, 0});
    container.transform().setLocalScale(Vec3(0.5f));
    auto& a = scene.createObject("a");
    a.transform().setPosition({1, 1, 1});
    a.transform().setParent(&container.transform(), true);
    expectNear(a.transform().position(), Vec3(1, 1, 1));
    expectNear(a.transform().lossyScale(), Vec3(1.0f));
    // Keeping a world scale of 1 under a container of scale 0.5 takes a local scale of 2.
    expectNear(a.transform().localScale(), Vec3(2.0f));

    auto& b = scene.createObject("b");
    b.transform().setLocalPosition({1, 1, 1});
    b.transform().setParent(&container.transform(), false);
    expectNear(b.transform().localPosition(), Vec3(1, 1, 1));
    // With local values kept, the point is halved and then moved up by 5.
    expectNear(b.transform().position(), Vec3(0.5f, 5.5f, 0.5f));
    EXPECT_EQ(container.transform().childCount(), 2);
    EXPECT_EQ(container.transform().find("b"), &b.transform());
}

TEST_F(TransformTest, NeverParentsUnderItsOwnDescendant) {
    auto& a = scene.createObject("a");
    auto& b = scene.createObject("b", &a.transform());
    // This would close a loop, so the call is refused and both links stay as they were.
    a.transform().setParent(&b.transform());
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_EQ(b.transform().parent(), &a.transform());
}

TEST_F(TransformTest, FindWalksChildPaths) {
    auto& a = scene.createObject("a");
    auto& b = scene.createObject("b", &a.transform());
    auto& c = scene.createObject("c", &b.transform());
    EXPECT_EQ(a.transform().find("b/c"), &c.transform());
    // A plain name matches direct children only, and "c" is a grandchild.
    EXPECT_EQ(a.transform().find("c"), nullptr);
}

} // namespace
