// Presenting only what changed, with the driver's answers given by the test (a phone's
// EGL has buffer age and swap with damage; this machine's drivers have neither).

#include "engine/backend/sdl/WindowPresent.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace engine;

// A frame is presented in two steps: regionToCopy says which part of the back buffer must be
// filled, and swap then presents the frame and tells whether the driver did it or SDL still has
// to. An empty optional stands for the whole frame throughout. WindowPresent remembers the damage
// of past frames, so the calls have to come in frame order. The table checks the region rule
// alone, and the later tests run short sequences of frames against fake drivers.
Rect rect(float x0, float y0, float x1, float y1) { return Rect{Vec2(x0, y0), Vec2(x1, y1)}; }

// The age says how many frames ago the buffer's content was shown, with 0 for unknown content. An
// empty damage, now or in a remembered frame, means that everything changed.
struct RegionCase {
    const char* label;
    int age;
    std::vector<std::optional<Rect>> recent; // last frame first
    std::optional<Rect> damage;
    std::optional<Rect> expected;
};

class BackBufferRegionTest : public ::testing::TestWithParam<RegionCase> {};

TEST_P(BackBufferRegionTest, CoversWhatChangedSinceTheBufferWasShown) {
    const RegionCase& c = GetParam();
    const std::deque<std::optional<Rect>> recent(c.recent.begin(), c.recent.end());
    const auto region = WindowPresent::backBufferRegion(c.age, recent, c.damage);
    // Both must be empty or both filled; after that an empty region has no corners to compare.
    ASSERT_EQ(region.has_value(), c.expected.has_value());
    if (!region) return;
    EXPECT_EQ(region->min, c.expected->min);
    EXPECT_EQ(region->max, c.expected->max);
}

// Age n joins this frame's damage with the n - 1 frames before it. Age 1 adds nothing, age 2 adds
// (0,0)-(5,5) and gives (0,0)-(20,20), and age 3 also adds (50,50)-(60,60) and gives
// (0,0)-(60,60). If one of those frames was whole, or fewer are remembered than needed, the region
// is empty and all is copied.
INSTANTIATE_TEST_SUITE_P(
    Ages, BackBufferRegionTest,
    ::testing::Values(
        RegionCase{"lastFrameInTheBuffer", 1, {rect(0, 0, 5, 5)}, rect(10, 10, 20, 20), rect(10, 10, 20, 20)},
        RegionCase{"twoBuffers", 2, {rect(0, 0, 5, 5), rect(50, 50, 60, 60)}, rect(10, 10, 20, 20), rect(0, 0, 20, 20)},
        RegionCase{
            "threeBuffers", 3, {rect(0, 0, 5, 5), rect(50, 50, 60, 60)}, rect(10, 10, 20, 20), rect(0, 0, 60, 60)},
        RegionCase{"undefinedContent", 0, {rect(0, 0, 5, 5)}, rect(10, 10, 20, 20), std::nullopt},
        RegionCase{"wholeFrameMeanwhile", 2, {std::nullopt}, rect(10, 10, 20, 20), std::nullopt},
        RegionCase{"olderThanRemembered", 3, {rect(0, 0, 5, 5)}, rect(10, 10, 20, 20), std::nullopt},
        RegionCase{"wholeFrameNow", 1, {rect(0, 0, 5, 5)}, std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.label); });

// The test changes age and accepts between frames. A swap is recorded even when it is refused.
struct FakeDriver {
    int age = 0;
    bool accepts = true;
    std::vector<Rect> swaps;
};

// The callbacks reach the fake through the pointer given last, so it must outlive the
// WindowPresent. No callback for whole frames is given, which leaves those to SDL.
WindowPresent::Driver driverFor(FakeDriver& fake) {
    return {[](void* c) { return static_cast<FakeDriver*>(c)->age; },
            [](void* c, const Rect& r) {
                auto* f = static_cast<FakeDriver*>(c);
                f->swaps.push_back(r);
                return f->accepts;
            },
            &fake};
}

TEST(WindowPresentTest, WithoutTheExtensionsEveryFrameIsCopiedWholeAndSwappedBySdl) {
    WindowPresent present;
    EXPECT_FALSE(present.partial());
    EXPECT_FALSE(present.regionToCopy(rect(1, 1, 2, 2)).has_value());
    // False tells the caller that nothing was presented and SDL has to swap.
    EXPECT_FALSE(present.swap(std::nullopt, rect(1, 1, 2, 2)));
}

