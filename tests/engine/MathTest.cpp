#include "engine/Math.h"
#include "support/ExpectNear.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;

using testing_support::expectNear;

TEST(Euler, TiltsAboutXThenTurnsAboutY) {
    // (-70, 20, 0): the forward axis first tilts up by 70 degrees about x, then the
    // result turns by 20 degrees about the vertical axis.
    const engine::Quat q = engine::eulerToQuat({-70, 20, 0});
    const float rx = glm::radians(-70.0f);
    const float ry = glm::radians(20.0f);
    const Vec3 tilted(0, -std::sin(rx), std::cos(rx)); // Rx * (0, 0, 1)
    const Vec3 expected(std::sin(ry) * tilted.z, tilted.y, std::cos(ry) * tilted.z);
    expectNear(q * Vec3(0, 0, 1), expected);
    // The x axis is untouched by the tilt, so it only turns about y.
    expectNear(q * Vec3(1, 0, 0), Vec3(std::cos(ry), 0, -std::sin(ry)));
}

TEST(Euler, ZComesFirst) {
    // Rz(90) then Rx(90): x goes to y under z, then y goes to z under x.
    expectNear(engine::eulerToQuat({90, 0, 90}) * Vec3(1, 0, 0), Vec3(0, 0, 1));
}

TEST(Euler, HalfTurnAboutZMirrorsXAndY) {
    expectNear(engine::eulerToQuat({0, 0, 180}) * Vec3(1, 2, 3), Vec3(-1, -2, 3));
}

TEST(Euler, RoundTripsThroughQuaternion) {
    const Vec3 cases[] = {{0, 0, 0}, {0, 0, 180}, {42, 10.2f, 5}, {84, 0, 0}, {350, 20, 300}, {10, 200, 100}};
    for (const Vec3& e : cases) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
        const engine::Quat q = engine::eulerToQuat(e);
        const engine::Quat back = engine::eulerToQuat(engine::quatToEuler(q));
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f);
    }
    expectNear(engine::quatToEuler(engine::eulerToQuat({0, 0, 180})), Vec3(0, 0, 180));
    expectNear(engine::quatToEuler(engine::eulerToQuat({42, 10.2f, 5})), Vec3(42, 10.2f, 5));
}

} // namespace
