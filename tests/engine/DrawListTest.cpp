// The draw list is what a window draws and what decides whether it draws: any change to a
// drawn field of any item redraws, with its object named among the changes (so a partial
// redraw covers it), and a scene that changes nothing drawn is not drawn again.

#include "engine/DrawList.h"
#include "engine/Camera.h"
#include "engine/LookHash.h"
#include "engine/Platform.h"
#include "engine/Rendering.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "engine/backend/headless/HeadlessPlatform.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;
using testing_support::TempDir;

// A window that is not headless, so the runtime decides each frame whether to draw.
class ShownWindow : public HeadlessWindow {
public:
    // settle and the draw counts rely on this: they need a runtime that may skip a frame.
    bool headless() const override { return false; }
};

// A renderer that draws nothing but notes each frame the runtime had drawn, and what changed.
class CountingWindow : public HeadlessGraphics {
public:
    // Whole and partial draws are counted apart, since a test may require that a change was
    // handled by a partial draw and not by a full one.
    void render(Scene&, Scene*) override { ++whole; }
    void renderChanged(Scene&, Scene*, const LookChanges& changes) override {
        ++partial;
        // Copied, because the changes belong to the caller. A whole draw leaves this list as it
        // was, so it is meaningful only right after partial has gone up.
        changed = changes.objects;
    }
    // For the question whether a frame was drawn at all, either kind counts.
    int draws() const { return whole + partial; }

    int whole = 0, partial = 0;
    std::vector<const GameObject*> changed;
};

// One of everything a frame draws.
struct Stage {
    // These pointers do not own anything: the objects belong to the runtime's scene and go with
    // it, so start clears the whole struct when it replaces the runtime.
    GameObject* camera = nullptr;
    GameObject* light = nullptr;
    GameObject* holder = nullptr; // parent of the meshes and the label
    GameObject* cube = nullptr;
    GameObject* sky = nullptr;
    GameObject* label = nullptr;
    GameObject* canvas = nullptr;
    GameObject* panel = nullptr; // image, text and button
    GameObject* view = nullptr;  // a scroll view
    GameObject* inView = nullptr;
    GameObject* quiet = nullptr; // has a disabled image: draws nothing

    // Runs when the runtime loads the scene "stage". The values set here are the starting point
    // for fieldChanges: a case that sets a field to the value it already has would change nothing
    // and fail as not redrawn.
    void build(Scene& s) {
        camera = &s.createObject("Main Camera");
        camera->addComponent<Camera>();
        camera->transform().setPosition({0.0f, 0.0f, -10.0f});
        light = &s.createObject("light");
        // Starts as Point so that the "light type" case, which sets Directional, is a real change.
        light->addComponent<Light>().type = LightType::Point;
        holder = &s.createObject("holder");
        cube = &s.createObject("cube", &holder->transform());
        Material glass;
        // Starts see-through so that the "mesh see-through" case can switch it off.
        glass.transparent = true;
        cube->addComponent<MeshRenderer>(MeshShape::Quad, glass);
        sky = &s.createObject("sky");
        sky->addComponent<MeshRenderer>(MeshShape::Sky, Material{});
        label = &s.createObject("label", &holder->transform());
        // Needs some text from the start, because an empty label is not drawn and changes to its
        // other fields would then redraw nothing.
        label->addComponent<TextMesh>().text = "label";

        canvas = &s.createObject("canvas");
        canvas->addComponent<Canvas>();
        panel = &s.createObject("panel", &canvas->transform());
        // Image, text and button share one object and one rectangle, so the UI cases can all name
        // the panel, and its text can go while its image stays.
        panel->addComponent<UIRect>();
        panel->addComponent<UIImage>();
        panel->addComponent<UIText>().text = "panel";
        panel->addComponent<UIButton>();
        view = &s.createObject("view", &canvas->transform());
        // The view has a rectangle but no image, so it draws nothing itself; it matters only
        // through the clipping of its child.
        view->addComponent<UIRect>().sizeDelta = {400.0f, 400.0f};
        view->addComponent<UIScrollView>();
        inView = &s.createObject("inView", &view->transform());
        inView->addComponent<UIRect>();
        inView->addComponent<UIImage>();
        quiet = &s.createObject("quiet", &canvas->transform());
        quiet->addComponent<UIRect>();
        // Disabled but present, so one case can switch it on and another can change its colour
        // unseen.
        quiet->addComponent<UIImage>().enabled = false;
    }
};

