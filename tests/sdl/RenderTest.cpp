// The renderer on small scenes of its own: what must reach the screen, and how.

#include "SdlFixture.h"

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/RenderDefs.h"
#include "engine/Rendering.h"
#include "engine/UI.h"
#include "engine/backend/sdl/Renderer.h"
#include "scenes/render/BlockLook.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

namespace {

using namespace engine;
using sdl_testing::Rgb;

// A camera straight above the origin, as the play scene has it, with a dark background.
GameObject& topCamera(Scene& s, Color background = Color(0.0f, 0.0f, 0.0f, 1.0f)) {
    // Turned 90 degrees about x, the camera looks down from 10 units up. Its 30 degree angle spans
    // about 5.4 units at height 0 (2 * 10 * tan 15), so a 3 unit object at the origin covers the
    // centre pixel with room to spare.
    GameObject& camera = s.createObject("Main Camera");
    camera.transform().setPosition({0, 10, 0});
    camera.transform().setEulerAngles({90, 0, 0});
    auto& cam = camera.addComponent<Camera>();
    cam.fieldOfView = 30.0f;
    cam.backgroundColor = background;
    return camera;
}

GameObject& flatQuad(Scene& s, const char* name, Color color, Vec3 position, float size, bool transparent,
                     int order = 0) {
    // The quad gets the same turn as the camera, so it lies flat and faces it. The last Material
    // flag is true here and false in the tests that light a surface: these scenes have no light,
    // and the colour must still arrive unchanged.
    GameObject& q = s.createObject(name);
    q.transform().setPosition(position);
    q.transform().setEulerAngles({90, 0, 0});
    auto& r = q.addComponent<MeshRenderer>(MeshShape::Quad, Material{color, {}, {}, transparent, true});
    r.size = Vec3(size);
    r.sortingOrder = order;
    return q;
}

class RenderTest : public sdl_testing::SdlRenderFixture {
protected:
    // The size is asked for at each call, so this stays the middle after the window has been
    // resized.
    Rgb centre() const { return pixel(size().x / 2, size().y / 2); }
};

TEST_F(RenderTest, MissingTextureIsLoggedAndDrawsTheMaterialColour) {
    show([](Scene& s) {
        topCamera(s);
        GameObject& q = flatQuad(s, "quad", Color(1, 0, 0, 1), Vec3(0.0f), 3.0f, false);
        q.getComponent<MeshRenderer>()->material.texture = Texture{"textures/nope", "/nonexistent/nope.png"};
    });
    // show has already drawn a frame, so the pixels can be read straight away.
    const Rgb c = centre();
    EXPECT_GT(c.r, 240);
    EXPECT_LT(c.g + c.b, 20);
    EXPECT_TRUE(runtime().log().contains("cannot load texture /nonexistent/nope.png"));
}

struct LightCase {
    const char* name;
    LightType type;
    Color color;
    int channel; // 0 red, 1 green, 2 blue: the one that must win
};

class LightColour : public RenderTest, public ::testing::WithParamInterface<LightCase> {};

TEST_P(LightColour, TintsALitSurface) {
    const LightCase lc = GetParam();
    show([&](Scene& s) {
        topCamera(s);
        GameObject& light = s.createObject("light");
        // The height matters to the lamp alone: the cube's top is at 1.5, so a lamp at 2 hangs
        // half a unit above it, well within its range of 10. A directional light has no use for a
        // position.
        light.transform().setPosition({0, 2, 0});
        // Points the suns straight down at the face the camera sees; a point light shines the same
        // whichever way it is turned.
        light.transform().setEulerAngles({90, 0, 0});
        auto& l = light.addComponent<Light>();
        l.type = lc.type;
        l.color = lc.color;
        l.intensity = 1.0f;
        l.range = 10.0f;
        GameObject& cube = s.createObject("cube");
        cube.addComponent<MeshRenderer>(MeshShape::Cube, Material{Color(1.0f), {}, {}, false, false}).size = Vec3(3.0f);
    });
    const Rgb c = centre();
    // An array, so that the case can name its winning channel by index.
    const int channels[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i)
        if (i != lc.channel) {
            // The winner must lead both other channels by more than 60 levels. A comparison
            // between channels leaves room for some uncoloured light, which raises all three
            // alike.
            EXPECT_GT(channels[lc.channel], channels[i] + 60) << lc.name;
        }
}

INSTANTIATE_TEST_SUITE_P(Lights, LightColour,
                         ::testing::Values(LightCase{"red_sun", LightType::Directional, Color(1, 0, 0, 1), 0},
                                           LightCase{"blue_sun", LightType::Directional, Color(0, 0, 1, 1), 2},
                                           LightCase{"green_lamp", LightType::Point, Color(0, 1, 0, 1), 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, LightIntensityScalesTheLight) {
    int brightness[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const float intensity = i == 0 ? 0.3f : 1.0f;
        // The two scenes need names of their own, lit0 and lit1. The intensity is captured by
        // value because the builder is stored and runs later, from loadSceneNow.
        runtime().scenes().registerScene("lit" + std::to_string(i), [intensity](Scene& s) {
            topCamera(s);
            GameObject& light = s.createObject("light");
            light.transform().setEulerAngles({90, 0, 0});
            light.addComponent<Light>().intensity = intensity;
            s.createObject("cube")
                .addComponent<MeshRenderer>(MeshShape::Cube,
                                            Material{Color(0.5f, 0.5f, 0.5f, 1.0f), {}, {}, false, false})
                .size = Vec3(3.0f);
        });
        ASSERT_TRUE(runtime().loadSceneNow("lit" + std::to_string(i)));
        // Loading builds the scene but the pixels read next come from a drawn frame, so one has to
        // run in between.
        run(1);
        brightness[i] = centre().g;
    }
    // Compares the two frames with each other instead of with fixed levels, so the test does not
    // depend on the exact lighting formula. The cube is half grey to leave the brighter frame room
    // below 255.
    EXPECT_GT(brightness[1], brightness[0] + 40);
}

struct BlendCase {
    const char* name;
    // A higher order is drawn later and so ends on top; distance decides only between equal
    // orders.
    int nearOrder, farOrder;
    float alpha;
    bool nearWins; // the near (red) quad's colour dominates
};

class Blending : public RenderTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(Blending, SortingOrderFirstThenBackToFront) {
    const BlendCase bc = GetParam();
    show([&](Scene& s) {
        topCamera(s);
        // Created near first, so drawing in creation order would get the far case wrong.
        flatQuad(s, "near", Color(1, 0, 0, bc.alpha), Vec3(0, 1, 0), 2.0f, true, bc.nearOrder);
        // The camera is at height 10, so this quad is 10 away and the near one 9. With equal
        // orders it is drawn first: green 0.7, then red at 0.7 over it leaves red 0.7 and green
        // 0.7 * 0.3 = 0.21, a clear win for red. With the higher order it is drawn last and the
        // shares swap, which also requires that the near quad does not hide it by depth.
        flatQuad(s, "far", Color(0, 1, 0, bc.alpha), Vec3(0, 0, 0), 2.0f, true, bc.farOrder);
    });
    const Rgb c = centre();
    if (bc.nearWins) {
        EXPECT_GT(c.r, c.g + 40) << bc.name;
    } else {
        EXPECT_GT(c.g, c.r + 40) << bc.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Transparency, Blending,
                         ::testing::Values(BlendCase{"same_order_near_on_top", 0, 0, 0.7f, true},
                                           BlendCase{"higher_order_far_on_top", 0, 1, 0.7f, false},
                                           BlendCase{"higher_order_near_on_top", 2, 1, 1.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, TurnedSkyStillCoversTheScreen) {
    show([this](Scene& s) {
        // Magenta serves as a marker: wherever the sky leaves a gap, this background shows
        // through.
        topCamera(s, Color(1, 0, 1, 1));
        GameObject& sky = s.createObject("skyBox");
        // An angle that is no multiple of 90, so a sky drawn as a turned screen-sized rectangle
        // would bare the corners.
        sky.transform().setLocalEulerAngles({0, 0, 284});
        sky.addComponent<MeshRenderer>(
            MeshShape::Sky,
            Material{Color(1.0f), runtime().resources().loadTexture("textures/texture"), {}, false, true});
    });
    const Rgb magenta{255, 0, 255};
    // The corners are where a turned cover falls short first; checking them by position makes a
    // failure say where the gap is.
    for (const glm::ivec2 p : {glm::ivec2(0, 0), glm::ivec2(size().x - 1, 0), glm::ivec2(0, size().y - 1),
                               glm::ivec2(size().x - 1, size().y - 1), size() / 2})
        EXPECT_GT(pixel(p.x, p.y).distance(magenta), 100) << p.x << "," << p.y;
    // The share over the whole frame catches gaps between the sampled points.
    EXPECT_GT(shareDifferentFrom(magenta), 0.999);
}

TEST_F(RenderTest, SkyWithoutTextureFillsWithItsColour) {
    show([](Scene& s) {
        topCamera(s, Color(1, 0, 1, 1));
        s.createObject("skyBox").addComponent<MeshRenderer>(MeshShape::Sky,
                                                            Material{Color(0, 0, 1, 1), {}, {}, false, true});
    });
    // Coverage and colour are checked apart: the first fails if the sky is skipped for want of a
    // texture, the second if it is drawn in some other colour.
    EXPECT_GT(shareDifferentFrom(Rgb{255, 0, 255}), 0.999);
    EXPECT_GT(centre().b, 240);
}

// Blocks: one instanced draw however many there are.
TEST_F(RenderTest, BlockCountDoesNotChangeDrawCalls) {
    int calls[2] = {0, 0};
    // 12 blocks make a single row; 144 make three layers of four rows, so the larger board has
    // twelve times the blocks.
    const int counts[2] = {12, 144};
    for (int i = 0; i < 2; ++i) {
        const int n = counts[i];
        runtime().scenes().registerScene("board" + std::to_string(i), [n](Scene& s) {
            topCamera(s);
            s.createObject("light").addComponent<Light>();
            for (int k = 0; k < n; ++k) {
                GameObject& b = s.createObject("block");
                // Twelve blocks to a row, four rows to a layer. For k = 143 the column is 11, the
                // layer 2 and the row 3, which gives x = 3.7, y = 0.62 and z = 1.32.
                b.transform().setPosition({(k % 12) * 0.7f - 4.0f, (k / 48) * 0.31f, ((k / 12) % 4) * 0.94f - 1.5f});
                // The face names run from 1 to 39 and then repeat, so blocks with different faces
                // have to share a draw for the counts to match.
                Material m{Color(1.0f), Texture{"textures/faces/" + std::to_string(k % 39 + 1), {}},
                           Texture{"textures/block_side", {}}, false, false};
                b.addComponent<MeshRenderer>(std::string(scenes::kBlockShape), m).size = Vec3(0.669f, 0.306f, 0.937f);
            }
        });
        ASSERT_TRUE(runtime().loadSceneNow("board" + std::to_string(i)));
        run(1);
        calls[i] = graphics().lastFrameStats().drawCalls;
        // Without this, equal draw calls could also mean that blocks were dropped.
        EXPECT_EQ(graphics().lastFrameStats().tiles, n);
    }
    EXPECT_EQ(calls[0], calls[1]);
    // Equality alone would accept two boards that are equally wasteful, so the number itself has a
    // ceiling too.
    EXPECT_LE(calls[1], 4);
}

// A shape of the game's own: a flat slab that prints on its top, blue where it has no picture.
ShapeDef slab() {
    ShapeDef shape;
    shape.name = "slab";
    // The mesh is built for a given extent, so the renderer's size reaches the corners here. It
    // captures nothing and can be called at any time after slab has returned.
    shape.build = [](Vec3 extent) {
        MeshData m;
        const Vec3 h = extent * 0.5f;
        // The corners go round the edge in order, all at the top height, so the shape has no sides
        // or bottom. For an extent of (3, 0.2, 3) the corner (-1, -1) becomes (-1.5, 0.1, -1.5)
        // with texture coordinates (0, 0), and (1, 1) gets (1, 1).
        for (const Vec2 c : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)})
            m.vertices.push_back({Vec3(c.x * h.x, h.y, c.y * h.z), Vec3(0, 1, 0), c * 0.5f + 0.5f, 1.0f, 1.0f});
        m.addQuad(0, 1, 2, 3, Vec3(0, 1, 0));
        return m;
    };
    // Blue, because the objects drawn with this shape have a white material: blue on screen can
    // then come only from the look.
    shape.look.blankPrint = Color(0, 0, 1, 1);
    return shape;
}

struct CustomCase {
    const char* name;
    const char* shape;
    bool drawn;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CustomCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const CustomCase& c, std::ostream* os) { *os << c.name; }

class CustomShapes : public RenderTest, public ::testing::WithParamInterface<CustomCase> {};

TEST_P(CustomShapes, DrawByTheNameTheyWereRegisteredUnder) {
    const CustomCase cc = GetParam();
    // Registered in both cases, so the unknown one shows that a wrong name is reported even when
    // the registry is not empty.
    graphics().registerShape(slab());
    show([&](Scene& s) {
        topCamera(s);
        GameObject& light = s.createObject("light");
        light.transform().setEulerAngles({90, 0, 0});
        light.addComponent<Light>();
        for (int i = 0; i < 3; ++i) {
            GameObject& o = s.createObject("slab");
            // The copies sit at x = -0.2, 0 and 0.2 and are 3 wide, so all of them lie over the
            // centre pixel and any one would colour it.
            o.transform().setPosition({(i - 1) * 0.2f, 0.0f, 0.0f});
            auto& r = o.addComponent<MeshRenderer>(std::string(cc.shape), Material{Color(1.0f), {}, {}, false, false});
            r.size = Vec3(3.0f, 0.2f, 3.0f);
        }
    });
    run(2); // a problem is told once, however many frames draw it
    const Rgb c = centre();
    if (cc.drawn) {
        EXPECT_GT(c.b, std::max(c.r, c.g) + 100) << "the blank print of the slab's look";
        EXPECT_EQ(graphics().lastFrameStats().tiles, 3) << "the three copies share one draw";
        // An empty log shows that a known shape draws without complaint.
        EXPECT_TRUE(runtime().log().lines().empty());
    } else {
        EXPECT_LT(c.r + c.g + c.b, 30) << "nothing but the background";
        // Three objects over several frames ask for the missing shape, yet one line is expected.
        // ASSERT stops here if the count is wrong.
        ASSERT_EQ(runtime().log().lines().size(), 1u);
        EXPECT_TRUE(runtime().log().contains("no shape \"" + std::string(cc.shape) + "\" is registered"));
    }
}

INSTANTIATE_TEST_SUITE_P(Registry, CustomShapes,
                         ::testing::Values(CustomCase{"registered", "slab", true},
                                           CustomCase{"unknown", "wedge", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A double-sided board is turned over about z: the bottom face must show a face too.
TEST_F(RenderTest, BlocksShowTheirFaceOnBothSides) {
    // Both turns go through the same checks; the angle becomes part of the scene name, turn0 and
    // turn180.
    for (const float turn : {0.0f, 180.0f}) {
        runtime().scenes().registerScene("turn" + std::to_string(int(turn)), [turn](Scene& s) {
            topCamera(s);
            GameObject& light = s.createObject("light");
            light.transform().setEulerAngles({90, 0, 0});
            light.addComponent<Light>();
            GameObject& b = s.createObject("block");
            // Half a turn about z brings the underside up to the camera while the block stays
            // centred under it.
            b.transform().setEulerAngles({0, 0, turn});
            b.addComponent<MeshRenderer>(
                 std::string(scenes::kBlockShape),
                 Material{Color(1.0f), Texture{"textures/faces/0", {}}, Texture{}, false, false})
                .size = Vec3(2.0f, 0.6f, 2.8f);
        });
        ASSERT_TRUE(runtime().loadSceneNow("turn" + std::to_string(int(turn))));
        run(1);
        const Rgb c = centre();
        // The blank face is ivory; the body (what a missing bottom face shows) is green.
        EXPECT_GT(c.r, 170) << "turned " << turn;
        // Green may exceed red by less than 25 levels. Ivory has the two close together, while a
        // green body would put green far ahead, so this tells them apart even where the light is
        // bright.
        EXPECT_LT(c.g - c.r, 25) << "turned " << turn;
    }
}

struct AnchorCase {
    const char* name;
    TextAnchor anchor;
    int side; // -1: ink left of the origin, 1: right of it, 0: around it
};

class LabelAnchor : public RenderTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(LabelAnchor, PlacesTheInkAroundTheOrigin) {
    show([](Scene& s) {
        topCamera(s);
        // The label stays at the origin, right below the camera, so its anchor point falls on the
        // middle column of the screen.
        GameObject& label = s.createObject("label");
        label.transform().setEulerAngles({90, 0, 0});
        auto& t = label.addComponent<TextMesh>();
        t.text = "Счёт 42";
        t.characterSize = 0.6f;
        // GetParam is static, which is why the lambda can call it without capturing this.
        t.anchor = GetParam().anchor;
    });
    // Both bounds start outside the picture, so the first inked pixel replaces them. If there is
    // none, hi stays -1 and the assertion below stops the test before the bounds are used.
    int lo = size().x, hi = -1;
    for (int y = 0; y < size().y; ++y)
        for (int x = 0; x < size().x; ++x)
            if (pixel(x, y).r > 128) {
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
    ASSERT_GE(hi, 0) << "no ink";
    const int mid = size().x / 2;
    if (GetParam().side < 0) {
        // The anchor names the edge of the text that sits at the origin: with MiddleRight the ink
        // ends there and lies to the left. Two pixels are allowed for soft glyph edges and
        // rounding.
        EXPECT_LE(hi, mid + 2);
    } else if (GetParam().side > 0) {
        EXPECT_GE(lo, mid - 2);
    } else {
        // The midpoint of the ink is compared, not that of the text's layout, and glyphs need not
        // fill their advance evenly; hence the wider margin of 4.
        EXPECT_NEAR((lo + hi) / 2, mid, 4);
    }
}

INSTANTIATE_TEST_SUITE_P(Anchors, LabelAnchor,
                         ::testing::Values(AnchorCase{"MiddleLeft", TextAnchor::MiddleLeft, 1},
                                           AnchorCase{"MiddleRight", TextAnchor::MiddleRight, -1},
                                           AnchorCase{"MiddleCenter", TextAnchor::MiddleCenter, 0},
                                           AnchorCase{"UpperLeft", TextAnchor::UpperLeft, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// UI text is drawn at its reference size scaled to the screen: twice the size, twice the ink.
TEST_F(RenderTest, UiTextScalesWithItsFontSize) {
    int heights[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const float fontSize = i == 0 ? 60.0f : 120.0f;
        runtime().scenes().registerScene("ui" + std::to_string(i), [fontSize](Scene& s) {
            topCamera(s);
            GameObject& canvas = s.createObject("canvas");
            canvas.addComponent<Canvas>();
            GameObject& text = s.createObject("text", &canvas.transform());
            // The same rectangle for both sizes, so the font size is the one thing that differs
            // between the frames.
            text.addComponent<UIRect>().sizeDelta = Vec2(1000.0f, 600.0f);
            auto& t = text.addComponent<UIText>();
            t.text = "Привет Ёж";
            t.fontSize = fontSize;
        });
        ASSERT_TRUE(runtime().loadSceneNow("ui" + std::to_string(i)));
        run(1);
        // The highest and lowest inked rows give the height, whichever end rows are counted from.
        int lo = size().y, hi = -1;
        for (int y = 0; y < size().y; ++y)
            for (int x = 0; x < size().x; ++x)
                if (pixel(x, y).g > 128) {
                    lo = std::min(lo, y);
                    hi = std::max(hi, y);
                }
        ASSERT_GE(hi, 0) << "no ink at font size " << fontSize;
        // Both end rows count: ink from row 100 to row 119 is 20 high. With ink found the height
        // is at least 1, so the division below never meets a zero.
        heights[i] = hi - lo + 1;
    }
    // Glyph edges are rounded to whole pixels at each size, so ratios from 1.75 to 2.25 pass.
    EXPECT_NEAR(static_cast<double>(heights[1]) / heights[0], 2.0, 0.25);
}

TEST_F(RenderTest, UiImageWithoutTextureDrawsItsColourInItsRect) {
    show([](Scene& s) {
        topCamera(s);
        GameObject& canvas = s.createObject("canvas");
        canvas.addComponent<Canvas>();
        GameObject& image = s.createObject("panel", &canvas.transform());
        auto& r = image.addComponent<UIRect>();
        // With both anchors and the pivot at zero, the rectangle grows up and to the right from
        // the canvas's lower-left corner.
        r.anchorMin = r.anchorMax = Vec2(0.0f);
        r.pivot = Vec2(0.0f);
        r.sizeDelta = Vec2(540.0f, 960.0f); // the lower-left quarter of the reference screen
        image.addComponent<UIImage>().color = Color(0, 0, 1, 1);
    });
    // pixel counts rows from the bottom, so a quarter of the way along both axes is the middle of
    // the panel. The second sample is the middle of the opposite quarter, where the background
    // must remain.
    EXPECT_GT(pixel(size().x / 4, size().y / 4).b, 240);
    EXPECT_LT(pixel(size().x * 3 / 4, size().y * 3 / 4).b, 20);
}

TEST_F(RenderTest, ButtonsThatCannotBePressedLookGreyed) {
    show([](Scene& s) {
        topCamera(s);
        GameObject& canvas = s.createObject("canvas");
        canvas.addComponent<Canvas>();
        for (const bool on : {true, false}) {
            GameObject& b = s.createObject(on ? "on" : "off", &canvas.transform());
            auto& r = b.addComponent<UIRect>();
            // The buttons are 400 wide and centred at -300 and 300, so they span -500 to -100 and
            // 100 to 500 and never overlap.
            r.anchoredPosition = Vec2(on ? -300.0f : 300.0f, 0.0f);
            r.sizeDelta = Vec2(400.0f, 400.0f);
            b.addComponent<UIImage>().color = Color(1.0f);
            b.addComponent<UIButton>().interactable = on;
        }
    });
    // Layout is in reference units and pixels are on the screen, so the offset needs the canvas's
    // own factor: at 0.5 the 300 units would be 150 pixels.
    const float scale = Canvas::scaleFactor(size());
    const int offset = static_cast<int>(300.0f * scale);
    EXPECT_GT(pixel(size().x / 2 - offset, size().y / 2).r, 250);
    const Rgb off = pixel(size().x / 2 + offset, size().y / 2);
    // 0.78 * 0.5 * 255 is about 99.5, hence the 100.
    EXPECT_NEAR(off.r, 100, 10); // 0.78 white at half cover over black
}

// Content scrolled out of a scroll view's viewport is not drawn outside it.
TEST_F(RenderTest, ScrollViewClipsItsContent) {
    show([](Scene& s) {
        topCamera(s);
        GameObject& canvas = s.createObject("canvas");
        canvas.addComponent<Canvas>();
        GameObject& view = s.createObject("view", &canvas.transform());
        view.addComponent<UIRect>().sizeDelta = Vec2(600.0f, 600.0f); // centred on the screen
        GameObject& content = s.createObject("content", &view.transform());
        // Three times as tall as the view, so unclipped content would reach well past its edges.
        content.addComponent<UIRect>().sizeDelta = Vec2(600.0f, 1800.0f);
        content.addComponent<UIImage>().color = Color(0, 1, 0, 1);
        view.addComponent<UIScrollView>().content = &content;
    });
    const float scale = Canvas::scaleFactor(size());
    // Half the view's height in pixels. At a scale of 0.25 it is 75, and the samples are taken 72
    // and 78 rows from the centre: 3 pixels to either side of the edge, clear of rounding.
    const int half = static_cast<int>(300.0f * scale);
    const glm::ivec2 c = size() / 2;
    EXPECT_GT(pixel(c.x, c.y).g, 240);
    EXPECT_GT(pixel(c.x, c.y + half - 3).g, 240);
    EXPECT_LT(pixel(c.x, c.y + half + 3).g, 20) << "content leaked above the viewport";
    EXPECT_LT(pixel(c.x, c.y - half - 3).g, 20) << "content leaked below the viewport";
}

TEST_F(RenderTest, ScreenshotIsThePngOfTheLastFrame) {
    show([](Scene& s) {
        topCamera(s, Color(0.2f, 0.4f, 0.6f, 1.0f));
        flatQuad(s, "quad", Color(1, 1, 0, 1), Vec3(0.0f), 1.0f, false);
    });
    testing_support::TempDir dir;
    const auto file = dir.path() / "shot.png";
    ASSERT_TRUE(graphics().saveScreenshot(file));
    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // On a little-endian machine this format lays the bytes out as red, green, blue, alpha, which
    // is the order the indices below rely on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    EXPECT_EQ(rgba->w, size().x);
    EXPECT_EQ(rgba->h, size().y);
    // The top-left corner is background, the centre the quad.
    const auto* p = static_cast<const unsigned char*>(rgba->pixels);
    // The background's red is 0.2 * 255 = 51 and its blue 0.6 * 255 = 153.
    EXPECT_NEAR(p[0], 51, 2);
    EXPECT_NEAR(p[2], 153, 2);
    // Rows are stepped by pitch because SDL may pad them; within a row a pixel takes 4 bytes.
    const std::size_t mid =
        static_cast<std::size_t>(rgba->h / 2) * rgba->pitch + static_cast<std::size_t>(rgba->w / 2) * 4;
    // Yellow: red and green full, blue absent.
    EXPECT_GT(p[mid], 240);
    EXPECT_GT(p[mid + 1], 240);
    EXPECT_LT(p[mid + 2], 20);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
}

// The whole path: an SDL mouse event through the platform's pump into the engine's touches.
TEST_F(RenderTest, PumpedMouseClickBecomesATouch) {
    show([](Scene& s) { topCamera(s); });
    // Zeroed first, so the fields not set here hold no leftovers.
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 10;
    down.button.y = 20;
    ASSERT_EQ(SDL_PushEvent(&down), 1);
    // An Input of the test's own, so that nothing the runtime gathered can add to the touch count.
    Input input;
    ASSERT_TRUE(runtime().platform().pumpEvents(input));
    // Pumped events become visible as touches with the snapshot, so it must come before the
    // queries.
    input.snapshot();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
    // A click on pixel 10 lands on the pixel's centre, 10.5.
    EXPECT_NEAR(input.touch(0).position.x, 10.5f, 0.01f);
    // SDL counts y from the top and the engine from the bottom. In a window 400 high, y = 20 would
    // become 400 - 20.5 = 379.5.
    EXPECT_NEAR(input.touch(0).position.y, static_cast<float>(size().y) - 20.5f, 0.01f);
}

// The window may be resized (or turned, on a tablet): the next frame fills the new size.
TEST_F(RenderTest, ResizedWindowDrawsAtItsNewSize) {
    show([](Scene& s) {
        topCamera(s);
        flatQuad(s, "quad", Color(1, 1, 1, 1), Vec3(0.0f), 1.0f, false);
    });
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 480, 400);
    // The new size is taken up by the next frame, so one must run before anything is measured.
    run(1);
    EXPECT_EQ(size(), glm::ivec2(480, 400));
    EXPECT_EQ(runtime().screenSize(), glm::ivec2(480, 400));
    // The centre is now at (240, 200). The quad at the origin appears there only if the view was
    // laid out for the new size.
    EXPECT_GT(centre().r, 240) << "the view did not follow the new size";
}

TEST_F(RenderTest, KeepsTheScreenAwakeWhileTheGameAsks) {
    runtime().app().setSleepTimeout(Application::kNeverSleep);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    // No frame runs in between, so the setting has to take effect at once. SDL keeps this flag for
    // the whole process, and ending on 0 also hands later tests a screen saver that is allowed
    // again.
    runtime().app().setSleepTimeout(0);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

} // namespace

namespace {

using namespace engine;

// Without the atlas the blocks fall back to their face files, one draw each.
class NoAtlasTest : public sdl_testing::SdlRenderFixture {
protected:
    // Builds an assets folder that holds a single face picture, so the atlas is absent while the
    // fallback file can be found. copy_file throws if its target exists, so this can run once per
    // fixture object.
    std::filesystem::path assetsDir() override {
        const auto faces = assets_.path() / "textures" / "faces";
        std::filesystem::create_directories(faces);
        std::filesystem::copy_file(std::filesystem::path(QUINTARO_ASSETS_DIR) / "textures" / "faces" / "1.png",
                                   faces / "1.png");
        return assets_.path();
    }
    // A member, so the folder lasts through the whole test body, including frames that load the
    // face late.
    testing_support::TempDir assets_;
};

TEST_F(NoAtlasTest, BlocksStillShowTheirFaces) {
    show([](Scene& s) {
        GameObject& camera = s.createObject("Main Camera");
        camera.transform().setPosition({0, 10, 0});
        camera.transform().setEulerAngles({90, 0, 0});
        camera.addComponent<Camera>().backgroundColor = Color(0, 0, 0, 1);
        GameObject& light = s.createObject("light");
        light.transform().setEulerAngles({90, 0, 0});
        light.addComponent<Light>();
        for (int i = 0; i < 3; ++i) {
            GameObject& b = s.createObject("block");
            // The blocks are 2 wide at x = -2.2, 0 and 2.2, which leaves gaps of 0.2 and puts the
            // middle one under the screen's centre.
            b.transform().setPosition({(i - 1) * 2.2f, 0.0f, 0.0f});
            b.addComponent<MeshRenderer>(std::string(scenes::kBlockShape),
                                         Material{Color(1.0f), Texture{"textures/faces/1", {}}, {}, false, false})
                .size = Vec3(2.0f, 0.6f, 2.8f);
        }
    });
    EXPECT_TRUE(runtime().log().contains("missing face atlas"));
    // No block may count as a tile here, since the shared draw depends on the atlas.
    EXPECT_EQ(graphics().lastFrameStats().tiles, 0);
    // A lower bound: one call per block, with room for whatever else the frame draws.
    EXPECT_GE(graphics().lastFrameStats().drawCalls, 3);
    // The face picture (not the plain ivory of a block without one) is on the middle block.
    int inked = 0;
    for (int y = size().y / 2 - 40; y < size().y / 2 + 40; ++y)
        for (int x = size().x / 2 - 30; x < size().x / 2 + 30; ++x) {
            // A pixel counts as ink if it is strongly coloured or dark. (200, 60, 60) has a spread
            // of 140 and counts, as does (100, 100, 100) with a sum of 300; an ivory such as (250,
            // 245, 230) has a spread of 20 and a sum of 725 and does not.
            const sdl_testing::Rgb p = pixel(x, y);
            inked += std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 60 || p.r + p.g + p.b < 360;
        }
    // The window is 60 by 80 pixels, so just over one percent of it must be ink: enough to rule
    // out stray pixels without tying the test to the drawing.
    EXPECT_GT(inked, 50);
}

} // namespace
