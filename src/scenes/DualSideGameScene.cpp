#include "scenes/DualSideGameScene.h"

#include "engine/Animation.h"
#include "engine/AudioSource.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Rendering.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "gameplay/BoardZoom.h"
#include "gameplay/FadeVeil.h"
#include "gameplay/GestureShow.h"
#include "gameplay/KeyboardPlay.h"
#include "gameplay/levelBuild.h"
#include "gameplay/levelExitMessage.h"
#include "gameplay/looseMessage.h"
#include "gameplay/touchControl.h"
#include "gameplay/winMessage.h"
#include "gameplay/winOnMapMessage.h"
#include "scenes/PlaySceneLayout.h"
#include "scenes/SceneParts.h"
#include "scenes/render/BlockLook.h"
#include "services/AdInitialize.h"
#include "services/BannerAd.h"
#include "services/BannerAdLoader.h"
#include "services/InterstitialAdShow.h"

#include <string>
#include <vector>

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
using engine::Transform;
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
// How far the board leans towards the player, in degrees about the screen's horizontal.
constexpr float kBoardTilt = 15.0f;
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
// The lost-board notice, two lines just under the counters' bar (whose lower edge is at
// 2.975), their letters over half the counters' height. On screens from 9:16 to 4:3 the
// tallest boards leave less than a third of a unit free there: the layout keeps the rest of
// the strip clear of the board.
constexpr float kNoticeCharacterSize = 0.225f;
constexpr float kNoticeHeight = 2.0f * kNoticeCharacterSize + 0.17f;
// The lines sit a little above the strip's middle: the font's line boxes carry their
// descent below the letters.
constexpr float kNoticeTextRaise = 0.03f;
constexpr float kNoticeRow = 2.975f - 0.01f - kNoticeHeight * 0.5f + kNoticeTextRaise;
constexpr float kNoticeWidth = 4.8f;
// The notice's button, under its strip.
constexpr float kUndoToWinnableWidth = 2.9f;
constexpr float kUndoToWinnableHeight = 0.3f;
constexpr float kUndoToWinnableRow = -kNoticeTextRaise - 0.5f * (kNoticeHeight + kUndoToWinnableHeight) - 0.04f;
constexpr float kNoticeBand = kNoticeHeight - 0.25f;

const Color kLabelColor{1.0f, 0.98f, 0.92f, 1.0f};
const Color kDialogHeaderColor{0.09f, 0.36f, 0.22f, 1.0f};
const Color kDialogTextColor{0.28f, 0.22f, 0.13f, 1.0f};
// The panel picture is 4:3; the lose dialog's is taller, for its third button.
constexpr float kPanelWidth = 3.0f;
constexpr float kLoosePanelHeight = 2.8f;
constexpr float kUndoRow = -1.07f;
// Above a win dialog's header: the deal was certified winnable.
constexpr float kCertifiedRow = 0.83f;

float degreesFor(float halfExtent) { return glm::degrees(2.0f * std::atan(halfExtent / kCameraHeight)); }

// A clip that turns the board container about its z axis from one angle to another.
AnimationClip turnClip(const char* name, float from, float to) {
    AnimationClip clip;
    clip.name = name;
    clip.tracks.push_back({"",
                           AnimatedProperty::LocalEulerAngles,
                           {{0.0f, Vec3(0.0f, 0.0f, from), Ease::EaseInOut}, {0.5f, Vec3(0.0f, 0.0f, to)}}});
    return clip;
}

touchControl& buildCamera(GameObject& camera) {
    camera.transform().setPosition({0.0f, kCameraHeight, 0.0f});
    camera.transform().setEulerAngles({90.0f, 0.0f, 0.0f});
    auto& cam = camera.addComponent<engine::Camera>();
    cam.fieldOfView = degreesFor(kViewHeight * 0.5f);
    cam.minHorizontalFieldOfView = degreesFor(kViewWidth * 0.5f);
    cam.nearClip = 0.5f;
    cam.farClip = 60.0f;
    return camera.addComponent<touchControl>();
}

