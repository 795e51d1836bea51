/*
 * Checks how a point on the screen finds an object: the camera turns the point into a ray, the
 * scene casts it against the box colliders, and the name of the object hit is compared. The
 * fixture puts one camera ten units above the origin, looking straight down. The middle of the
 * screen, (540, 960), therefore looks at the origin, and most tests place their boxes around it.
 */
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Scene.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;

class PickingTest : public testing::Test {
protected:
    void SetUp() override {
        t.runtime().scenes().registerScene("empty", [](engine::Scene&) {});
        t.runtime().loadSceneNow("empty");
        auto& cam = t.scene().createObject("Main Camera");
        cam.transform().setPosition({0, 10, 0});
        // A turn of 90 degrees about x takes forward from (0, 0, 1) to (0, -1, 0) and up from (0,
        // 1, 0) to (0, 0, 1), so world z runs up the screen.
        cam.transform().setEulerAngles({90, 0, 0});
        camera = &cam.addComponent<engine::Camera>();
    }
    engine::GameObject& box(const char* name, Vec3 at, Vec3 size = Vec3(1.0f)) {
        auto& o = t.scene().createObject(name);
        o.transform().setPosition(at);
        o.addComponent<engine::BoxCollider>(size);
        return o;
    }
    std::string pick(engine::Vec2 screen) {
        auto hit = t.scene().raycast(camera->screenPointToRay(screen));
        // A miss gives an empty name, which no box here has.
        return hit ? hit->object->name() : "";
    }

    testing_support::TempDir dir;
    testing_support::TestRuntime t{dir.path()};
    // Owned by its object in the scene, so it is good only while that scene stays loaded.
    engine::Camera* camera = nullptr;
};

TEST_F(PickingTest, CameraLooksDownWithWorldZUpOnScreen) {
    const Vec3 centre = camera->worldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 540.0f, 0.5f);
    EXPECT_NEAR(centre.y, 960.0f, 0.5f);
    // The z of a screen point is the depth in front of the camera: from y = 10 down to 0.
    EXPECT_NEAR(centre.z, 10.0f, 1e-3f);
    EXPECT_GT(camera->worldToScreenPoint({0, 0, 1}).y, 960.0f);
    EXPECT_GT(camera->worldToScreenPoint({1, 0, 0}).x, 540.0f);
}

TEST_F(PickingTest, NearestEnabledColliderOnAnActiveObjectWins) {
    box("low", {0, 0, 0});
    auto& high = box("high", {0, 2, 0});
    // The top of "high" is at y = 2.5 and that of "low" at 0.5, so the ray meets "high" first.
    EXPECT_EQ(pick({540, 960}), "high");

    high.getComponent<engine::BoxCollider>()->enabled = false;
    EXPECT_EQ(pick({540, 960}), "low");

    high.getComponent<engine::BoxCollider>()->enabled = true;
    high.setActive(false);
    EXPECT_EQ(pick({540, 960}), "low");
}

TEST_F(PickingTest, InactiveParentHidesChildColliders) {
    auto& parent = t.scene().createObject("parent");
    auto& child = box("child", {0, 0, 0});
    child.transform().setParent(&parent.transform());
    parent.setActive(false);
    EXPECT_EQ(pick({540, 960}), "");
}

TEST_F(PickingTest, ScreenPointsRoundTripThroughRays) {
    box("target", {2, 0, -3}, Vec3(0.2f));
    const Vec3 p = camera->worldToScreenPoint({2, 0, -3});
    EXPECT_EQ(pick({p.x, p.y}), "target");
    EXPECT_EQ(pick({p.x + 40, p.y}), "");
}

TEST_F(PickingTest, RotatedAndScaledCollidersUseTheirOwnSpace) {
    auto& parent = t.scene().createObject("board");
    parent.transform().setEulerAngles({0, 0, 180});
    parent.transform().setLocalScale(Vec3(2.0f));
    auto& tile = box("tile", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    tile.transform().setParent(&parent.transform(), false);
    tile.transform().setLocalPosition({1, 0, 0}); // world (-2, 0, 0), half size 0.5 after scale
    // The scaled tile spans x from -2.5 to -1.5. Without the parent's scale its half size would be
    // 0.25 and -2.4 would miss; without the half turn it would sit at +2, the point tried next.
    const Vec3 at = camera->worldToScreenPoint({-2.4f, 0, 0});
    EXPECT_EQ(pick({at.x, at.y}), "tile");
    const Vec3 miss = camera->worldToScreenPoint({2.0f, 0, 0});
    EXPECT_EQ(pick({miss.x, miss.y}), "");
}

TEST_F(PickingTest, NarrowScreensWidenTheViewToKeepTheMinimumWidth) {
    camera->fieldOfView = 40.0f;
    camera->minHorizontalFieldOfView = 40.0f;
    // On a 9:16 screen a 40 degree horizontal field needs a much taller vertical one.
    EXPECT_GT(camera->effectiveFieldOfView(), 60.0f);
    // At 16:9 a vertical field of 40 degrees is already wider than 40 across, so nothing is
    // widened.
    t.window().setScreenSize({1920, 1080});
    EXPECT_FLOAT_EQ(camera->effectiveFieldOfView(), 40.0f);
}

} // namespace
