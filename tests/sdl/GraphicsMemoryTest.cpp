// The account of the graphics memory the game asks for: what a phone's driver must give.

#include "SdlFixture.h"

#include "engine/Camera.h"
#include "engine/UI.h"
#include "engine/backend/sdl/GraphicsMemory.h"
#include "engine/backend/sdl/RenderTarget.h"

namespace {

using namespace engine;

// Drives the account directly, with no window or driver. An object is known by its kind and its id
// together, so the later checks depend on every earlier call and their order matters.
TEST(GraphicsMemoryAccountTest, ObjectsEnterAndLeaveAndThePeakKeepsItsSplit) {
    GraphicsMemory account;
    account.allocated(GraphicsMemory::Kind::Texture, 1, 100);
    account.allocated(GraphicsMemory::Kind::RenderBuffer, 1, 50); // another kind: another object
    account.allocated(GraphicsMemory::Kind::Texture, 2, 30);
    EXPECT_EQ(account.now().textures, 130);
    EXPECT_EQ(account.now().renderBuffers, 50);
    // Storage made again for one object replaces its old storage.
    account.allocated(GraphicsMemory::Kind::Texture, 1, 10);
    // The new 10 replaces the old 100 of texture 1 and is not added to it: 10 + 30 = 40.
    EXPECT_EQ(account.now().textures, 40);
    account.released(GraphicsMemory::Kind::Texture, 2);
    account.released(GraphicsMemory::Kind::Texture, 2); // twice, or never entered: nothing
    account.released(GraphicsMemory::Kind::Texture, 99);
    // Texture 2 leaves once with its 30, and the other two releases change nothing: 10 of textures
    // + 50 of render buffers = 60.
    EXPECT_EQ(account.now().total(), 60);
    // The peak is the moment the total stood at 130 + 50 = 180. Both parts are kept from that
    // moment, so later releases lower neither.
    EXPECT_EQ(account.peak().textures, 130);
    EXPECT_EQ(account.peak().renderBuffers, 50);
}

TEST(GraphicsMemoryAccountTest, MipmapChainsCountEveryLevel) {
    // Four bytes a texel: 4 * 4 * 4 = 64 for level 0 alone.
    EXPECT_EQ(GraphicsMemory::rgbaTextureBytes(4, 4, 1), 64);
    EXPECT_EQ(GraphicsMemory::rgbaTextureBytes(4, 4, 3), (16 + 4 + 1) * 4);
    // A side that reaches 1 stays 1.
    EXPECT_EQ(GraphicsMemory::rgbaTextureBytes(8, 2, 4), (16 + 4 + 2 + 1) * 4);
}

// The driver's answers stand in for a phone's: this machine's driver has no on-chip samples.
struct SampleCase {
    // Also becomes the test's name through the generator below, so it must be unique and hold only
    // letters, digits or underscores.
    const char* label;
    RenderTarget::DriverSamples driver;
    // Zero stands for a density nobody knows, which is treated like a desktop screen's.
    float dpi;
    RenderTarget::SampleChoice expected;
};

class SampleChoiceTest : public ::testing::TestWithParam<SampleCase> {};

TEST_P(SampleChoiceTest, SamplesCostNoMemoryOrFallWhereTheScreenHidesThem) {
    const SampleCase& c = GetParam();
    EXPECT_EQ(RenderTarget::chooseSamples(c.driver, c.dpi), c.expected);
}

// Off the chip, density decides: a driver offering 8 gives 4 samples at 96, 2 at 250 and none at
// 420, and never more than the driver has. On the chip, density is ignored and the third number
// caps the count: {4, true, 2} gives 2. A count of zero is reported as not on the chip, even where
// the driver has that ability.
INSTANTIATE_TEST_SUITE_P(Drivers, SampleChoiceTest,
                         ::testing::Values(SampleCase{"desktop", {8, false, 0}, 96.0f, {4, false}},
                                           SampleCase{"densityUnknown", {8, false, 0}, 0.0f, {4, false}},
                                           SampleCase{"fewerOnADenseScreen", {8, false, 0}, 250.0f, {2, false}},
                                           SampleCase{"noneOnAPhoneScreen", {8, false, 0}, 420.0f, {0, false}},
                                           SampleCase{"driverWithoutSamples", {0, false, 0}, 96.0f, {0, false}},
                                           SampleCase{"driverWithTwo", {2, false, 0}, 96.0f, {2, false}},
                                           SampleCase{"onChipWhateverTheDensity", {4, true, 4}, 420.0f, {4, true}},
                                           SampleCase{"onChipAtMostWhatItTakes", {4, true, 2}, 96.0f, {2, true}},
                                           SampleCase{"onChipWithoutSamples", {4, true, 0}, 420.0f, {0, false}}),
                         [](const auto& info) { return std::string(info.param.label); });

class GraphicsMemoryTest : public sdl_testing::SdlRenderFixture {};

// A phone's density: no samples, and the frame drawn straight into its readable buffer.
TEST_F(GraphicsMemoryTest, ADenseScreenDrawsWithoutSamplesOrResolve) {
    show([](Scene& s) {
        s.createObject("Main Camera").addComponent<Camera>().backgroundColor = Color(0.2f, 0.4f, 0.6f, 1.0f);
    });
    // Read before the density changes, so the last check holds whatever count this machine's
    // driver allows.
    const int desktop = graphics().samples();
    graphics().setDensity(420.0f);
    run(1);
    EXPECT_EQ(graphics().samples(), 0);
    const glm::ivec2 size = window().screenSize();
    // Widened before multiplying, so the product is computed in 64 bits.
    const std::int64_t pixels = static_cast<std::int64_t>(size.x) * size.y;
    EXPECT_EQ(graphics().graphicsMemory().renderBuffers, pixels * 4 * 2) << "colour and depth, nothing else";
    std::vector<unsigned char> rgba;
    glm::ivec2 read;
    // Must stop the test on failure, since the lines below index into the pixels.
    ASSERT_TRUE(graphics().readLastFrame(rgba, read));
    // The background's red is 0.2 * 255 = 51 and its blue 0.6 * 255 = 153; the margin of 2 allows
    // for rounding.
    EXPECT_NEAR(rgba[0], 51, 2);
    EXPECT_NEAR(rgba[2], 153, 2);
    // Back on a desktop screen the samples come back with the next frame.
    graphics().setDensity(96.0f);
    run(1);
    EXPECT_EQ(graphics().samples(), desktop);
}

TEST_F(GraphicsMemoryTest, TheFramesBuffersAndTheTexturesDrawnAreCounted) {
    // Taken before the scene is built, so textures already held do not count as the picture's.
    const GraphicsMemory::Figures before = graphics().graphicsMemory();
    show([](Scene& s) {
        s.createObject("Main Camera").addComponent<Camera>();
        GameObject& canvas = s.createObject("canvas");
        canvas.addComponent<Canvas>();
        GameObject& picture = s.createObject("picture", &canvas.transform());
        picture.addComponent<UIRect>().sizeDelta = {200.0f, 200.0f};
        picture.addComponent<UIImage>().texture = s.runtime().resources().loadTexture("ui/btn_hint");
    });
    const GraphicsMemory::Figures now = graphics().graphicsMemory();
    const glm::ivec2 size = window().screenSize();
    const std::int64_t pixels = static_cast<std::int64_t>(size.x) * size.y;
    // With four samples a pixel costs 4 * (2 * 4 + 1) = 36 bytes: 16 of colour, 16 of depth and 4
    // resolved.
    const int samples = std::max(graphics().samples(), 1);
    // Colour and depth at every sample, and the resolved picture.
    EXPECT_EQ(now.renderBuffers, pixels * 4 * (2 * samples + 1));
    EXPECT_GT(now.textures, before.textures) << "the picture's texture";
    // At least, not equal: an earlier moment may have held more than the present one.
    EXPECT_GE(graphics().graphicsMemoryPeak().total(), now.total());
}

} // namespace