class DrawListTest : public testing::Test {
protected:
    // The set-up is a method of its own because the tests that loop over cases call it again for
    // each of them.
    void SetUp() override { start(); }
    // A fresh runtime showing the stage, come to rest.
    void start() {
        // The old runtime goes first, and with it the scene the stage points into and the window.
        // Both are filled again below: window from the new graphics object, stage when the scene
        // loads.
        runtime.reset();
        stage = {};
        RuntimeConfig config;
        config.assetsDir = QUINTARO_ASSETS_DIR;
        config.dataDir = dir.path();
        auto graphics = std::make_unique<CountingWindow>();
        // The plain pointer is taken before the graphics object is moved into the platform, which
        // owns it from then on. It is valid as long as this runtime lives.
        window = graphics.get();
        runtime = std::make_unique<Runtime>(config, std::make_unique<Platform>(std::make_unique<ShownWindow>(),
                                                                               std::move(graphics),
                                                                               std::make_unique<HeadlessAudio>(),
                                                                               std::make_unique<HeadlessServices>()));
        // The builder captures the fixture and fills its stage member, so the tests reach the
        // scene's objects without looking them up by name.
        runtime->scenes().registerScene("stage", [this](Scene& s) { stage.build(s); });
        ASSERT_TRUE(runtime->loadSceneNow("stage"));
        // The draws caused by loading happen here, so a test starts its counting from a stage at
        // rest.
        settle();
    }
    // Frames until one draws nothing.
    void settle() {
        // Stops at the first frame that leaves the count unchanged. If frames 1 and 2 draw and
        // frame 3 does not, it returns after frame 3; if all five draw, the test fails.
        for (int i = 0; i < 5; ++i) {
            const int before = window->draws();
            runtime->frame();
            if (window->draws() == before) return;
        }
        FAIL() << "the stage never comes to rest";
    }

    TempDir dir;
    Stage stage;
    CountingWindow* window = nullptr;
    // Declared last and so destroyed first, while the data directory and the stage its scene
    // builder refers to still exist.
    std::unique_ptr<Runtime> runtime;
};

// Dereferences the component without a check, so it may be used only for a component that
// Stage::build gave the object.
template <class T>
T& part(GameObject* o) {
    return *o->getComponent<T>();
}

struct FieldChange {
    const char* field;
    // The object returned is often the one touched, but not where a parent, a canvas or a scroll
    // view changes how another object looks.
    std::function<GameObject*(Stage&)> change; // returns the object whose look it changed
};

