#include "scenes/NewGameScene.h"

#include "engine/Animation.h"
#include "engine/AudioSource.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Rendering.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "frontend/LevelSelect.h"
#include "frontend/startNewGame.h"
#include "gameplay/touchControl.h"
#include "scenes/MenuParts.h"
#include "scenes/MenuSwitchTrack.h"

#include <algorithm>
#include <cmath>

namespace scenes {

namespace {

using namespace engine;
using namespace scenes::menu;

// The carousel's row: five places one step apart, the centre one in the middle of the
// screen; the side previews peek in at the screen's edges. The tallest shipped preview
// (tilted single-sided ones come nearer the camera) needs about 4.2 units between the
// level number above the row and the level count below it.
constexpr float kCarouselY = -0.35f;
constexpr float kCarouselStep = 3.8f;
// A slide covers one step in this time.
constexpr float kSlideSeconds = 0.4f;

// On phones the side previews peek in at the screen's edges, under the arrows. Tablets
// show much more than a phone's width: there the side previews' centres move out to the
// screen's edges, and at least far enough that their nearest blocks (which come closer to
// the camera as they spin) stay clear of the arrows.
constexpr float kClearOfArrows = 5.1f;

float carouselStep(const Camera& camera) {
    const float distance = -camera.transform().position().z;
    const float halfHeight = distance * std::tan(glm::radians(camera.effectiveFieldOfView()) * 0.5f);
    const float halfWidth = halfHeight * camera.aspect();
    if (halfWidth <= kCarouselStep) return kCarouselStep;
    return std::max(halfWidth, kClearOfArrows);
}

const Vec3 kKnobOff{-startNewGame::kKnobOnX, startNewGame::kKnobY, startNewGame::kKnobZ};
const Vec3 kKnobOn{startNewGame::kKnobOnX, startNewGame::kKnobY, startNewGame::kKnobZ};
// The track picture is 192x96 with the knob's centre a quarter of its width from each end.
const Vec2 kTrackSize{4.0f * startNewGame::kKnobOnX, 2.0f * startNewGame::kKnobOnX};

AnimationClip knobClip(const char* name, Vec3 from, Vec3 to) {
    AnimationClip clip;
    clip.name = name;
    clip.tracks.push_back({"switch", AnimatedProperty::LocalPosition, {{0.0f, from, Ease::EaseInOut}, {0.2f, to}}});
    return clip;
}

// A switch with its knob "switch", off when the scene starts; the caption stands to its left.
void buildSwitch(Scene& scene, const char* name, Transform* parent, float y, const char* captionName) {
    label(scene, captionName, parent, {-3.0f, y, -0.05f},
          {.characterSize = 0.4f, .color = kWhite, .bold = true, .anchor = TextAnchor::MiddleLeft});
    GameObject& sw = group(scene, name, parent, {2.15f, y, 0});
    sw.addComponent<BoxCollider>(Vec3(kTrackSize, 0.5f));
    auto& clips = sw.addComponent<Animation>();
    clips.addClip(knobClip("switchOn", kKnobOff, kKnobOn));
    clips.addClip(knobClip("switchOff", kKnobOn, kKnobOff));
    GameObject& off = picture(scene, "trackOff", &sw.transform(), {0, 0, 0}, kTrackSize, "ui/switch_off");
    GameObject& on = picture(scene, "trackOn", &sw.transform(), {0, 0, 0}, kTrackSize, "ui/switch_on");
    GameObject& knob =
        picture(scene, "switch", &sw.transform(), kKnobOff, Vec2(kTrackSize.y * 1.05f), "ui/switch_knob", kWhite, 1);
    auto& track = sw.addComponent<MenuSwitchTrack>();
    track.knob = &knob;
    track.trackOn = &on;
    track.trackOff = &off;
}

// A round button with its caption under it.
GameObject& captionedButton(Scene& scene, const char* name, Transform* parent, Vec3 position, const char* icon,
                            const char* captionName) {
    GameObject& b = button(scene, name, parent, position, Vec2(1.5f), icon, "push");
    label(scene, captionName, parent, position + Vec3(0, -1.08f, -0.05f),
          {.characterSize = 0.4f, .color = kWhite, .bold = true});
    return b;
}

AnimationClip checkClip() {
    AnimationClip clip;
    clip.name = "Check";
    clip.tracks.push_back(
        {"",
         AnimatedProperty::LocalScale,
         {{0.0f, Vec3(0.0f), Ease::EaseOut}, {0.18f, Vec3(1.25f), Ease::EaseInOut}, {0.3f, Vec3(1.0f)}}});
    return clip;
}

TextMesh* textOf(Scene& scene, const char* name) { return scene.find(name)->getComponent<TextMesh>(); }

void buildNewGame(Scene& scene) {
    // The carousel's set-up loads the settings file into the shared state, and the
    // screen's set-up reads the switches from there: its component must start first, and
    // components start in creation order.
    GameObject& carouselObject = scene.createObject("LevelCarousel");
    auto& carousel = carouselObject.addComponent<LevelSelect>();

    Camera& camera = menuCamera(scene);
    GameObject& cameraObject = camera.gameObject();
    auto& screen = cameraObject.addComponent<startNewGame>();
    cameraObject.addComponent<touchControl>();

    GameObject& light = scene.createObject("Directional light");
    light.transform().setEulerAngles({35, -25, 0});
    light.addComponent<Light>();

    menuBackground(scene);

    GameObject& content = group(scene, "content", nullptr, {0, 0, 0});
    Transform* c = &content.transform();
    label(scene, "newGameText", c, {0, 5.05f, -0.05f}, {.characterSize = 0.62f, .color = kGold, .bold = true});
    buildSwitch(scene, "gui_switcher2", c, 3.85f, "gameModeText");
    buildSwitch(scene, "gui_switcher1", c, 2.85f, "skinNameText");

    label(scene, "CurrentLevelName", c, {0, 2.05f, -0.05f}, {.characterSize = 0.55f, .color = kGold, .bold = true});
    GameObject& check = picture(scene, "gui_checkbox", c, {0.75f, 2.05f, -1.2f}, Vec2(0.62f), "ui/check", kWhite, 2);
    check.addComponent<Animation>().addClip(checkClip());
    check.setActive(false);

    // In front of the previews (whose blocks can be hit) and behind the arrows.
    GameObject& zone = group(scene, "TouchZone", c, {0, kCarouselY, -1.0f});
    zone.addComponent<BoxCollider>(Vec3(7.0f, 3.6f, 0.1f));
    button(scene, "gui_arrow_left", c, {-2.25f, kCarouselY, -1.5f}, Vec2(1.05f), "ui/gui_arrow_left", "swipe");
    button(scene, "gui_arrow_right", c, {2.25f, kCarouselY, -1.5f}, Vec2(1.05f), "ui/gui_arrow_right", "swipe");
    label(scene, "CurrentLevelNumberMesh", c, {0, -2.95f, -0.05f}, {.characterSize = 0.42f, .color = kWhite});

    captionedButton(scene, "gui_pushBackButton", c, {-1.9f, -4.05f, 0}, "ui/btn_back", "backText");
    captionedButton(scene, "gui_pushGameButton", c, {1.9f, -4.05f, 0}, "ui/btn_play", "playText");

    GameObject& loading = group(scene, "Loading", nullptr, {0, 0, -1});
    spinner(scene, &loading.transform(), {0, 0.35f, 0}, 1.2f);
    label(scene, "loadingText", &loading.transform(), {0, -0.75f, -0.05f},
          {.characterSize = 0.42f, .color = kWhite, .bold = true});
    loading.setActive(false);

    GameObject& click = scene.createObject("ButtonClickSound");
    click.addComponent<AudioSource>("sounds/click");
    GameObject& opening = scene.createObject("StartNewGameSound");
    opening.addComponent<AudioSource>("sounds/newgame");

    screen.Loading = &loading;
    screen.backText = textOf(scene, "backText");
    screen.playText = textOf(scene, "playText");
    screen.newGameText = textOf(scene, "newGameText");
    screen.loadingText = textOf(scene, "loadingText");
    screen.ButtonClickSound = &click;
    screen.StartNewGameSound = &opening;

    carousel.CurrentLevelNumberMesh = scene.find("CurrentLevelNumberMesh");
    carousel.CurrentLevelName = scene.find("CurrentLevelName");
    const float step = carouselStep(camera);
    carousel.LeftPlusContainerPosition = {-2.0f * step, kCarouselY, 0};
    carousel.LeftContainerPosition = {-step, kCarouselY, 0};
    carousel.CentralContainerPosition = {0, kCarouselY, 0};
    carousel.RightContainerPosition = {step, kCarouselY, 0};
    carousel.RightPlusContainerPosition = {2.0f * step, kCarouselY, 0};
    carousel.SwipeSpeed = step / kSlideSeconds;
}

} // namespace

void registerNewGameScene(Runtime& runtime) { runtime.scenes().registerScene("newGame", buildNewGame); }

} // namespace scenes
