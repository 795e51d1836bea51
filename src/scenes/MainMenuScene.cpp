/*
 * Builds the main menu scene in code and registers it, along with its exit and rate dialogs.
 * Registration only stores builders with the runtime. When buildMainMenu runs, it puts a mainMenu
 * component on the camera's object, creates the pictures, labels, buttons and sounds, and stores
 * pointers to them in that component's fields, which are the link between the scene and its
 * behaviour. The help panel and the coin are built by helpers that fill further fields, and the
 * wide-screen layout comes last because it reads those fields back. The dialogs are templates, so
 * the menu holds only their paths.
 */
#include "scenes/MainMenuScene.h"

#include "engine/Animation.h"
#include "engine/AudioSource.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Platform.h"
#include "engine/Rendering.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "frontend/gameExitMessage.h"
#include "frontend/help.h"
#include "frontend/mainMenu.h"
#include "frontend/rateMessage.h"
#include "scenes/MenuLandscapeLayout.h"
#include "scenes/MenuParts.h"
#include "scenes/SceneParts.h"

#include <tuple>
#include <utility>
#include <vector>

namespace scenes {

namespace {

using namespace engine;
using namespace scenes::menu;

// These paths are used twice: as the keys the templates are registered under and as the strings
// buildMainMenu hands to the menu. Sharing the constants keeps the two in step.
constexpr const char* kExitDialog = "mainmenu/exitGameMessage";
constexpr const char* kRateDialog = "mainmenu/rateGameMessage";

// The dialogs stand 5 units in front of the camera, so they are drawn half the size of
// the menu behind them.
const Vec2 kDialogPanel{3.0f, 2.25f};
// With the confirm button centred at x = -0.64, a width of 1.05 spans -1.165 to -0.115, which
// stays in the left half of the 3.0 wide panel and clear of its middle.
const Vec2 kDialogButton{1.05f, 0.35f};

// The menu's dialogs: the shared frame with its two answers, and the labels that the
// dialog's behaviour fills in.
struct MenuDialog {
    const char* path = "";
    const char* name = "";
    // Height of the answers in the panel. The rate dialog lowers it to -0.62 because it has a
    // second, wrapped label above the buttons; the exit dialog keeps the default.
    float answersY = -0.5f;
    std::vector<LabelDef> labels{}; // the header first; parent, z and drawing order are filled in
    // An instantiation of buildMenuDialog, which fixes the behaviour type, the two answers and the
    // label fields at compile time. It has to be set in each entry, since the registered callback
    // calls it without a null check.
    void (*build)(GameObject& root, const MenuDialog& def) = nullptr;
};

// Builds the dialog, binds its confirm button to `Ok` and its cancel button to `No`, and
// hands its labels, in the listed order, to the listed fields of its behaviour.
template <class Dialog, typename Dialog::Answer Ok, typename Dialog::Answer No, auto... Labels>
void buildMenuDialog(GameObject& root, const MenuDialog& def) {
    Scene& scene = root.scene();
    const DialogAnswers answers = dialogFrame(scene, {.parent = &root.transform(),
                                                      .panelSize = kDialogPanel,
                                                      .okPosition = {-0.64f, def.answersY, -0.03f},
                                                      .answerSize = kDialogButton});
    std::vector<TextMesh*> labels;
    // Taken by value on purpose: the definition is shared by all instances of the dialog, while
    // the parent belongs to this root alone. The z of -0.03 lifts the text towards the camera,
    // level with the confirm button.
    for (LabelDef l : def.labels) {
        l.parent = &root.transform();
        l.position.z = -0.03f;
        l.sortingOrder = 2;
        labels.push_back(&label(scene, l));
    }
    auto& dialog = root.addComponent<Dialog>();
    // Either pointer may be null, and then that answer is simply left unbound.
    if (answers.ok) dialog.bindButton(*answers.ok, Ok);
    if (answers.no) dialog.bindButton(*answers.no, No);
    // The fold over the comma operator runs left to right, so the first listed label goes to the
    // first listed field. For the rate dialog, index 0 becomes headerText and index 1
    // rateAppPleaseText. With fewer labels than fields, at() throws; surplus labels would be drawn
    // but reach no field. Reordering one list therefore means reordering the other.
    std::size_t i = 0;
    ((dialog.*Labels = labels.at(i++)), ...);
}

const std::vector<MenuDialog>& menuDialogs() {
    // Static because the registered template callbacks keep references to these elements and use
    // them long after registration has returned. The vector is const, so its elements never move.
    // The rate text wraps at 3.0 - 0.5 = 2.5 units, which leaves 0.25 of the panel's width on
    // either side.
    static const std::vector<MenuDialog> dialogs{
        {.path = kExitDialog,
         .name = "exitGameMessage",
         .labels =
             {{.name = "headerText", .position = {0, 0.3f, 0}, .characterSize = 0.28f, .color = kInk, .bold = true}},
         .build = buildMenuDialog<gameExitMessage, GameExitAnswer::Quit, GameExitAnswer::Stay,
                                  &gameExitMessage::headerText>},
        {.path = kRateDialog,
         .name = "rateGameMessage",
         .answersY = -0.62f,
         .labels =
             {{.name = "headerText", .position = {0, 0.56f, 0}, .characterSize = 0.24f, .color = kJade, .bold = true},
              {.name = "rateAppPleaseText",
               .position = {0, 0.02f, 0},
               .characterSize = 0.16f,
               .color = kInk,
               .wrapWidth = kDialogPanel.x - 0.5f}},
         .build = buildMenuDialog<rateMessage, RateAnswer::Rate, RateAnswer::Later, &rateMessage::headerText,
                                  &rateMessage::rateAppPleaseText>},
    };
    return dialogs;
}

// Creates the panel with its parts as children, hands the parts to a help component on the panel,
// then hides it and gives it to the menu. The labels get no text here. The panel's lower edge is
// at 0.5 - 3.35 = -2.85 and the bottom row's upper edge at -4.45 + 0.675 = -3.775; being nearer
// the camera, the panel looks larger than these numbers suggest, so check the gap on screen after
// enlarging it.
void buildHelpPanel(Scene& scene, mainMenu& menu) {
    // Over the menu's middle; the bottom row of buttons stays in view and in reach.
    GameObject& panel = group(scene, "helpScreen", nullptr, {0, 0.5f, -2});
    Transform* p = &panel.transform();
    // The jade shows as a border of (4.9 - 4.72) / 2 = 0.09 units around the paper. The paper lies
    // 0.01 nearer the camera and has the higher sorting order, so it covers the rest of the frame.
    picture(scene, {.name = "helpFrame", .parent = p, .size = {4.9f, 6.7f}, .color = kJade});
    picture(scene, {.name = "helpPaper",
                    .parent = p,
                    .position = {0, 0, -0.01f},
                    .size = {4.72f, 6.52f},
                    .color = kIvory,
                    .sortingOrder = 1});
    TextMesh& header = label(scene, {.name = "helpHeader",
                                     .parent = p,
                                     .position = {0, 2.8f, -0.03f},
                                     .characterSize = 0.42f,
                                     .color = kJade,
                                     .bold = true,
                                     .sortingOrder = 2});
    // Common settings for the three text blocks, copied for each and then given a name and a
    // position. The totals also override the size and the colour, so a change made here reaches
    // them only in part.
    const LabelDef rules{.parent = p, .characterSize = 0.215f, .color = kInk, .sortingOrder = 2};
    LabelDef first = rules;
    first.name = "helpText1";
    first.position = {0, 1.6f, -0.03f};
    TextMesh& text1 = label(scene, first);
    LabelDef second = rules;
    second.name = "helpText2";
    second.position = {0, -0.4f, -0.03f};
    TextMesh& text2 = label(scene, second);
    LabelDef totals = rules;
    totals.name = "statsText";
    totals.position = {0, -1.72f, -0.03f};
    totals.characterSize = 0.19f;
    totals.color = kJade;
    TextMesh& stats = label(scene, totals);
    // The bottom of the panel holds three controls side by side, with little room to spare. The
    // language button spans x from -2.27 to -0.57, this one from -0.55 to 0.55, and the motion
    // switch's pick area from 0.75 to 2.25, while the paper ends at 2.36 on both sides.
    button(scene, {.picture = {.name = "helpCloseButton",
                               .parent = p,
                               .position = {0, -2.5f, -0.03f},
                               .size = Vec2(1.1f),
                               .texture = "ui/btn_back",
                               .sortingOrder = 2}});
    // The language switch: the language's own name, the next shipped language at a tap.
    button(scene, {.picture = {.name = "languageButton",
                               .parent = p,
                               .position = {-1.42f, -2.5f, -0.03f},
                               .size = {1.7f, 0.52f},
                               .texture = "ui/button_ok",
                               .sortingOrder = 2}});
    // A child of the panel and not of the button, so it repeats the button's x of -1.42 and has to
    // be moved together with it. Its z and sorting order put it in front of the button's picture.
    TextMesh& language = label(scene, {.name = "languageButtonText",
                                       .parent = p,
                                       .position = {-1.42f, -2.49f, -0.05f},
                                       .characterSize = 0.2f,
                                       .color = kWhite,
                                       .bold = true,
                                       .sortingOrder = 3});
    // The reduce-motion switch right of the close button (the language switch takes the
    // left), its caption under it.
    GameObject& motion = group(scene, "reduceMotionSwitch", p, {1.5f, -2.38f, -0.03f});
    // The pick area is about twice the size of the 0.76 by 0.38 track, which makes the small
    // switch easier to hit. It reaches down to y = -2.38 - 0.45 = -2.83 in the panel, about where
    // the caption is placed.
    motion.addComponent<BoxCollider>(Vec3(1.5f, 0.9f, 0.2f));
    Transform* m = &motion.transform();
    const Vec2 track{0.76f, 0.38f};
    GameObject& trackOff = picture(
        scene,
        {.name = "reduceMotionTrackOff", .parent = m, .size = track, .texture = "ui/switch_off", .sortingOrder = 2});
    GameObject& trackOn = picture(
        scene,
        {.name = "reduceMotionTrackOn", .parent = m, .size = track, .texture = "ui/switch_on", .sortingOrder = 2});
    // Starts in the left half of the track, at x = -0.76 * 0.25 = -0.19; the mirrored place on the
    // right would be +0.19. Its size is 0.38 * 1.05 = 0.399, so it stands out slightly above and
    // below the track.
    GameObject& knob = picture(scene, {.name = "reduceMotionKnob",
                                       .parent = m,
                                       .position = {-track.x * 0.25f, 0, -0.01f},
                                       .size = Vec2(track.y * 1.05f),
                                       .texture = "ui/switch_knob",
                                       .sortingOrder = 3});
    TextMesh& motionText = label(scene, {.name = "reduceMotionText",
                                         .parent = p,
                                         .position = {1.5f, -2.84f, -0.03f},
                                         .characterSize = 0.17f,
                                         .color = kJade,
                                         .bold = true,
                                         .wrapWidth = 1.7f,
                                         .sortingOrder = 2});
    auto& filler = panel.addComponent<help>();
    filler.languageButtonText = &language;
    filler.reduceMotionSwitch = &motion;
    filler.reduceMotionTrackOn = &trackOn;
    filler.reduceMotionTrackOff = &trackOff;
    filler.reduceMotionKnob = &knob;
    filler.reduceMotionText = &motionText;
    filler.helpHeader = &header;
    filler.helpText1 = &text1;
    filler.helpText2 = &text2;
    filler.statsText = &stats;
    // Hidden until something activates it. The menu's pointer must still be set here, because
    // layOutInColumns uses it to move the panel.
    panel.setActive(false);
    menu.helpScreen = &panel;
}

void buildCoin(Scene& scene, mainMenu& menu) {
    GameObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& coin = scene.createObject("_coin", &canvas.transform());
    auto& rect = coin.addComponent<UIRect>();
    // Anchors and pivot all at (1, 1) tie the coin's own upper right corner to that of the canvas.
    // With the offset of -36 and the size of 120, it covers the stretch from 36 to 156 units in
    // from both edges, whatever the screen's width.
    rect.anchorMin = rect.anchorMax = rect.pivot = Vec2(1.0f);
    rect.anchoredPosition = {-36.0f, -36.0f};
    rect.sizeDelta = Vec2(120.0f);
    coin.addComponent<UIImage>().texture = scene.runtime().resources().loadTexture("ui/rate_coin");
    auto& star = coin.addComponent<UIText>();
    star.text = "\u2605";
    star.fontSize = 64.0f;
    star.color = kGold;
    // The gold star is the shortcut to the game's page in the store.
    auto& shortcut = coin.addComponent<UIButton>();
    // Capturing the scene by reference works because the button holding this callback is itself
    // part of that scene. The runtime is looked up only at the press.
    shortcut.onPress = [&scene] {
        Runtime& runtime = scene.runtime();
        runtime.app().openURL(rateMessage::kStoreUrl);
    };
    menu._coin = &shortcut;
}

// A menu button: a picture with a pick area and its press clip.
GameObject& menuButton(Scene& scene, const char* name, Transform* parent, Vec3 position, float size,
                       const char* texture, const char* clip) {
    // For square buttons only, as one size serves both sides. The wide continue and daily buttons
    // call button() directly.
    return button(
        scene,
        {.picture = {.name = name, .parent = parent, .position = position, .size = Vec2(size), .texture = texture},
         .pressClip = clip});
}

// On wide screens the logo and the row of small buttons take the left column, the play
// buttons the right one, and the help panel opens over the right column so the row that
// closes it stays in view.
void layOutInColumns(Scene& scene, mainMenu& menu) {
    // Gives the layout component the wide-screen place of each listed object. Labels that are
    // children of a button, such as continueText and dailyText, have no entry because they move
    // with it; AllPyramidsText and dailyResultText hang under the content group and need their
    // own.
    auto& layout = scene.createObject("menuLayout").addComponent<MenuLandscapeLayout>();
    constexpr float kLeft = -5.0f;
    constexpr float kRight = 5.0f;
    // The fields are dereferenced without checks, so each one must be filled before this runs. The
    // help panel's x is 5 * 0.8 = 4 because it stands at z = -2, 8 units from the camera where the
    // menu is 10 away: seen against the menu, 4 appears at 4 * 10 / 8 = 5, the middle of the right
    // column. A change of its depth calls for a new factor.
    const std::pair<GameObject*, Vec3> places[] = {
        {menu.LogoEN.get(), {kLeft, 1.0f, 0}},
        {menu.LogoRU.get(), {kLeft, 1.0f, 0}},
        {menu.mainmenu_soundbutton.get(), {kLeft - 2.0f, -2.0f, 0}},
        {menu.mainmenu_helpbutton.get(), {kLeft, -2.0f, 0}},
        {menu.mainmenu_moregames.get(), {kLeft + 2.0f, -2.0f, 0}},
        {menu.mainmenu_playbutton2.get(), {kRight, 2.15f, 0}},
        {&menu.AllPyramidsText->gameObject(), {kRight, 0.55f, -0.05f}},
        {menu.mainmenu_continuebutton.get(), {kRight, -0.4f, 0}},
        {menu.dailyButton.get(), {kRight - 2.05f, -1.85f, 0}},
        {menu.mainmenu_playbutton.get(), {kRight, -1.85f, 0}},
        {&menu.dailyResultText->gameObject(), {kRight + 2.15f, -1.85f, -0.05f}},
        {menu.helpScreen.get(), {kRight * 0.8f, 0.5f, -2}},
    };
    for (const auto& [object, at] : places) layout.place(object->transform(), at);
}

void buildMainMenu(Scene& scene) {
    // The behaviour sits on the camera's own object, so it gets its Camera from the same place.
    // Its remaining fields are filled step by step below.
    GameObject& cameraObject = menuCamera(scene).gameObject();
    auto& menu = cameraObject.addComponent<mainMenu>();
    menu.myCamera = cameraObject.getComponent<Camera>();
    menu.exitGameMessage = kExitDialog;
    menu.rateGameMessage = kRateDialog;

    // Decoded on worker threads, where the device has them, while the scene is built and
    // its programs are linked; the splash has asked for them already when it showed.
    if (scene.runtime().platform().services().threadsAvailable()) {
        std::vector<engine::Texture> pictures;
        for (const std::string& path : mainMenuPictures())
            pictures.push_back(scene.runtime().resources().loadTexture(path));
        scene.runtime().platform().graphics().prefetchPictures(pictures);
    }
    menuBackground(scene);

    GameObject& content = group(scene, "content", nullptr);
    Transform* c = &content.transform();
    // Both logos are built at the same spot and start inactive, so neither shows until one is
    // activated. The pointer to member in each tuple names the menu field that receives the logo.
    // Using std::tuple turns the literals into const char*, which gives both entries the same
    // type, as the braced list requires.
    for (auto [name, texture, field] : {std::tuple{"LogoEN", "ui/logo_en", &mainMenu::LogoEN},
                                        std::tuple{"LogoRU", "ui/logo_ru", &mainMenu::LogoRU}}) {
        GameObject& logo = picture(
            scene, {.name = name, .parent = c, .position = {0, 3.9f, 0}, .size = {5.8f, 1.81f}, .texture = texture});
        logo.setActive(false);
        menu.*field = &logo;
    }

    GameObject& freeGame =
        menuButton(scene, "mainmenu_playbutton2", c, {0, 1.25f, 0}, 2.4f, "ui/btn_play", "clickNewGameButton");
    menu.mainmenu_playbutton2 = &freeGame;
    // The menu gets the pick area as well as the object, so it can deal with taps on the button
    // separately from its picture. The map and help buttons are handed over in the same way.
    menu._play2 = freeGame.getComponent<BoxCollider>();
    menu.AllPyramidsText = &label(scene, {.name = "AllPyramidsText",
                                          .parent = c,
                                          .position = {0, -0.35f, -0.05f},
                                          .characterSize = 0.44f,
                                          .color = kGold,
                                          .bold = true});
    // Continue, between the two play buttons, is there only while a kept game can be
    // played on.
    GameObject& resume = button(scene, {.picture = {.name = "mainmenu_continuebutton",
                                                    .parent = c,
                                                    .position = {0, -1.3f, 0},
                                                    .size = {2.9f, 0.85f},
                                                    .texture = "ui/button_ok"},
                                        .pressClip = "clickNewGameButton"});
    menu.continueText = &label(scene, {.name = "continueText",
                                       .parent = &resume.transform(),
                                       .position = {0, 0.02f, -0.05f},
                                       .characterSize = 0.32f,
                                       .color = kIvory,
                                       .bold = true,
                                       .sortingOrder = 1});
    resume.setActive(false);
    menu.mainmenu_continuebutton = &resume;
    // The column is tightly stacked: the continue button ends at -1.3 - 0.425 = -1.725 and this
    // one begins at -2.75 + 0.8 = -1.95. Sideways, the daily button ends at x = -1.1 and the map's
    // picture begins at -0.8.
    GameObject& map =
        menuButton(scene, "mainmenu_playbutton", c, {0, -2.75f, 0}, 1.6f, "ui/btn_map", "clickNewGameButton");
    menu.mainmenu_playbutton = &map;
    menu._play = map.getComponent<BoxCollider>();

    // Today's deal, left of the map; today's result and the streak stand right of it.
    GameObject& daily = button(scene, {.picture = {.name = "dailyButton",
                                                   .parent = c,
                                                   .position = {-2.05f, -2.75f, 0},
                                                   .size = {1.9f, 0.62f},
                                                   .texture = "ui/button_ok"},
                                       .pressClip = "clickNewGameButton"});
    menu.dailyButton = &daily;
    menu.dailyText = &label(scene, {.name = "dailyText",
                                    .parent = &daily.transform(),
                                    .position = {0, 0.02f, -0.05f},
                                    .characterSize = 0.22f,
                                    .color = kIvory,
                                    .bold = true,
                                    .sortingOrder = 1});
    menu.dailyResultText = &label(scene, {.name = "dailyResultText",
                                          .parent = c,
                                          .position = {2.15f, -2.75f, -0.05f},
                                          .characterSize = 0.2f,
                                          .color = kIvory,
                                          .wrapWidth = 1.7f});

    GameObject& sound =
        menuButton(scene, "mainmenu_soundbutton", c, {-2.0f, -4.45f, 0}, 1.35f, "ui/btn_sound", "clickSoundButton");
    menu.mainmenu_soundbutton = &sound;
    GameObject& soundOff = picture(scene, {.name = "mainmenu_disablesound",
                                           .parent = &sound.transform(),
                                           .position = {0, 0, -0.03f},
                                           .size = Vec2(1.35f),
                                           .texture = "ui/sound_off",
                                           .sortingOrder = 1});
    // Hidden by a zero scale and not by setActive(false), so the object carrying the Animation
    // stays active. The clips are found by the names given here, which whoever plays them must use
    // unchanged.
    soundOff.transform().setLocalScale(Vec3(0.0f));
    auto& soundOffClips = soundOff.addComponent<Animation>();
    soundOffClips.addClip(popClip("showSoundDisable", true));
    soundOffClips.addClip(popClip("hideSoundDisable", false));
    menu.mainmenu_disablesound = &soundOff;
    GameObject& helpButton =
        menuButton(scene, "mainmenu_helpbutton", c, {0, -4.45f, 0}, 1.35f, "ui/btn_help", "clickHelpButton");
    menu.mainmenu_helpbutton = &helpButton;
    menu._help = helpButton.getComponent<BoxCollider>();
    menu.mainmenu_moregames =
        &menuButton(scene, "mainmenu_moregames", c, {2.0f, -4.45f, 0}, 1.35f, "ui/btn_more", "clickMoreGamesButton");

    buildHelpPanel(scene, menu);

    // Between the dialogs (5 units from the camera) and the menu: it dims the menu and
    // takes every tap that misses the dialog.
    GameObject& lock = button(scene, {.picture = {.name = "transparentLock",
                                                  .position = {0, 0, -4},
                                                  .size = Vec2(40.0f),
                                                  .color = Color(0.0f, 0.0f, 0.0f, 0.5f)},
                                      .pickDepth = 0.1f});
    // It must start inactive: at z = -4 it lies in front of the menu and also of the help panel at
    // -2, and would take their taps.
    lock.setActive(false);
    menu.transparentLock = &lock;

    // At z = -1 the spinner is in front of the menu's buttons but behind the help panel and the
    // lock.
    GameObject& loading = group(scene, "Loading", nullptr, {0, 0, -1});
    spinner(scene, &loading.transform(), {0, 0, 0}, 1.2f);
    loading.setActive(false);
    menu.Loading = &loading;

    GameObject& click = scene.createObject("ButtonClickSound");
    click.addComponent<AudioSource>("sounds/click");
    menu.ButtonClickSound = &click;
    GameObject& music = scene.createObject("MainMenuThemeSound");
    music.addComponent<AudioSource>("sounds/menu_music", true);
    menu.MainMenuThemeSound = &music;

    buildCoin(scene, menu);
    // Has to follow everything above, since it reads the menu fields that the earlier steps fill,
    // including helpScreen from buildHelpPanel.
    layOutInColumns(scene, menu);
}

} // namespace

// The names must match the texture names the scene's pictures are built with, or the early loading
// does not help them. The help panel's own pictures, such as the back button and the switch, are
// not in the list; that panel starts hidden.
std::vector<std::string> mainMenuPictures() {
    return {"textures/texture", "ui/logo_en",   "ui/logo_ru",   "ui/btn_play", "ui/button_ok",
            "ui/btn_map",       "ui/btn_sound", "ui/sound_off", "ui/btn_help", "ui/btn_more"};
}

void registerMainMenuScene(Runtime& runtime, std::initializer_list<int> listIndices) {
    // The loop variable must stay a reference: the callback captures it by reference, and a copy
    // would be gone after its turn of the loop, while the static vector's element remains.
    for (const MenuDialog& def : menuDialogs())
        runtime.resources().registerTemplate(def.path, {def.name, [&def](GameObject& root) { def.build(root, def); }});
    runtime.scenes().registerScene("mainmenu", buildMainMenu);
    // The scene is known by name in any case, and additionally at each position given. An empty
    // list leaves just the registration by name.
    for (int index : listIndices) runtime.scenes().registerScene("mainmenu", buildMainMenu, index);
}

} // namespace scenes