const std::vector<FieldChange>& fieldChanges() {
    // Built once and used for many runtimes. The functions capture nothing and get the stage as an
    // argument, so they hold no pointer into a scene that start has replaced.
    static const std::vector<FieldChange> changes = {
        // camera
        {"camera position",
         [](Stage& s) {
             s.camera->transform().setPosition({0, 1, -10});
             return s.camera;
         }},
        {"camera rotation",
         [](Stage& s) {
             s.camera->transform().setEulerAngles({0, 5, 0});
             return s.camera;
         }},
        {"camera field of view",
         [](Stage& s) {
             part<Camera>(s.camera).fieldOfView = 40;
             return s.camera;
         }},
        {"camera orthographic",
         [](Stage& s) {
             part<Camera>(s.camera).orthographic = true;
             return s.camera;
         }},
        {"camera near clip",
         [](Stage& s) {
             part<Camera>(s.camera).nearClip = 0.5f;
             return s.camera;
         }},
        {"camera far clip",
         [](Stage& s) {
             part<Camera>(s.camera).farClip = 50;
             return s.camera;
         }},
        {"camera minimum horizontal field",
         [](Stage& s) {
             part<Camera>(s.camera).minHorizontalFieldOfView = 90;
             return s.camera;
         }},
        {"camera background",
         [](Stage& s) {
             part<Camera>(s.camera).backgroundColor = Color(1, 0, 0, 1);
             return s.camera;
         }},
        {"camera switched off",
         [](Stage& s) {
             // With its component off, the camera must still be named as the object that changed.
             part<Camera>(s.camera).enabled = false;
             return s.camera;
         }},
        // light
        {"light type",
         [](Stage& s) {
             part<Light>(s.light).type = LightType::Directional;
             return s.light;
         }},
        {"light colour",
         [](Stage& s) {
             part<Light>(s.light).color = Color(0, 1, 0, 1);
             return s.light;
         }},
        {"light intensity",
         [](Stage& s) {
             part<Light>(s.light).intensity = 2;
             return s.light;
         }},
        {"light range",
         [](Stage& s) {
             part<Light>(s.light).range = 3;
             return s.light;
         }},
        {"light position",
         [](Stage& s) {
             s.light->transform().setPosition({1, 2, 3});
             return s.light;
         }},
        {"light rotation",
         [](Stage& s) {
             // The stage's light is a Point light, and its rotation counts as a drawn field all
             // the same.
             s.light->transform().setEulerAngles({30, 0, 0});
             return s.light;
         }},
        {"light object off",
         [](Stage& s) {
             // Switching the object off takes the light out of what is drawn, and such a loss must
             // be reported under the object that was drawn before.
             s.light->setActive(false);
             return s.light;
         }},
        // mesh
        {"mesh shape",
         [](Stage& s) {
             part<MeshRenderer>(s.cube).shape = MeshShape::Disc;
             return s.cube;
         }},
        {"mesh material colour",
         [](Stage& s) {
             part<MeshRenderer>(s.cube).material.color = Color(1, 0, 0, 1);
             return s.cube;
         }},
        {"mesh texture path",
         [](Stage& s) {
             // Path and file are separate fields of a texture, on the face as on the side. A
             // change to one of them alone must redraw, hence the four cases.
             part<MeshRenderer>(s.cube).material.texture.path = "textures/x";
             return s.cube;
         }},
        {"mesh texture file",
         [](Stage& s) {
             part<MeshRenderer>(s.cube).material.texture.file = "x.png";
             return s.cube;
         }},
        {"mesh side texture path",
         [](Stage& s) {
             part<MeshRenderer>(s.cube).material.sideTexture.path = "textures/y";
             return s.cube;
         }},
        {"mesh side texture file",
         [](Stage& s) {
             part<MeshRenderer>(s.cube).material.sideTexture.file = "y.png";
             return s.cube;
         }},
        {"mesh see-through",
         [](Stage& s) {
             part<MeshRenderer>(s.cube).material.transparent = false;
             return s.cube;
         }},
        {"mesh unlit",
         [](Stage& s) {
             part<MeshRenderer>(s.cube).material.unlit = true;
             return s.cube;
         }},
        {"mesh custom shape",
         [](Stage& s) {
             part<MeshRenderer>(s.cube).customShape = "block";
             return s.cube;
         }},
        {"mesh size",
         [](Stage& s) {
             part<MeshRenderer>(s.cube).size = Vec3(2);
             return s.cube;
         }},
        {"mesh offset",
         [](Stage& s) {
             part<MeshRenderer>(s.cube).offset = Vec3(0, 1, 0);
             return s.cube;
         }},
        {"mesh sorting order",
         [](Stage& s) {
             part<MeshRenderer>(s.cube).sortingOrder = 3;
             return s.cube;
         }},
        {"mesh position",
         [](Stage& s) {
             s.cube->transform().setLocalPosition({1, 0, 0});
             return s.cube;
         }},
        {"mesh scale",
         [](Stage& s) {
             s.cube->transform().setLocalScale({1, 2, 1});
             return s.cube;
         }},
        {"mesh parent moved",
         [](Stage& s) {
             // The holder draws nothing itself, so the cube is expected among the changes: its own
             // local position stays the same, but its place in the world moves.
             s.holder->transform().setPosition({0, -1, 0});
             return s.cube;
         }},
        {"mesh switched off",
         [](Stage& s) {
             part<MeshRenderer>(s.cube).enabled = false;
             return s.cube;
         }},
        {"mesh parent off",
         [](Stage& s) {
             // The cube's renderer stays enabled here; it disappears because an object above it is
             // inactive.
             s.holder->setActive(false);
             return s.cube;
         }},
        {"sky turned",
         [](Stage& s) {
             s.sky->transform().setEulerAngles({0, 0, 20});
             return s.sky;
         }},
        // 3D label
        {"label text",
         [](Stage& s) {
             part<TextMesh>(s.label).text = "other";
             return s.label;
         }},
        {"label size",
         [](Stage& s) {
             part<TextMesh>(s.label).characterSize = 1;
             return s.label;
         }},
        {"label colour",
         [](Stage& s) {
             part<TextMesh>(s.label).color = Color(0, 0, 1, 1);
             return s.label;
         }},
        {"label anchor",
         [](Stage& s) {
             part<TextMesh>(s.label).anchor = TextAnchor::UpperLeft;
             return s.label;
         }},
        {"label bold",
         [](Stage& s) {
             part<TextMesh>(s.label).bold = true;
             return s.label;
         }},
        {"label wrap width",
         [](Stage& s) {
             part<TextMesh>(s.label).wrapWidth = 2;
             return s.label;
         }},
        {"label sorting order",
         [](Stage& s) {
             part<TextMesh>(s.label).sortingOrder = 2;
             return s.label;
         }},
        {"label rotation",
         [](Stage& s) {
             s.label->transform().setEulerAngles({0, 0, 10});
             return s.label;
         }},
        {"label emptied",
         [](Stage& s) {
             // An empty label is not drawn, so this removes it from the picture, and the label
             // must be named although it no longer shows.
             part<TextMesh>(s.label).text.clear();
             return s.label;
         }},
        // UI
        {"ui anchored position",
         [](Stage& s) {
             part<UIRect>(s.panel).anchoredPosition = {10, 0};
             return s.panel;
         }},
        {"ui size",
         [](Stage& s) {
             part<UIRect>(s.panel).sizeDelta = {50, 50};
             return s.panel;
         }},
        {"ui anchor min",
         [](Stage& s) {
             part<UIRect>(s.panel).anchorMin = {0, 0};
             return s.panel;
         }},
        {"ui anchor max",
         [](Stage& s) {
             part<UIRect>(s.panel).anchorMax = {1, 1};
             return s.panel;
         }},
        {"ui pivot",
         [](Stage& s) {
             part<UIRect>(s.panel).pivot = {0, 0};
             return s.panel;
         }},
        {"ui object scaled",
         [](Stage& s) {
             // The scale comes from the transform and not from UIRect, so both have to reach the
             // drawn item.
             s.panel->transform().setLocalScale({1, 1.5f, 1});
             return s.panel;
         }},
        {"ui image texture",
         [](Stage& s) {
             part<UIImage>(s.panel).texture.path = "textures/x";
             return s.panel;
         }},
        {"ui image file",
         [](Stage& s) {
             part<UIImage>(s.panel).texture.file = "x.png";
             return s.panel;
         }},
        {"ui image colour",
         [](Stage& s) {
             part<UIImage>(s.panel).color = Color(1, 1, 0, 1);
             return s.panel;
         }},
        {"ui image aspect",
         [](Stage& s) {
             part<UIImage>(s.panel).preserveAspect = true;
             return s.panel;
         }},
        {"ui image off",
         [](Stage& s) {
             // The panel stays on screen through its text, so this changes a drawn item and does
             // not remove it.
             part<UIImage>(s.panel).enabled = false;
             return s.panel;
         }},
        {"ui button greyed",
         [](Stage& s) {
             // The button is drawn through the panel's look, so its state must count as a change
             // although image and text keep their own fields.
             part<UIButton>(s.panel).interactable = false;
             return s.panel;
         }},
        {"ui text",
         [](Stage& s) {
             part<UIText>(s.panel).text = "other";
             return s.panel;
         }},
        {"ui font size",
         [](Stage& s) {
             part<UIText>(s.panel).fontSize = 20;
             return s.panel;
         }},
        {"ui text colour",
         [](Stage& s) {
             part<UIText>(s.panel).color = Color(0, 1, 1, 1);
             return s.panel;
         }},
        {"ui text alignment",
         [](Stage& s) {
             part<UIText>(s.panel).alignment = TextAnchor::LowerRight;
             return s.panel;
         }},
        {"ui text bold",
         [](Stage& s) {
             part<UIText>(s.panel).bold = true;
             return s.panel;
         }},
        {"ui text off",
         [](Stage& s) {
             part<UIText>(s.panel).enabled = false;
             return s.panel;
         }},
        {"ui object off",
         [](Stage& s) {
             // Takes image, text and button away together, unlike the cases that switch off one
             // component.
             s.panel->setActive(false);
             return s.panel;
         }},
        {"ui canvas off",
         [](Stage& s) {
             // The canvas has no picture of its own. Switching it off hides what lies under it,
             // and the panel stands for that here.
             part<Canvas>(s.canvas).enabled = false;
             return s.panel;
         }},
        {"ui scroll clip",
         [](Stage& s) {
             // Shrinking the view from 400 to 300 changes nothing of its own on screen, but it
             // narrows the area its child is clipped to, so the child is the one to be named.
             part<UIRect>(s.view).sizeDelta = {300, 300};
             return s.inView;
         }},
        {"ui image switched on",
         [](Stage& s) {
             // The reverse of a removal: an object that was not drawn at rest joins the picture
             // and must be named.
             part<UIImage>(s.quiet).enabled = true;
             return s.quiet;
         }},
    };
    return changes;
}