GameObject& buildBoard(Scene& scene) {
    // The board leans a little towards the player, so the sides of the blocks facing the
    // bottom of the screen show and the layers read at rest; turns happen within the lean.
    GameObject& lean = scene.createObject("boardTilt");
    lean.transform().setEulerAngles({kBoardTilt, 0.0f, 0.0f});
    GameObject& container = scene.createObject("LevelContainer", &lean.transform());
    auto& clips = container.addComponent<engine::Animation>();
    // A left swipe turns the face towards the left, a right swipe towards the right; both
    // end with the other face looking at the camera.
    clips.addClip(turnClip("rotateToBackLeft", 0.0f, 180.0f));
    clips.addClip(turnClip("rotateToFrontLeft", 180.0f, 360.0f));
    clips.addClip(turnClip("rotateToBackRight", 0.0f, -180.0f));
    clips.addClip(turnClip("rotateToFrontRight", 180.0f, 0.0f));
    scene.createObject("pyramid", &container.transform());
    return container;
}

struct Counters {
    TextMesh* time = nullptr;
    TextMesh* freePairs = nullptr;
    TextMesh* blocks = nullptr;
    TextMesh* shuffles = nullptr;
    GameObject* lostBoardNotice = nullptr;
};

// Just under the counters' bar, above the top of the board: a quiet, nearly opaque strip
// with the notice's line, so that it never reads over blocks. It catches no taps.
// Hidden until the board is known to be lost.
GameObject& buildLostBoardNotice(Scene& scene, Transform* counters) {
    TextMesh& text = label(scene, {.name = "lostBoardNotice",
                                   .parent = counters,
                                   .position = {0.0f, kNoticeRow, 0.0f},
                                   .characterSize = kNoticeCharacterSize,
                                   .color = kLabelColor,
                                   .sortingOrder = 3});
    GameObject& notice = text.gameObject();
    picture(scene, {.name = "lostBoardNoticeBackground",
                    .parent = &notice.transform(),
                    .position = {0.0f, -kNoticeTextRaise, 0.01f},
                    .size = {kNoticeWidth, kNoticeHeight},
                    .texture = "ui/notice_banner",
                    .sortingOrder = 2});
    // Under the strip: back to the last board the solver proved winnable.
    GameObject& undo = button(scene, {.picture = {.name = "undoToWinnableButton",
                                                  .parent = &notice.transform(),
                                                  .position = {0.0f, kUndoToWinnableRow, 0.0f},
                                                  .size = {kUndoToWinnableWidth, kUndoToWinnableHeight},
                                                  .texture = "ui/notice_banner",
                                                  .sortingOrder = 2},
                                      .pickDepth = 0.1f});
    label(scene, {.name = "undoToWinnableText",
                  .parent = &undo.transform(),
                  .position = {0.0f, 0.0f, -0.01f},
                  .characterSize = 0.14f,
                  .color = kLabelColor,
                  .bold = true,
                  .sortingOrder = 3});
    undo.setActive(false);
    notice.setActive(false);
    return notice;
}

// Counters across the top: the timer, then free pairs, blocks left and shuffles left.
// Each value label holds the number alone; its icon is an object of its own.
Counters buildCounters(Scene& scene) {
    GameObject& hud = scene.createObject("counters");
    hud.transform().setPosition({0.0f, kHudHeight, 0.0f});
    hud.transform().setEulerAngles({90.0f, 0.0f, 0.0f});
    Transform* parent = &hud.transform();
    picture(scene, {.name = "countersBackground",
                    .parent = parent,
                    .position = {0.0f, 3.85f, 0.02f},
                    .size = {kBarWidth, 1.75f},
                    .color = Color(0.02f, 0.09f, 0.06f, 0.5f)});

    const LabelDef value{.parent = parent,
                         .text = "0",
                         .characterSize = 0.44f,
                         .color = kLabelColor,
                         .bold = true,
                         .anchor = TextAnchor::MiddleLeft};
    Counters counters;
    picture(scene, {.name = "timeIcon",
                    .parent = parent,
                    .position = {-0.98f, kHudTimeRow, 0.0f},
                    .size = {0.46f, 0.46f},
                    .texture = "ui/icon_time",
                    .sortingOrder = 1});
    LabelDef time = value;
    time.name = "time";
    time.position = {-0.66f, kHudTimeRow, 0.0f};
    time.text = "00:00:00";
    counters.time = &label(scene, time);

    struct Counter {
        const char* name;
        const char* icon;
        float x;
        TextMesh* Counters::*field;
    };
    for (const Counter c : {Counter{"freePairText", "ui/icon_pairs", -1.62f, &Counters::freePairs},
                            Counter{"blockCountText", "ui/icon_blocks", -0.08f, &Counters::blocks},
                            Counter{"shuffleCountText", "ui/icon_shuffles", 1.46f, &Counters::shuffles}}) {
        picture(scene, {.name = std::string(c.name) + "Icon",
                        .parent = parent,
                        .position = {c.x - 0.3f, kHudCounterRow, 0.0f},
                        .size = {0.5f, 0.5f},
                        .texture = c.icon,
                        .sortingOrder = 1});
        LabelDef number = value;
        number.name = c.name;
        number.position = {c.x + 0.02f, kHudCounterRow, 0.0f};
        counters.*c.field = &label(scene, number);
    }
    counters.lostBoardNotice = &buildLostBoardNotice(scene, parent);
    return counters;
}

