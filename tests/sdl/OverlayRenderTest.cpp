// The overlay over the scene is drawn after it: its UI lies on top of the scene's UI.

#include "SdlFixture.h"

#include "engine/UI.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::UIImage;
using engine::UIRect;
using engine::Vec2;

class OverlayRenderTest : public sdl_testing::SdlRenderFixture {};

// A rectangle of one colour over the whole parent, or along its bottom edge.
void fill(Scene& s, const char* name, Color color, bool strip) {
    GameObject& canvas = s.createObject(std::string(name) + "Canvas");
    canvas.addComponent<engine::Canvas>().sortingOrder = strip ? -100 : 100;
    GameObject& image = s.createObject(name, &canvas.transform());
    auto& r = image.addComponent<UIRect>();
    r.anchorMin = Vec2(0.0f);
    r.anchorMax = Vec2(1.0f, strip ? 0.0f : 1.0f);
    r.pivot = Vec2(0.5f, 0.0f);
    r.sizeDelta = Vec2(0.0f, strip ? 300.0f : 0.0f);
    image.addComponent<UIImage>().color = color;
}

TEST_F(OverlayRenderTest, DrawsOverTheScenesUiWhateverTheSortingOrders) {
    show([](Scene& s) { fill(s, "sceneFill", Color(0, 0, 1, 1), false); });
    fill(runtime().overlay(), "overlayStrip", Color(1, 0, 0, 1), true);
    run(1);
    const sdl_testing::Rgb strip = pixel(size().x / 2, 20);
    EXPECT_GT(strip.r, 240);
    EXPECT_LT(strip.b, 20) << "the overlay's strip covers the scene";
    EXPECT_GT(pixel(size().x / 2, size().y / 2).b, 240) << "the scene is drawn where the overlay has nothing";
}

} // namespace
