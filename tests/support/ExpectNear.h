#pragma once

#include "engine/Math.h"

#include <gtest/gtest.h>

namespace testing_support {

// Each coordinate of a within eps of b's.
inline void expectNear(engine::Vec3 a, engine::Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

} // namespace testing_support
