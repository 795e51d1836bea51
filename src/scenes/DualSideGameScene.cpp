#include "scenes/DualSideGameScene.h"

#include "engine/Animation.h"
#include "engine/AudioSource.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Rendering.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "gameplay/GestureShow.h"
#include "gameplay/levelBuild.h"
#include "gameplay/levelExitMessage.h"
#include "gameplay/looseMessage.h"
#include "gameplay/touchControl.h"
#include "gameplay/winMessage.h"
#include "gameplay/winOnMapMessagePlaceholder.h"
#include "scenes/PlaySceneLayout.h"
#include "services/AdInitialize.h"
#include "services/BannerAd.h"
#include "services/BannerAdLoader.h"
#include "services/InterstitialAdShow.h"

#include <string>

namespace scenes {

namespace {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::Color;
using engine::Ease;
using engine::GameObject;
using engine::Resources;
using engine::Scene;
using engine::TextAnchor;
using engine::TextMesh;
using engine::Vec2;
using engine::Vec3;

// The camera looks straight down on the board from this height. Its view keeps at least
// kViewWidth scene units across the board plane on narrow phones (down to 9:21) and shows
// kViewHeight units top to bottom on wider screens (from about 9:19 to tablets): the
// board, the counters above it and the buttons below. The widest shipped boards take
// about 95 % of kViewWidth; kViewHeight keeps the lowest row of "Hive" (d4) just above
// the shuffle button and the tallest boards just below the counters.
constexpr float kCameraHeight = 14.0f;
constexpr float kViewWidth = 4.2f;
constexpr float kViewHeight = 8.75f;
// The counters, buttons and dialogs are drawn for this view and scaled to the real one.
constexpr float kHudViewWidth = 5.0f;
constexpr float kHudViewHeight = 8.9f;

// Counters and buttons float a little above the board plane.
constexpr float kHudHeight = 0.5f;
constexpr float kHudTimeRow = 4.02f;
constexpr float kHudCounterRow = 3.42f;
constexpr float kButtonRow = -3.62f;
constexpr float kButtonSize = 1.1f;
constexpr float kBarWidth = 5.6f;

const Color kLabelColor{1.0f, 0.98f, 0.92f, 1.0f};
const Color kDialogHeaderColor{0.09f, 0.36f, 0.22f, 1.0f};
const Color kDialogTextColor{0.28f, 0.22f, 0.13f, 1.0f};
// The panel picture is 4:3.
constexpr float kPanelWidth = 3.0f;

float degreesFor(float halfExtent) { return glm::degrees(2.0f * std::atan(halfExtent / kCameraHeight)); }

// A flat picture in its object's local x-y plane, facing -z.
GameObject& picture(Scene& scene, const std::string& name, GameObject& parent, Vec3 position, Vec2 size,
                    const engine::Texture& texture, Color color = Color(1.0f), int sortingOrder = 0) {
    GameObject& object = scene.createObject(name, &parent.transform());
    object.transform().setLocalPosition(position);
    engine::Material material;
    material.color = color;
    material.texture = texture;
    material.transparent = true;
    material.unlit = true;
    auto& renderer = object.addComponent<engine::MeshRenderer>(engine::MeshShape::Quad, material);
    renderer.size = Vec3(size, 1.0f);
    renderer.sortingOrder = sortingOrder;
    return object;
}

TextMesh& label(Scene& scene, const std::string& name, GameObject& parent, Vec3 position, float characterSize,
                Color color, TextAnchor anchor = TextAnchor::MiddleCenter, bool bold = false, float wrapWidth = 0.0f,
                int sortingOrder = 0) {
    GameObject& object = scene.createObject(name, &parent.transform());
    object.transform().setLocalPosition(position);
    auto& text = object.addComponent<TextMesh>();
    text.characterSize = characterSize;
    text.color = color;
    text.anchor = anchor;
    text.bold = bold;
    text.wrapWidth = wrapWidth;
    text.sortingOrder = sortingOrder;
    return text;
}

// A clip that turns the board container about its z axis from one angle to another.
AnimationClip turnClip(const char* name, float from, float to) {
    AnimationClip clip;
    clip.name = name;
    clip.tracks.push_back({"",
                           AnimatedProperty::LocalEulerAngles,
                           {{0.0f, Vec3(0.0f, 0.0f, from), Ease::EaseInOut}, {0.5f, Vec3(0.0f, 0.0f, to)}}});
    return clip;
}

void buildCamera(GameObject& camera) {
    camera.transform().setPosition({0.0f, kCameraHeight, 0.0f});
    camera.transform().setEulerAngles({90.0f, 0.0f, 0.0f});
    auto& cam = camera.addComponent<engine::Camera>();
    cam.fieldOfView = degreesFor(kViewHeight * 0.5f);
    cam.minHorizontalFieldOfView = degreesFor(kViewWidth * 0.5f);
    cam.nearClip = 0.5f;
    cam.farClip = 60.0f;
    camera.addComponent<touchControl>();
}

void buildBoard(Scene& scene) {
    GameObject& container = scene.createObject("LevelContainer");
    auto& clips = container.addComponent<engine::Animation>();
    // A left swipe turns the face towards the left, a right swipe towards the right; both
    // end with the other face looking at the camera.
    clips.addClip(turnClip("rotateToBackLeft", 0.0f, 180.0f));
    clips.addClip(turnClip("rotateToFrontLeft", 180.0f, 360.0f));
    clips.addClip(turnClip("rotateToBackRight", 0.0f, -180.0f));
    clips.addClip(turnClip("rotateToFrontRight", 180.0f, 0.0f));
    scene.createObject("pyramid", &container.transform());
}

// Counters across the top: the timer, then free pairs, blocks left and shuffles left.
// Each value label holds the number alone; its icon is an object of its own.
void buildCounters(Scene& scene, Resources& resources) {
    GameObject& hud = scene.createObject("counters");
    hud.transform().setPosition({0.0f, kHudHeight, 0.0f});
    hud.transform().setEulerAngles({90.0f, 0.0f, 0.0f});
    picture(scene, "countersBackground", hud, {0.0f, 3.85f, 0.02f}, {kBarWidth, 1.75f}, {},
            Color(0.02f, 0.09f, 0.06f, 0.5f));

    picture(scene, "timeIcon", hud, {-0.98f, kHudTimeRow, 0.0f}, {0.46f, 0.46f}, resources.loadTexture("ui/icon_time"),
            Color(1.0f), 1);
    label(scene, "time", hud, {-0.66f, kHudTimeRow, 0.0f}, 0.44f, kLabelColor, TextAnchor::MiddleLeft, true).text =
        "00:00:00";

    struct Counter {
        const char* name;
        const char* icon;
        float x;
    };
    for (const Counter c :
         {Counter{"freePairText", "ui/icon_pairs", -1.62f}, Counter{"blockCountText", "ui/icon_blocks", -0.08f},
          Counter{"shuffleCountText", "ui/icon_shuffles", 1.46f}}) {
        picture(scene, std::string(c.name) + "Icon", hud, {c.x - 0.3f, kHudCounterRow, 0.0f}, {0.5f, 0.5f},
                resources.loadTexture(c.icon), Color(1.0f), 1);
        label(scene, c.name, hud, {c.x + 0.02f, kHudCounterRow, 0.0f}, 0.44f, kLabelColor, TextAnchor::MiddleLeft, true)
            .text = "0";
    }
}

// The button bar along the bottom; its "ShowMenu" clip slides it in from below.
void buildButtons(Scene& scene, Resources& resources) {
    GameObject& buttons = scene.createObject("buttons");
    const Vec3 shown{0.0f, kHudHeight, 0.0f};
    const Vec3 hidden{0.0f, kHudHeight, -2.5f};
    buttons.transform().setPosition(hidden);
    buttons.transform().setEulerAngles({90.0f, 0.0f, 0.0f});
    AnimationClip showMenu;
    showMenu.name = "ShowMenu";
    showMenu.tracks.push_back({"", AnimatedProperty::LocalPosition, {{0.0f, hidden, Ease::EaseOut}, {0.45f, shown}}});
    buttons.addComponent<engine::Animation>().addClip(std::move(showMenu));

    struct Button {
        const char* name;
        const char* icon;
        float x;
    };
    for (const Button b :
         {Button{"menu_button", "ui/btn_menu", -1.6f}, Button{"shuffle_button", "ui/btn_shuffle", 0.0f},
          Button{"help_button", "ui/btn_hint", 1.6f}}) {
        GameObject& button = picture(scene, b.name, buttons, {b.x, kButtonRow, 0.0f}, {kButtonSize, kButtonSize},
                                     resources.loadTexture(b.icon), Color(1.0f), 1);
        button.addComponent<engine::BoxCollider>(Vec3(kButtonSize, kButtonSize, 0.1f));
    }
}

// The swipe hint: a hand sweeping left and right over the board, shown in double-sided
// play until the first tap or sideways swipe.
void buildGestures(Scene& scene, Resources& resources) {
    GameObject& gestures = scene.createObject("Gestures");
    gestures.transform().setPosition({0.0f, 2.0f, -0.4f});
    gestures.transform().setEulerAngles({90.0f, 0.0f, 0.0f});
    gestures.addComponent<engine::BoxCollider>(Vec3(2.2f, 2.2f, 0.1f));
    picture(scene, "gestureHand", gestures, {0.0f, 0.0f, 0.0f}, {2.2f, 2.2f}, resources.loadTexture("ui/gesture_swipe"),
            Color(1.0f, 1.0f, 1.0f, 0.92f), 5);
    AnimationClip sweep;
    sweep.name = "GesturesShow";
    sweep.loop = true;
    sweep.tracks.push_back({"gestureHand",
                            AnimatedProperty::LocalPosition,
                            {{0.0f, Vec3(-0.35f, 0.0f, 0.0f), Ease::EaseInOut},
                             {0.8f, Vec3(0.35f, 0.0f, 0.0f), Ease::EaseInOut},
                             {1.6f, Vec3(-0.35f, 0.0f, 0.0f)}}});
    gestures.addComponent<engine::Animator>().addState("GesturesShow", std::move(sweep));
    gestures.addComponent<GestureShow>();
    gestures.setActive(false);
}

void buildLockAndShuffleIcon(Scene& scene, Resources& resources) {
    // Invisible: it only catches tap rays above the board and the buttons, below the dialogs.
    GameObject& lock = scene.createObject("transparentLock");
    lock.transform().setPosition({0.0f, 3.5f, 0.0f});
    lock.addComponent<engine::BoxCollider>(Vec3(40.0f, 0.05f, 60.0f));
    lock.setActive(false);

    GameObject& icon = scene.createObject("shuffleIcon");
    GameObject& spinner = picture(scene, "shuffleIconPicture", icon, {0.0f, 0.0f, 0.0f}, {1.8f, 1.8f},
                                  resources.loadTexture("ui/btn_shuffle"), Color(1.0f), 30);
    icon.transform().setPosition({0.0f, 3.0f, 0.0f});
    AnimationClip spin;
    spin.name = "spin";
    spin.loop = true;
    spin.tracks.push_back({"",
                           AnimatedProperty::LocalEulerAngles,
                           {{0.0f, Vec3(90.0f, 0.0f, 0.0f)}, {0.8f, Vec3(90.0f, 0.0f, -360.0f)}}});
    auto& animator = spinner.addComponent<engine::Animator>();
    animator.addState("spin", std::move(spin));
    animator.defaultState = "spin";
    icon.setActive(false);
}

// ---- Dialogs ----------------------------------------------------------------------------

// Drawing order of a dialog's parts: veil, panel, buttons, labels.
constexpr int kResultDialogOrder = 40;
// The leave-level request may open over a result dialog.
constexpr int kLeaveDialogOrder = 50;

// The dialog's picture: a dimming veil over the board, the panel, and the two buttons.
// A dialog that may open over another one (the leave-level request over a result) is
// lifted towards the camera by `lift`, so that it is hit first, and draws in a later
// `order` band.
GameObject& dialogContent(GameObject& root, float lift, int order, const char* okName = "messageOkButton",
                          const char* noName = "messageNoButton") {
    Scene& scene = root.scene();
    Resources& resources = scene.runtime().resources();
    GameObject& content = scene.createObject("content", &root.transform());
    content.transform().setLocalPosition({0.0f, 0.0f, -lift});
    // Drawn for the view the counters are drawn for: as large on screen as they are.
    if (GameObject* layout = scene.find("layout"))
        if (const auto* placing = layout->getComponent<PlaySceneLayout>())
            content.transform().setLocalScale(Vec3(placing->hudScale()));
    picture(scene, "veil", content, {0.0f, 0.0f, 0.3f}, {14.0f, 20.0f}, {}, Color(0.0f, 0.0f, 0.0f, 0.5f), order);
    picture(scene, "panel", content, {0.0f, 0.0f, 0.0f}, {kPanelWidth, kPanelWidth * 0.75f},
            resources.loadTexture("ui/dialog_panel"), Color(1.0f), order + 1);
    struct Choice {
        const char* name;
        const char* texture;
        const char* symbol;
        float x;
    };
    for (const Choice c :
         {Choice{okName, "ui/button_ok", "\u2713", -0.68f}, Choice{noName, "ui/button_no", "\u2715", 0.68f}}) {
        GameObject& button = picture(scene, c.name, content, {c.x, -0.6f, -0.02f}, {1.05f, 0.37f},
                                     resources.loadTexture(c.texture), Color(1.0f), order + 2);
        button.addComponent<engine::BoxCollider>(Vec3(1.05f, 0.37f, 0.1f));
        label(scene, std::string(c.name) + "Label", button, {0.0f, 0.0f, -0.02f}, 0.3f, Color(1.0f),
              TextAnchor::MiddleCenter, true, 0.0f, order + 3)
            .text = c.symbol;
    }
    return content;
}

TextMesh& dialogHeader(GameObject& content, float y, int order) {
    return label(content.scene(), "headerText", content, {0.0f, y, -0.03f}, 0.26f, kDialogHeaderColor,
                 TextAnchor::MiddleCenter, true, kPanelWidth - 0.36f, order + 3);
}

TextMesh& dialogLine(GameObject& content, const char* name, float y, int order, float size = 0.22f) {
    return label(content.scene(), name, content, {0.0f, y, -0.03f}, size, kDialogTextColor, TextAnchor::MiddleCenter,
                 false, kPanelWidth - 0.5f, order + 3);
}

void registerDialogTemplates(Resources& resources) {
    constexpr int win = kResultDialogOrder;
    constexpr int leave = kLeaveDialogOrder;
    resources.registerTemplate("dialogs/youWinMessage",
                               {"youWinMessage", [](GameObject& root) {
                                    GameObject& content = dialogContent(root, 0.0f, win);
                                    auto& dialog = root.addComponent<winMessage>();
                                    dialog.headerText = &dialogHeader(content, 0.55f, win);
                                    dialog.timeTextOutput = &dialogLine(content, "timeTextOutput", 0.14f, win);
                                    dialog.playAgainText = &dialogLine(content, "playAgainText", -0.16f, win);
                                }});
    resources.registerTemplate("dialogs/youLooseMessage", {"youLooseMessage", [](GameObject& root) {
                                                               GameObject& content = dialogContent(root, 0.0f, win);
                                                               auto& dialog = root.addComponent<looseMessage>();
                                                               dialog.headerText = &dialogHeader(content, 0.5f, win);
                                                               dialog.playAgainText =
                                                                   &dialogLine(content, "playAgainText", 0.0f, win);
                                                           }});
    resources.registerTemplate("dialogs/levelExitMessage",
                               {"levelExitMessage", [](GameObject& root) {
                                    GameObject& content = dialogContent(root, 0.15f, leave);
                                    auto& dialog = root.addComponent<levelExitMessage>();
                                    dialog.headerText = &dialogHeader(content, 0.55f, leave);
                                    dialog.ifYouStopGameText =
                                        &dialogLine(content, "ifYouStopGameText", 0.0f, leave, 0.19f);
                                }});
    // Until the campaign's own dialog exists a campaign win shows this stand-in.
    resources.registerTemplate("dialogs/winOnMapMessage",
                               {"winOnMapMessage", [](GameObject& root) {
                                    GameObject& content =
                                        dialogContent(root, 0.0f, win, "messageReplayButton", "messageMapButton");
                                    auto& dialog = root.addComponent<winOnMapMessagePlaceholder>();
                                    dialog.headerText = &dialogHeader(content, 0.5f, win);
                                    dialog.timeTextOutput = &dialogLine(content, "timeTextOutput", 0.0f, win);
                                }});
}

// ---- The scene --------------------------------------------------------------------------

// The publisher's ad units; none yet, so the scene runs the SDK's test adverts
// (docs/adverts.md).
constexpr bool kTestAdverts = true;
constexpr const char* kBannerUnitId = "";
constexpr const char* kInterstitialUnitId = "";

// The SDK starts before the banner and the interstitial read its test mode, so these are
// the scene's first objects.
void buildAdverts(Scene& scene) {
    auto& sdk = scene.createObject("AdInitialize").addComponent<AdInitialize>();
    sdk.IsTest = kTestAdverts;
    GameObject& bannerObject = scene.createObject("BannerAd");
    auto& banner = bannerObject.addComponent<BannerAd>();
    banner.bannerID = kBannerUnitId;
    banner.adPosition = adsdk::AdPosition::Bottom;
    bannerObject.addComponent<BannerAdLoader>();
}

void buildDualSideGame(Scene& scene) {
    Resources& resources = scene.runtime().resources();
    buildAdverts(scene);

    GameObject& camera = scene.createObject("Main Camera");
    buildCamera(camera);

    GameObject& sky = scene.createObject("skyBox");
    engine::Material skyMaterial;
    skyMaterial.texture = resources.loadTexture("textures/texture");
    skyMaterial.unlit = true;
    sky.addComponent<engine::MeshRenderer>(engine::MeshShape::Sky, skyMaterial);

    GameObject& sun = scene.createObject("Directional light");
    sun.transform().setEulerAngles({42.0f, 30.0f, 5.0f});
    auto& sunLight = sun.addComponent<engine::Light>();
    sunLight.type = engine::LightType::Directional;
    sunLight.color = {1.0f, 0.97f, 0.9f, 1.0f};
    sunLight.intensity = 0.9f;

    GameObject& lamp = scene.createObject("Point light");
    lamp.transform().setPosition({0.0f, 7.0f, 3.0f});
    auto& lampLight = lamp.addComponent<engine::Light>();
    lampLight.type = engine::LightType::Point;
    lampLight.intensity = 0.6f;
    lampLight.range = 30.0f;

    buildBoard(scene);
    buildCounters(scene, resources);
    buildButtons(scene, resources);
    buildGestures(scene, resources);
    buildLockAndShuffleIcon(scene, resources);

    auto& layout = scene.createObject("layout").addComponent<PlaySceneLayout>();
    layout.hudHeight = kHudHeight;
    layout.baseHalfWidth = (kCameraHeight - kHudHeight) * kHudViewWidth * 0.5f / kCameraHeight;
    layout.baseHalfHeight = (kCameraHeight - kHudHeight) * kHudViewHeight * 0.5f / kCameraHeight;
    layout.buttonRow = kButtonRow;
    layout.baseBarWidth = kBarWidth;

    struct Sound {
        const char* name;
        const char* clip;
    };
    for (const Sound s : {Sound{"ButtonClickSound", "sounds/click"}, Sound{"BlockSelectSound", "sounds/select"},
                          Sound{"RotateSound", "sounds/rotate"}, Sound{"RemoveSound", "sounds/remove"}})
        scene.createObject(s.name).addComponent<engine::AudioSource>(s.clip);

    auto& interstitial = scene.createObject("InterstitialAd").addComponent<InterstitialAdShow>();
    interstitial.interstitialID = kInterstitialUnitId;

    auto& controller = camera.addComponent<levelBuild>();
    controller.interstitial = &interstitial;
    controller.youWinMessage = resources.loadTemplate("dialogs/youWinMessage");
    controller.winOnMapMessage = resources.loadTemplate("dialogs/winOnMapMessage");
    controller.youLooseMessage = resources.loadTemplate("dialogs/youLooseMessage");
    controller.levelExitMessage = resources.loadTemplate("dialogs/levelExitMessage");
    controller.transparentLock = scene.find("transparentLock");
    controller.shuffleIcon = scene.find("shuffleIcon");
    controller.Gestures = scene.find("Gestures");
    controller.ButtonClickSound = scene.find("ButtonClickSound");
    controller.BlockSelectSound = scene.find("BlockSelectSound");
    controller.RotateSound = scene.find("RotateSound");
    controller.RemoveSound = scene.find("RemoveSound");
}

} // namespace

void registerDualSideGameScene(engine::Runtime& runtime) {
    registerDialogTemplates(runtime.resources());
    runtime.scenes().registerScene("dualSideGame", buildDualSideGame);
}

} // namespace scenes
