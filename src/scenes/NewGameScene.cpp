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
#include "scenes/SceneParts.h"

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
struct Switch {
    GameObject* object;
    TextMesh* caption;
};
Switch buildSwitch(Scene& scene, const char* name, Transform* parent, float y, const char* captionName) {
    TextMesh& caption = label(scene, {.name = captionName,
                                      .parent = parent,
                                      .position = {-3.0f, y, -0.05f},
                                      .characterSize = 0.4f,
                                      .color = kWhite,
                                      .bold = true,
                                      .anchor = TextAnchor::MiddleLeft});
    GameObject& sw = group(scene, name, parent, {2.15f, y, 0});
    sw.addComponent<BoxCollider>(Vec3(kTrackSize, 0.5f));
    auto& clips = sw.addComponent<Animation>();
    clips.addClip(knobClip("switchOn", kKnobOff, kKnobOn));
    clips.addClip(knobClip("switchOff", kKnobOn, kKnobOff));
    Transform* t = &sw.transform();
    GameObject& off = picture(scene, {.name = "trackOff", .parent = t, .size = kTrackSize, .texture = "ui/switch_off"});
    GameObject& on = picture(scene, {.name = "trackOn", .parent = t, .size = kTrackSize, .texture = "ui/switch_on"});
    GameObject& knob = picture(scene, {.name = "switch",
                                       .parent = t,
                                       .position = kKnobOff,
                                       .size = Vec2(kTrackSize.y * 1.05f),
                                       .texture = "ui/switch_knob",
                                       .sortingOrder = 1});
    auto& track = sw.addComponent<MenuSwitchTrack>();
    track.knob = &knob;
    track.trackOn = &on;
    track.trackOff = &off;
    return {&sw, &caption};
}