// The button bar along the bottom; its "ShowMenu" clip slides it in from below.
GameObject& buildButtons(Scene& scene) {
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
         {Button{"menu_button", "ui/btn_menu", -1.8f}, Button{"undo_button", "ui/btn_undo", -0.6f},
          Button{"shuffle_button", "ui/btn_shuffle", 0.6f}, Button{"help_button", "ui/btn_hint", 1.8f}})
        button(scene, {.picture = {.name = b.name,
                                   .parent = &buttons.transform(),
                                   .position = {b.x, kButtonRow, 0.0f},
                                   .size = {kButtonSize, kButtonSize},
                                   .texture = b.icon,
                                   .sortingOrder = 1},
                       .pickDepth = 0.1f});
    return buttons;
}

// The swipe hint: a hand sweeping left and right over the board, shown in double-sided
// play until the first tap or sideways swipe.
GameObject& buildGestures(Scene& scene) {
    GameObject& gestures = scene.createObject("Gestures");
    gestures.transform().setPosition({0.0f, 2.0f, -0.4f});
    gestures.transform().setEulerAngles({90.0f, 0.0f, 0.0f});
    gestures.addComponent<engine::BoxCollider>(Vec3(2.2f, 2.2f, 0.1f));
    picture(scene, {.name = "gestureHand",
                    .parent = &gestures.transform(),
                    .size = {2.2f, 2.2f},
                    .texture = "ui/gesture_swipe",
                    .color = Color(1.0f, 1.0f, 1.0f, 0.92f),
                    .sortingOrder = 5});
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
    return gestures;
}

// The hint's turn arrow: beside the board's right edge while a hinted block can only be
// seen from the far face; the controller places it. A tap on it turns the board.
GameObject& buildHintTurnArrow(Scene& scene) {
    GameObject& arrow = button(scene, {.picture = {.name = "hintTurnArrow",
                                                   .size = {0.62f, 0.62f},
                                                   .texture = "ui/gui_arrow_right",
                                                   .sortingOrder = 4},
                                       .pickDepth = 0.1f});
    arrow.transform().setPosition({0.0f, 2.0f, 0.0f});
    arrow.transform().setEulerAngles({90.0f, 0.0f, 0.0f});
    arrow.setActive(false);
    return arrow;
}

// The veil over the board that fades out after a turn done at once (reduce motion): a flat
// quad between the camera and the board, within the counters and the button bar.
GameObject& buildTurnFade(Scene& scene) {
    GameObject& veil = scene.createObject("turnFade");
    veil.transform().setPosition({0.0f, 2.9f, 0.0f});
    veil.transform().setEulerAngles({90.0f, 0.0f, 0.0f});
    engine::Material material;
    material.color = {0.06f, 0.2f, 0.22f, 0.0f};
    material.transparent = true;
    material.unlit = true;
    auto& renderer = veil.addComponent<engine::MeshRenderer>(engine::MeshShape::Quad, material);
    renderer.size = {4.8f, 5.2f, 1.0f};
    renderer.sortingOrder = 5;
    veil.addComponent<FadeVeil>();
    veil.setActive(false);
    return veil;
}