TEST_F(DrawListTest, EveryDrawnFieldRedrawsAndNamesItsObject) {
    for (const FieldChange& c : fieldChanges()) {
        SCOPED_TRACE(c.field);
        // A fresh stage for each case keeps changes from adding up; a label emptied by one case
        // would hide the next change to it.
        start();
        // Taken after start, which has already drawn the loaded stage.
        const int whole = window->whole, partial = window->partial;
        const GameObject* object = c.change(stage);
        runtime->frame();
        // Nothing left the scene and no input came: the frame may be drawn in part, over
        // what the changed objects cover.
        EXPECT_EQ(window->whole, whole);
        // An assertion that ends the test, since without a partial draw the list searched below
        // would be left from an earlier frame or empty.
        ASSERT_EQ(window->partial, partial + 1) << "not redrawn";
        // Searches the list and does not compare it whole, because one change can affect several
        // objects: moving the holder moves the label along with the cube.
        EXPECT_NE(std::find(window->changed.begin(), window->changed.end(), object), window->changed.end())
            << "the changed object is not among the changes";
    }
}

TEST_F(DrawListTest, WhatDrawsNothingNewRedrawsNothing) {
    struct Quiet {
        const char* what;
        // May be empty, and then no preparation is made. It is for cases whose object is visible
        // on the plain stage and has to be hidden first.
        std::function<void(Stage&)> before; // drawn and settled first
        std::function<void(Stage&, Scene&)> change;
    };
    // The mesh and the label are prepared because build shows both; the disabled image is undrawn
    // from the start. The wheel step belongs to a drawn part of the scene's behaviour, but it is
    // not a field that reaches the picture.
    const std::vector<Quiet> quiet = {
        {"nothing", {}, [](Stage&, Scene&) {}},
        {"an empty object", {}, [](Stage&, Scene& s) { s.createObject("empty"); }},
        {"a disabled image's colour", {}, [](Stage& st, Scene&) { part<UIImage>(st.quiet).color = Color(1, 0, 0, 1); }},
        {"a hidden mesh's colour", [](Stage& st) { st.holder->setActive(false); },
         [](Stage& st, Scene&) { part<MeshRenderer>(st.cube).material.color = Color(1, 0, 0, 1); }},
        {"an empty label's size", [](Stage& st) { part<TextMesh>(st.label).text.clear(); },
         [](Stage& st, Scene&) { part<TextMesh>(st.label).characterSize = 3; }},
        {"a scroll view's own wheel step", {}, [](Stage& st, Scene&) { part<UIScrollView>(st.view).wheelStep = 1; }},
    };
    for (const Quiet& q : quiet) {
        SCOPED_TRACE(q.what);
        start();
        if (q.before) {
            q.before(stage);
            // Hiding something is itself a visible change. Its redraw has to be over before the
            // count is taken, or it would be blamed on the change under test.
            settle();
        }
        const int before = window->draws();
        q.change(stage, runtime->scene());
        // Three frames and not one, so that a redraw that comes a frame late is caught too.
        for (int i = 0; i < 3; ++i) runtime->frame();
        EXPECT_EQ(window->draws(), before);
    }
}