// A round button with its caption under it.
struct CaptionedButton {
    GameObject* button;
    TextMesh* caption;
};
CaptionedButton captionedButton(Scene& scene, const char* name, Transform* parent, Vec3 position, const char* icon,
                                const char* captionName) {
    GameObject& b = button(
        scene, {.picture = {.name = name, .parent = parent, .position = position, .size = Vec2(1.5f), .texture = icon},
                .pressClip = "push"});
    TextMesh& caption = label(scene, {.name = captionName,
                                      .parent = parent,
                                      .position = position + Vec3(0, -1.08f, -0.05f),
                                      .characterSize = 0.4f,
                                      .color = kWhite,
                                      .bold = true});
    return {&b, &caption};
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

GameObject& arrow(Scene& scene, const char* name, Transform* parent, float x) {
    return button(scene, {.picture = {.name = name,
                                      .parent = parent,
                                      .position = {x, kCarouselY, -1.5f},
                                      .size = Vec2(1.05f),
                                      .texture = std::string("ui/") + name},
                          .pressClip = "swipe"});
}

void buildNewGame(Scene& scene) {
    // The carousel's set-up loads the settings file into the shared state, and the
    // screen's set-up reads the switches from there: its component must start first, and
    // components start in creation order.
    GameObject& carouselObject = scene.createObject("LevelCarousel");
    auto& carousel = carouselObject.addComponent<LevelSelect>();

    Camera& camera = menuCamera(scene);
    GameObject& cameraObject = camera.gameObject();
    auto& screen = cameraObject.addComponent<startNewGame>();
    auto& touch = cameraObject.addComponent<touchControl>();

    GameObject& light = scene.createObject("Directional light");
    light.transform().setEulerAngles({35, -25, 0});
    light.addComponent<Light>();

    menuBackground(scene);

    GameObject& content = group(scene, "content", nullptr);
    Transform* c = &content.transform();
    TextMesh& title = label(scene, {.name = "newGameText",
                                    .parent = c,
                                    .position = {0, 5.2f, -0.05f},
                                    .characterSize = 0.62f,
                                    .color = kGold,
                                    .bold = true});
    const Switch mode = buildSwitch(scene, "gui_switcher2", c, 4.45f, "gameModeText");
    const Switch skin = buildSwitch(scene, "gui_switcher1", c, 3.9f, "skinNameText");
    const Switch clear = buildSwitch(scene, "clearFacesSwitch", c, 3.35f, "clearFacesText");
    const Switch winnable = buildSwitch(scene, "winnableSwitch", c, 2.8f, "winnableText");

    TextMesh& levelName = label(scene, {.name = "CurrentLevelName",
                                        .parent = c,
                                        .position = {0, 2.35f, -0.05f},
                                        .characterSize = 0.55f,
                                        .color = kGold,
                                        .bold = true});
    // The layout's name, small under its number and above the tallest preview.
    TextMesh& levelTitle = label(scene, {.name = "CurrentLevelTitle",
                                         .parent = c,
                                         .position = {0, 1.93f, -0.05f},
                                         .characterSize = 0.27f,
                                         .color = kWhite});
    GameObject& check = picture(scene, {.name = "gui_checkbox",
                                        .parent = c,
                                        .position = {0.75f, 2.35f, -1.2f},
                                        .size = Vec2(0.62f),
                                        .texture = "ui/check",
                                        .sortingOrder = 2});
    check.addComponent<Animation>().addClip(checkClip());
    check.setActive(false);

    // In front of the previews (whose blocks can be hit) and behind the arrows.
    GameObject& zone = group(scene, "TouchZone", c, {0, kCarouselY, -1.0f});
    zone.addComponent<BoxCollider>(Vec3(7.0f, 3.6f, 0.1f));
    GameObject& left = arrow(scene, "gui_arrow_left", c, -2.25f);
    GameObject& right = arrow(scene, "gui_arrow_right", c, 2.25f);
    TextMesh& levelNumber = label(scene, {.name = "CurrentLevelNumberMesh",
                                          .parent = c,
                                          .position = {0, -2.95f, -0.05f},
                                          .characterSize = 0.42f,
                                          .color = kWhite});
    TextMesh& difficulty = label(scene, {.name = "CurrentLevelDifficulty",
                                         .parent = c,
                                         .position = {0, -3.38f, -0.05f},
                                         .characterSize = 0.3f,
                                         .color = kGold});
    TextMesh& bestTime = label(scene,
                               // Between the back and play buttons: the layout's name has the line under the number.
                               {.name = "bestTimeText",
                                .parent = c,
                                .position = {0, -4.05f, -0.05f},
                                .characterSize = 0.24f,
                                .color = kGold,
                                .wrapWidth = 2.0f});

    // Under the best time while the switch is on: the deals of this screen are certified.
    TextMesh& certified = label(scene, {.name = "certifiedText",
                                        .parent = c,
                                        .position = {0, -4.5f, -0.05f},
                                        .characterSize = 0.22f,
                                        .color = kWhite,
                                        .wrapWidth = 2.0f});

    const CaptionedButton back =
        captionedButton(scene, "gui_pushBackButton", c, {-1.9f, -4.05f, 0}, "ui/btn_back", "backText");
    const CaptionedButton play =
        captionedButton(scene, "gui_pushGameButton", c, {1.9f, -4.05f, 0}, "ui/btn_play", "playText");

    GameObject& loading = group(scene, "Loading", nullptr, {0, 0, -1});
    spinner(scene, &loading.transform(), {0, 0.35f, 0}, 1.2f);
    TextMesh& loadingText = label(scene, {.name = "loadingText",
                                          .parent = &loading.transform(),
                                          .position = {0, -0.75f, -0.05f},
                                          .characterSize = 0.42f,
                                          .color = kWhite,
                                          .bold = true});
    loading.setActive(false);

    GameObject& click = scene.createObject("ButtonClickSound");
    click.addComponent<AudioSource>("sounds/click");
    GameObject& opening = scene.createObject("StartNewGameSound");
    opening.addComponent<AudioSource>("sounds/newgame");

    screen.Loading = &loading;
    screen.backText = back.caption;
    screen.playText = play.caption;
    screen.newGameText = &title;
    screen.loadingText = &loadingText;
    screen.ButtonClickSound = &click;
    screen.StartNewGameSound = &opening;
    screen.myCamera = &camera;
    screen.gui_switcher1 = skin.object;
    screen.gui_switcher2 = mode.object;
    screen.gui_pushBackButton = back.button;
    screen.gui_pushGameButton = play.button;
    screen.gameModeText = mode.caption;
    screen.skinNameText = skin.caption;
    screen.winnableSwitch = winnable.object;
    screen.winnableText = winnable.caption;
    screen.clearFacesSwitch = clear.object;
    screen.clearFacesText = clear.caption;
    screen.certifiedText = &certified;

    carousel.TouchControl = &touch;
    carousel.newGameScreen = &screen;
    carousel.content = &content;
    carousel.CurrentLevelNumberMesh = &levelNumber.gameObject();
    carousel.CurrentLevelName = &levelName.gameObject();
    carousel.CurrentLevelTitle = &levelTitle.gameObject();
    carousel.bestTimeText = &bestTime.gameObject();
    carousel.CurrentLevelDifficulty = &difficulty.gameObject();
    const float step = carouselStep(camera);
    carousel.LeftPlusContainerPosition = {-2.0f * step, kCarouselY, 0};
    carousel.LeftContainerPosition = {-step, kCarouselY, 0};
    carousel.CentralContainerPosition = {0, kCarouselY, 0};
    carousel.RightContainerPosition = {step, kCarouselY, 0};
    carousel.RightPlusContainerPosition = {2.0f * step, kCarouselY, 0};
    carousel.SwipeSpeed = step / kSlideSeconds;
    carousel.myCamera = &camera;
    carousel.gui_arrow_left = &left;
    carousel.gui_arrow_right = &right;
    carousel.gui_checkbox = &check;
}

} // namespace

void registerNewGameScene(Runtime& runtime) { runtime.scenes().registerScene("newGame", buildNewGame); }

} // namespace scenes