// Invisible: it only catches tap rays above the board and the buttons, below the dialogs.
GameObject& buildLock(Scene& scene) {
    GameObject& lock = scene.createObject("transparentLock");
    lock.transform().setPosition({0.0f, 3.5f, 0.0f});
    lock.addComponent<engine::BoxCollider>(Vec3(40.0f, 0.05f, 60.0f));
    lock.setActive(false);
    return lock;
}

GameObject& buildShuffleIcon(Scene& scene) {
    GameObject& icon = scene.createObject("shuffleIcon");
    GameObject& spinner = picture(scene, {.name = "shuffleIconPicture",
                                          .parent = &icon.transform(),
                                          .size = {1.8f, 1.8f},
                                          .texture = "ui/btn_shuffle",
                                          .sortingOrder = 30});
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
    return icon;
}

// ---- Dialogs ----------------------------------------------------------------------------

// Drawing order of a dialog's parts: veil, panel, buttons, labels.
constexpr int kResultDialogOrder = 40;
// The leave-level request may open over a result dialog.
constexpr int kLeaveDialogOrder = 50;

struct DialogLine {
    const char* name;
    float y;
    float characterSize = 0.22f;
};

// A round icon button of the campaign's win dialog, which shows them instead of the two
// answers.
struct DialogIcon {
    const char* name;
    const char* texture;
    float x;
    WinOnMapAnswer answer;
};
constexpr float kIconButton = 0.7f;

// One dialog template of the play scene. A dialog that may open over another one (the
// leave-level request over a result) is lifted towards the camera by `lift`, so that it is
// hit first, and draws in a later `order` band.
struct PlayDialog {
    const char* path = "";
    const char* name = "";
    float lift = 0.0f;
    int order = kResultDialogOrder;
    const char* okName = "messageOkButton";
    const char* noName = "messageNoButton";
    float headerY = 0.5f;
    std::vector<DialogLine> lines{}; // under the header, each to a field of the behaviour
    std::vector<DialogIcon> icons{};
    // The panel grows downwards from the common top edge: the answers of every dialog lie
    // in one place, and a dialog opened over another covers its answers with its own.
    float panelHeight = kPanelWidth * 0.75f;
    void (*build)(GameObject& root, const PlayDialog& def) = nullptr;
};

// What dialogContent made: the part everything lies under, and the buttons to bind to the
// dialog's answers (the icons in the order of the definition's).
struct DialogParts {
    GameObject& content;
    DialogAnswers answers;
    std::vector<GameObject*> icons;
};

// The dialog's picture under a "content" part: a dimming veil over the board, the panel
// and the two buttons, drawn for the view the counters are drawn for (as large on screen
// as they are).
DialogParts dialogContent(GameObject& root, const PlayDialog& def) {
    Scene& scene = root.scene();
    GameObject& content = scene.createObject("content", &root.transform());
    content.transform().setLocalPosition({0.0f, 0.0f, -def.lift});
    if (GameObject* layout = scene.find("layout"))
        if (const auto* placing = layout->getComponent<PlaySceneLayout>())
            content.transform().setLocalScale(Vec3(placing->hudScale()));
    DialogParts parts{.content = content, .answers = {}, .icons = {}};
    parts.answers = dialogFrame(scene, {.parent = &content.transform(),
                                        .panelName = "panel",
                                        .panelSize = {kPanelWidth, def.panelHeight},
                                        .veilSize = {14.0f, 20.0f},
                                        .answers = def.icons.empty(),
                                        .okName = def.okName,
                                        .noName = def.noName,
                                        .okPosition = {-0.68f, -0.6f, -0.02f},
                                        .answerSize = {1.05f, 0.37f},
                                        .pickDepth = 0.1f,
                                        .glyphSuffix = "Label",
                                        .glyphPosition = {0.0f, 0.0f, -0.02f},
                                        .glyphSize = 0.3f,
                                        .sortingOrder = def.order + 1});
    for (const DialogIcon& icon : def.icons)
        parts.icons.push_back(&button(scene, {.picture = {.name = icon.name,
                                                          .parent = &content.transform(),
                                                          .position = {icon.x, -0.44f, -0.02f},
                                                          .size = Vec2(kIconButton),
                                                          .texture = icon.texture,
                                                          .sortingOrder = def.order + 2},
                                              .pickDepth = 0.1f}));
    if (Transform* panel = content.transform().find("panel")) {
        const float grown = def.panelHeight - kPanelWidth * 0.75f;
        panel->setLocalPosition(panel->localPosition() - Vec3(0.0f, grown * 0.5f, 0.0f));
        // A press on the panel stays there: it never reaches a dialog below this one.
        panel->gameObject().addComponent<engine::BoxCollider>(Vec3(kPanelWidth, def.panelHeight, 0.1f));
    }
    return parts;
}

