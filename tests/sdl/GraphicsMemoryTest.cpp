// The account of the graphics memory the game asks for: what a phone's driver must give.

#include "SdlFixture.h"

#include "engine/Camera.h"
#include "engine/UI.h"
#include "engine/backend/sdl/GraphicsMemory.h"

namespace {

using namespace engine;

TEST(GraphicsMemoryAccountTest, ObjectsEnterAndLeaveAndThePeakKeepsItsSplit) {
    GraphicsMemory account;
    account.allocated(GraphicsMemory::Kind::Texture, 1, 100);
    account.allocated(GraphicsMemory::Kind::RenderBuffer, 1, 50); // another kind: another object
    account.allocated(GraphicsMemory::Kind::Texture, 2, 30);
    EXPECT_EQ(account.now().textures, 130);
    EXPECT_EQ(account.now().renderBuffers, 50);
    // Storage made again for one object replaces its old storage.
    account.allocated(GraphicsMemory::Kind::Texture, 1, 10);
    EXPECT_EQ(account.now().textures, 40);
    account.released(GraphicsMemory::Kind::Texture, 2);
    account.released(GraphicsMemory::Kind::Texture, 2); // twice, or never entered: nothing
    account.released(GraphicsMemory::Kind::Texture, 99);
    EXPECT_EQ(account.now().total(), 60);
    EXPECT_EQ(account.peak().textures, 130);
    EXPECT_EQ(account.peak().renderBuffers, 50);
}

TEST(GraphicsMemoryAccountTest, MipmapChainsCountEveryLevel) {
    EXPECT_EQ(GraphicsMemory::rgbaTextureBytes(4, 4, 1), 64);
    EXPECT_EQ(GraphicsMemory::rgbaTextureBytes(4, 4, 3), (16 + 4 + 1) * 4);
    // A side that reaches 1 stays 1.
    EXPECT_EQ(GraphicsMemory::rgbaTextureBytes(8, 2, 4), (16 + 4 + 2 + 1) * 4);
}

class GraphicsMemoryTest : public sdl_testing::SdlRenderFixture {};

TEST_F(GraphicsMemoryTest, TheFramesBuffersAndTheTexturesDrawnAreCounted) {
    const GraphicsMemory::Figures before = platform().graphicsMemory();
    show([](Scene& s) {
        s.createObject("Main Camera").addComponent<Camera>();
        GameObject& canvas = s.createObject("canvas");
        canvas.addComponent<Canvas>();
        GameObject& picture = s.createObject("picture", &canvas.transform());
        picture.addComponent<UIRect>().sizeDelta = {200.0f, 200.0f};
        picture.addComponent<UIImage>().texture = s.runtime().resources().loadTexture("ui/btn_hint");
    });
    const GraphicsMemory::Figures now = platform().graphicsMemory();
    const glm::ivec2 size = platform().screenSize();
    const std::int64_t pixels = static_cast<std::int64_t>(size.x) * size.y;
    const int samples = std::max(platform().samples(), 1);
    // Colour and depth at every sample, and the resolved picture.
    EXPECT_EQ(now.renderBuffers, pixels * 4 * (2 * samples + 1));
    EXPECT_GT(now.textures, before.textures) << "the picture's texture";
    EXPECT_GE(platform().graphicsMemoryPeak().total(), now.total());
}

} // namespace