TEST(WindowPresentTest, ADoubleBufferedSurfaceGetsTheLastTwoDamagesAndIsToldOnlyThisOne) {
    FakeDriver fake;
    WindowPresent present(driverFor(fake));
    ASSERT_TRUE(present.partial());
    // The first frames: the buffers' contents are not known yet.
    EXPECT_FALSE(present.regionToCopy(std::nullopt).has_value());
    EXPECT_FALSE(present.swap(std::nullopt, std::nullopt)) << "a whole frame is swapped by SDL";
    fake.age = 2;
    const auto first = present.regionToCopy(rect(10, 10, 20, 20));
    EXPECT_FALSE(first.has_value()) << "the frame before was whole";
    EXPECT_FALSE(present.swap(first, rect(10, 10, 20, 20)));
    // Copied whole again, but its damage is remembered all the same, and the next region is built
    // from it.
    EXPECT_FALSE(present.swap(std::nullopt, rect(30, 30, 40, 40)));
    const auto third = present.regionToCopy(rect(12, 12, 22, 22));
    ASSERT_TRUE(third.has_value());
    // At age 2 the buffer lacks the previous damage, 30 to 40, as well as this one, 12 to 22, so
    // the copy spans 12 to 40.
    EXPECT_EQ(third->min, Vec2(12.0f));
    EXPECT_EQ(third->max, Vec2(40.0f));
    EXPECT_TRUE(present.swap(third, rect(12, 12, 22, 22)));
    ASSERT_EQ(fake.swaps.size(), 1u);
    EXPECT_EQ(fake.swaps[0].max, Vec2(22.0f)) << "the compositor hears what changed since the last frame";
    // A driver that refuses leaves the swap to SDL.
    fake.accepts = false;
    // The previous damage was the same rectangle, so there is a region and the driver really is
    // asked; the false comes from its refusal.
    EXPECT_FALSE(present.swap(present.regionToCopy(rect(12, 12, 22, 22)), rect(12, 12, 22, 22)));
}

// A driver that presents every frame itself and never swaps (a copy of part of the back
// buffer): whole frames go to it whole, later frames copy and present only their damage.
TEST(WindowPresentTest, ADriverThatNeverSwapsPresentsWholeFramesItselfAndThenOnlyTheDamage) {
    struct NeverSwaps {
        bool presented = false;
        int whole = 0;
        std::vector<Rect> parts;
    } fake;
    // With no swapping, the one back buffer holds the last frame as soon as something was
    // presented, so the age goes from 0 to 1 and stays there.
    WindowPresent present(WindowPresent::Driver{[](void* c) { return static_cast<NeverSwaps*>(c)->presented ? 1 : 0; },
                                                [](void* c, const Rect& r) {
                                                    auto* f = static_cast<NeverSwaps*>(c);
                                                    f->parts.push_back(r);
                                                    f->presented = true;
                                                    return true;
                                                },
                                                &fake,
                                                [](void* c) {
                                                    // This fourth member is what lets the driver take
                                                    // whole frames; without it swap would hand them to
                                                    // SDL, as in the test above.
                                                    auto* f = static_cast<NeverSwaps*>(c);
                                                    ++f->whole;
                                                    f->presented = true;
                                                    return true;
                                                }});
    ASSERT_TRUE(present.partial());
    // The first frame, before anything was presented, has damage but no known back buffer.
    const auto first = present.regionToCopy(rect(1, 1, 2, 2));
    EXPECT_FALSE(first.has_value());
    EXPECT_TRUE(present.swap(first, rect(1, 1, 2, 2))) << "SDL must not swap this driver's buffers";
    EXPECT_EQ(fake.whole, 1);
    const auto second = present.regionToCopy(rect(10, 10, 20, 20));
    ASSERT_TRUE(second.has_value());
    // Age 1 needs no older damage, so the copy is exactly this frame's rectangle, without the 1 to
    // 2 of the frame before.
    EXPECT_EQ(second->min, Vec2(10.0f));
    EXPECT_EQ(second->max, Vec2(20.0f));
    EXPECT_TRUE(present.swap(second, rect(10, 10, 20, 20)));
    ASSERT_EQ(fake.parts.size(), 1u);
    EXPECT_EQ(fake.parts[0].min, Vec2(10.0f));
    // A whole frame (a resize, an expose) is presented whole by the driver again.
    EXPECT_FALSE(present.regionToCopy(std::nullopt).has_value());
    EXPECT_TRUE(present.swap(std::nullopt, std::nullopt));
    EXPECT_EQ(fake.whole, 2);
    EXPECT_EQ(fake.parts.size(), 1u);
}

} // namespace