// Builds the dialog and hands its labels, header first, to the listed fields of its
// behaviour; the buttons are left for the caller to bind.
template <class Dialog, auto Header, auto... Lines>
DialogParts buildPlayDialog(GameObject& root, const PlayDialog& def) {
    static_assert(sizeof...(Lines) > 0);
    DialogParts parts = dialogContent(root, def);
    GameObject& content = parts.content;
    auto& dialog = root.addComponent<Dialog>();
    Scene& scene = root.scene();
    dialog.*Header = &label(scene, {.name = "headerText",
                                    .parent = &content.transform(),
                                    .position = {0.0f, def.headerY, -0.03f},
                                    .characterSize = 0.26f,
                                    .color = kDialogHeaderColor,
                                    .bold = true,
                                    .wrapWidth = kPanelWidth - 0.36f,
                                    .sortingOrder = def.order + 3});
    std::size_t i = 0;
    auto line = [&](const DialogLine& l) -> TextMesh* {
        return &label(scene, {.name = l.name,
                              .parent = &content.transform(),
                              .position = {0.0f, l.y, -0.03f},
                              .characterSize = l.characterSize,
                              .color = kDialogTextColor,
                              .wrapWidth = kPanelWidth - 0.5f,
                              .sortingOrder = def.order + 3});
    };
    ((dialog.*Lines = line(def.lines.at(i++))), ...);
    return parts;
}

// A dialog with the two answers: confirm answers `Ok`, cancel answers `No`.
template <class Dialog, typename Dialog::Answer Ok, typename Dialog::Answer No, auto Header, auto... Lines>
void buildAnswerDialog(GameObject& root, const PlayDialog& def) {
    const DialogParts parts = buildPlayDialog<Dialog, Header, Lines...>(root, def);
    auto& dialog = *root.getComponent<Dialog>();
    if (parts.answers.ok) dialog.bindButton(*parts.answers.ok, Ok);
    if (parts.answers.no) dialog.bindButton(*parts.answers.no, No);
}

// The campaign's win dialog also hides its next-level button on the map's last node.
void buildCampaignWinDialog(GameObject& root, const PlayDialog& def) {
    const DialogParts parts =
        buildPlayDialog<winOnMapMessage, &winOnMapMessage::headerText, &winOnMapMessage::timeTextOutput,
                        &winOnMapMessage::bestTimeText, &winOnMapMessage::newBestText, &winOnMapMessage::certifiedText>(
            root, def);
    auto& dialog = *root.getComponent<winOnMapMessage>();
    for (std::size_t i = 0; i < parts.icons.size(); ++i) {
        dialog.bindButton(*parts.icons[i], def.icons[i].answer);
        if (def.icons[i].answer == WinOnMapAnswer::Next) dialog.NextLevelButton = parts.icons[i];
    }
}