TEST_F(DrawListTest, ListHoldsWhatIsShownInDrawingOrder) {
    // Two canvases: the one of the higher sorting order draws later whatever their order.
    GameObject& top = runtime->scene().createObject("top canvas");
    // Higher than the stage canvas, so the badge has to come after both items of that canvas in
    // the list below.
    top.addComponent<Canvas>().sortingOrder = 5;
    GameObject& badge = runtime->scene().createObject("badge", &top.transform());
    badge.addComponent<UIRect>();
    badge.addComponent<UIImage>();
    // Leaves the panel with an image only, so its item has to show hasImage without hasText and
    // carry no text.
    part<UIText>(stage.panel).enabled = false;
    // A half-transparent colour that can be recognised in the list, showing that the alpha value
    // arrives unchanged.
    part<UIImage>(stage.inView).color = Color(1, 1, 1, 0.5f);
    // Built directly, without a frame in between, so the list has to reflect the changes made just
    // above.
    const DrawList& list = runtime->scene().buildDrawList();
    // Checked before the camera entry is dereferenced in the next check.
    ASSERT_TRUE(list.camera);
    EXPECT_EQ(list.camera->object, stage.camera);
    // The sky comes after the cube although the cube is see-through and was created first; the
    // checks below fix that order.
    ASSERT_EQ(list.meshes.size(), 2u);
    EXPECT_EQ(list.meshes[0].object, stage.cube);
    EXPECT_EQ(list.meshes[1].object, stage.sky);
    ASSERT_EQ(list.labels.size(), 1u);
    // Three items: panel, inView and badge. The quiet object is missing because its image is
    // disabled, and the view because it has neither image nor text.
    ASSERT_EQ(list.ui.size(), 3u);
    EXPECT_EQ(list.ui[0].object, stage.panel);
    EXPECT_TRUE(list.ui[0].hasImage);
    EXPECT_FALSE(list.ui[0].hasText);
    EXPECT_TRUE(list.ui[0].text.empty()) << "what is not drawn is not kept either";
    EXPECT_EQ(list.ui[1].object, stage.inView);
    // Clipped because its parent is the scroll view.
    EXPECT_TRUE(list.ui[1].clipped);
    EXPECT_EQ(list.ui[1].imageColor.a, 0.5f);
    EXPECT_EQ(list.ui[2].object, &badge);
    // The overlay's list holds its UI alone.
    const DrawList& uiOnly = runtime->scene().buildDrawList(DrawLayers::UiOnly);
    // This build comes after the checks on the first list, as both are references handed out by
    // the same scene. The three UI items remain, while camera, meshes and lights are left out
    // although the scene still has them.
    EXPECT_FALSE(uiOnly.camera);
    EXPECT_TRUE(uiOnly.meshes.empty());
    EXPECT_TRUE(uiOnly.lights.empty());
    EXPECT_EQ(uiOnly.ui.size(), 3u);
}

} // namespace
