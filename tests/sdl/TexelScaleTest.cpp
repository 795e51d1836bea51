// Whether a quad's texture is only ever magnified decides if the renderer may drop its
// mipmaps for that draw, so the figure must never come out below the truth.

#include "engine/backend/sdl/TexelScale.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Mat4;
using engine::Vec2;
using engine::Vec3;

constexpr Vec2 kScreen{1080.0f, 1920.0f};

// A quad `pixels` large at the middle of the screen, turned `degrees` in the screen's plane.
Mat4 flatOnScreen(Vec2 pixels, float degrees = 0.0f) {
    Mat4 m = glm::ortho(0.0f, kScreen.x, 0.0f, kScreen.y, -1.0f, 1.0f);
    m = glm::translate(m, Vec3(kScreen * 0.5f, 0.0f));
    m = glm::rotate(m, glm::radians(degrees), Vec3(0.0f, 0.0f, 1.0f));
    return glm::scale(m, Vec3(pixels, 1.0f));
}

struct FlatCase {
    const char* name;
    Vec2 pixels;
    float degrees;
    Vec2 texels;
    float want;
};

void PrintTo(const FlatCase& c, std::ostream* os) { *os << c.name; }

class FlatQuad : public ::testing::TestWithParam<FlatCase> {};

TEST_P(FlatQuad, TexelsPerPixelAlongTheWorseAxis) {
    const FlatCase& c = GetParam();
    EXPECT_NEAR(engine::largestTexelsPerPixel(flatOnScreen(c.pixels, c.degrees), kScreen, c.texels), c.want, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, FlatQuad,
                         ::testing::Values(FlatCase{"twice_as_large", {512, 512}, 0, {256, 256}, 0.5f},
                                           FlatCase{"pixel_for_texel", {192, 192}, 0, {192, 192}, 1.0f},
                                           FlatCase{"halved", {128, 128}, 0, {256, 256}, 2.0f},
                                           // Magnified across, minified along: the worse axis counts.
                                           FlatCase{"squeezed_one_way", {200, 200}, 0, {100, 400}, 2.0f},
                                           FlatCase{"turned_keeps_its_scale", {512, 512}, 45, {256, 256}, 0.5f},
                                           // Turned, a screen axis crosses both: sqrt((0.5 sin 30)^2 + (2 cos 30)^2).
                                           FlatCase{"turned_squeezed", {200, 200}, 30, {100, 400}, 1.75f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Seen in perspective, the far end of a tilted quad is smaller on screen than its middle:
// the figure must follow the far end, not the average.
TEST(TexelScale, TiltedQuadCountsItsFarEnd) {
    const Mat4 proj = glm::perspective(glm::radians(60.0f), kScreen.x / kScreen.y, 0.1f, 100.0f);
    const Mat4 view = glm::lookAt(Vec3(0, 0, 3), Vec3(0), Vec3(0, 1, 0));
    const Vec2 texels(64.0f, 64.0f);
    const float facing = engine::largestTexelsPerPixel(proj * view, kScreen, texels);
    const Mat4 tilted = glm::rotate(Mat4(1.0f), glm::radians(60.0f), Vec3(1, 0, 0));
    const float leaning = engine::largestTexelsPerPixel(proj * view * tilted, kScreen, texels);
    ASSERT_LT(facing, engine::kOnlyMagnified);
    // The middle alone, foreshortened by cos 60, would give twice the facing figure; the far
    // edge lies further away and must give more.
    EXPECT_GT(leaning, facing * 2.0f * 1.05f);
}

TEST(TexelScale, QuadsTheCameraCannotShowAreNeverMagnified) {
    const Mat4 proj = glm::perspective(glm::radians(60.0f), kScreen.x / kScreen.y, 0.1f, 100.0f);
    const Mat4 view = glm::lookAt(Vec3(0, 0, 3), Vec3(0), Vec3(0, 1, 0));
    // Reaching behind the camera.
    const Mat4 behind = glm::scale(glm::translate(Mat4(1.0f), Vec3(0, 0, 3)), Vec3(10.0f));
    EXPECT_TRUE(std::isinf(engine::largestTexelsPerPixel(proj * view * behind, kScreen, {64, 64})));
    // Seen edge-on.
    const Mat4 edgeOn = glm::rotate(Mat4(1.0f), glm::radians(90.0f), Vec3(0, 1, 0));
    EXPECT_TRUE(std::isinf(engine::largestTexelsPerPixel(proj * view * edgeOn, kScreen, {64, 64})));
}

} // namespace