// The lose dialog: the two answers and, under them, a wide button that takes the last step
// back; its label comes from the string table.
void buildLooseDialog(GameObject& root, const PlayDialog& def) {
    buildAnswerDialog<looseMessage, LooseAnswer::PlayAgain, LooseAnswer::Leave, &looseMessage::headerText,
                      &looseMessage::playAgainText>(root, def);
    Scene& scene = root.scene();
    Transform* content = root.transform().find("content");
    GameObject& undo = button(scene, {.picture = {.name = "messageUndoButton",
                                                  .parent = content,
                                                  .position = {0.0f, kUndoRow, -0.02f},
                                                  .size = {2.41f, 0.37f},
                                                  .texture = "ui/button_undo",
                                                  .sortingOrder = def.order + 2},
                                      .pickDepth = 0.1f});
    root.getComponent<looseMessage>()->bindButton(undo, LooseAnswer::Undo);
    root.getComponent<looseMessage>()->undoText = &label(scene, {.name = "messageUndoButtonLabel",
                                                                 .parent = &undo.transform(),
                                                                 .position = {0.0f, 0.0f, -0.02f},
                                                                 .characterSize = 0.2f,
                                                                 .bold = true,
                                                                 .sortingOrder = def.order + 3});
}

const std::vector<PlayDialog>& playDialogs() {
    static const std::vector<PlayDialog> dialogs{
        {.path = "dialogs/youWinMessage",
         .name = "youWinMessage",
         .headerY = 0.64f,
         .lines = {{"timeTextOutput", 0.35f},
                   {"bestTimeText", 0.11f, 0.19f},
                   {"newBestText", -0.09f, 0.19f},
                   {"playAgainText", -0.285f},
                   {"certifiedText", kCertifiedRow, 0.16f}},
         .build = buildAnswerDialog<winMessage, WinAnswer::PlayAgain, WinAnswer::Leave, &winMessage::headerText,
                                    &winMessage::timeTextOutput, &winMessage::bestTimeText, &winMessage::newBestText,
                                    &winMessage::playAgainText, &winMessage::certifiedText>},
        {.path = "dialogs/youLooseMessage",
         .name = "youLooseMessage",
         .lines = {{"playAgainText", 0.0f}},
         .panelHeight = kLoosePanelHeight,
         .build = buildLooseDialog},
        {.path = "dialogs/levelExitMessage",
         .name = "levelExitMessage",
         .lift = 0.15f,
         .order = kLeaveDialogOrder,
         .headerY = 0.55f,
         .lines = {{"ifYouStopGameText", 0.0f, 0.19f}},
         .build = buildAnswerDialog<levelExitMessage, LevelExitAnswer::Leave, LevelExitAnswer::Stay,
                                    &levelExitMessage::headerText, &levelExitMessage::ifYouStopGameText>},
        // The campaign's win: back to the map, the same level again, or the next node.
        {.path = "dialogs/winOnMapMessage",
         .name = "winOnMapMessage",
         .headerY = 0.67f,
         .lines = {{"timeTextOutput", 0.4f},
                   {"bestTimeText", 0.18f, 0.19f},
                   {"newBestText", -0.01f, 0.19f},
                   {"certifiedText", kCertifiedRow, 0.16f}},
         .icons = {{"messageMapButton", "ui/btn_map", -0.9f, WinOnMapAnswer::Map},
                   {"messageReplayButton", "ui/btn_replay", 0.0f, WinOnMapAnswer::Replay},
                   {"messageNextButton", "ui/btn_next", 0.9f, WinOnMapAnswer::Next}},
         .build = buildCampaignWinDialog},
    };
    return dialogs;
}

void registerDialogTemplates(Resources& resources) {
    for (const PlayDialog& def : playDialogs())
        resources.registerTemplate(def.path, {def.name, [&def](GameObject& root) { def.build(root, def); }});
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
    touchControl& touch = buildCamera(camera);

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

    GameObject& board = buildBoard(scene);
    const Counters counters = buildCounters(scene);
    GameObject& buttons = buildButtons(scene);
    GameObject& gestures = buildGestures(scene);
    GameObject& lock = buildLock(scene);
    GameObject& shuffleIcon = buildShuffleIcon(scene);
    GameObject& turnArrow = buildHintTurnArrow(scene);
    GameObject& turnFade = buildTurnFade(scene);

    auto& layout = scene.createObject("layout").addComponent<PlaySceneLayout>();
    layout.hudHeight = kHudHeight;
    layout.baseHalfWidth = (kCameraHeight - kHudHeight) * kHudViewWidth * 0.5f / kCameraHeight;
    layout.baseHalfHeight = (kCameraHeight - kHudHeight) * kHudViewHeight * 0.5f / kCameraHeight;
    layout.buttonRow = kButtonRow;
    layout.baseBarWidth = kBarWidth;
    layout.noticeBand = kNoticeBand;

    struct Sound {
        const char* name;
        const char* clip;
        engine::ObjectRef levelBuild::*field;
        float volume = 1.0f;
    };
    const Sound sounds[] = {{"ButtonClickSound", "sounds/click", &levelBuild::ButtonClickSound},
                            {"BlockSelectSound", "sounds/select", &levelBuild::BlockSelectSound},
                            {"RotateSound", "sounds/rotate", &levelBuild::RotateSound},
                            {"RemoveSound", "sounds/remove", &levelBuild::RemoveSound},
                            {"BlockedSound", "sounds/blocked", &levelBuild::BlockedSound, 0.5f},
                            {"WinSound", "sounds/win", &levelBuild::WinSound},
                            {"LoseSound", "sounds/lose", &levelBuild::LoseSound}};
    std::vector<GameObject*> soundObjects;
    for (const Sound& s : sounds) {
        GameObject& source = scene.createObject(s.name);
        source.addComponent<engine::AudioSource>(s.clip).volume = s.volume;
        soundObjects.push_back(&source);
    }

    auto& interstitial = scene.createObject("InterstitialAd").addComponent<InterstitialAdShow>();
    interstitial.interstitialID = kInterstitialUnitId;

    // Last of the scene's components, so it starts and updates after everything it drives.
    auto& controller = camera.addComponent<levelBuild>();
    controller.interstitial = &interstitial;
    controller.youWinMessage = resources.loadTemplate("dialogs/youWinMessage");
    controller.winOnMapMessage = resources.loadTemplate("dialogs/winOnMapMessage");
    controller.youLooseMessage = resources.loadTemplate("dialogs/youLooseMessage");
    controller.levelExitMessage = resources.loadTemplate("dialogs/levelExitMessage");
    controller.transparentLock = &lock;
    controller.shuffleIcon = &shuffleIcon;
    controller.Gestures = &gestures;
    controller.useFaceSet = [&runtime = scene.runtime()](bool clear) {
        useFaceSet(runtime.platform(), runtime.resources(), runtime.log(), clear);
    };
    for (std::size_t i = 0; i < std::size(sounds); ++i) controller.*sounds[i].field = soundObjects[i];
    controller.myCamera = camera.getComponent<engine::Camera>();
    controller.LevelContainer = &board;
    controller.select = resources.loadTemplate("blocks/select");
    controller.hint = resources.loadTemplate("blocks/hint");
    controller.freePairText = counters.freePairs;
    controller.blockCountText = counters.blocks;
    controller.shuffleCountText = counters.shuffles;
    controller.timeText = counters.time;
    controller.buttons = &buttons;
    controller.directLight = &sun;
    controller.TouchControl = &touch;
    gestures.getComponent<GestureShow>()->TouchControl = &touch;
    controller.skyBox = &sky;
    controller.pointLight = &lamp;
    controller.lostBoardNotice = counters.lostBoardNotice;
    if (Transform* undo = counters.lostBoardNotice->transform().find("undoToWinnableButton")) {
        controller.undoToWinnableButton = &undo->gameObject();
        if (Transform* caption = undo->find("undoToWinnableText"))
            controller.undoToWinnableText = caption->gameObject().getComponent<TextMesh>();
    }
    controller.hintTurnArrow = &turnArrow;
    controller.turnFade = &turnFade;

    auto& keys = camera.addComponent<KeyboardPlay>();
    keys.controller = &controller;
    keys.camera = controller.myCamera;
    keys.focusRing = resources.loadTemplate("blocks/focus");

    auto& zoom = camera.addComponent<BoardZoom>();
    zoom.board = &board.transform().parent()->gameObject();
    zoom.camera = controller.myCamera;
    zoom.controller = &controller;
    zoom.touch = &touch;
}

} // namespace

void registerDualSideGameScene(engine::Runtime& runtime) {
    registerDialogTemplates(runtime.resources());
    runtime.scenes().registerScene("dualSideGame", buildDualSideGame);
}

} // namespace scenes
