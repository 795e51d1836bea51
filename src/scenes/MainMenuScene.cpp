#include "scenes/MainMenuScene.h"

#include "engine/Animation.h"
#include "engine/AudioSource.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Rendering.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "frontend/gameExitMessage.h"
#include "frontend/help.h"
#include "frontend/mainMenu.h"
#include "frontend/rateMessage.h"
#include "scenes/MenuParts.h"

namespace scenes {

namespace {

using namespace engine;
using namespace scenes::menu;

constexpr const char* kExitDialog = "mainmenu/exitGameMessage";
constexpr const char* kRateDialog = "mainmenu/rateGameMessage";

// The dialogs stand 5 units in front of the camera, so they are drawn half the size of
// the menu behind them.
const Vec2 kDialogPanel{3.0f, 2.25f};
const Vec2 kDialogButton{1.05f, 0.35f};

// A dialog's frame and its two answers, confirm on the left.
void dialogFrame(GameObject& root, float buttonsY) {
    Scene& scene = root.scene();
    picture(scene, "messagePanel", &root.transform(), {0, 0, 0}, kDialogPanel, "ui/dialog_panel");
    struct Answer {
        const char* name;
        const char* texture;
        const char* glyph;
        float x;
    };
    for (const Answer& a : {Answer{"messageOkButton", "ui/button_ok", "\u2713", -0.64f},
                            Answer{"messageNoButton", "ui/button_no", "\u2715", 0.64f}}) {
        GameObject& b =
            picture(scene, a.name, &root.transform(), {a.x, buttonsY, -0.03f}, kDialogButton, a.texture, kWhite, 1);
        b.addComponent<BoxCollider>(Vec3(kDialogButton, 0.2f));
        label(scene, std::string(a.name) + "Glyph", &b.transform(), {0, 0.01f, -0.02f},
              {.characterSize = 0.26f, .color = kWhite, .bold = true, .sortingOrder = 2})
            .getComponent<TextMesh>()
            ->text = a.glyph;
    }
}

void buildExitDialog(GameObject& root) {
    dialogFrame(root, -0.5f);
    GameObject& header = label(root.scene(), "headerText", &root.transform(), {0, 0.3f, -0.03f},
                               {.characterSize = 0.28f, .color = kInk, .bold = true, .sortingOrder = 2});
    root.addComponent<gameExitMessage>().headerText = header.getComponent<TextMesh>();
}

void buildRateDialog(GameObject& root) {
    dialogFrame(root, -0.62f);
    GameObject& header = label(root.scene(), "headerText", &root.transform(), {0, 0.56f, -0.03f},
                               {.characterSize = 0.24f, .color = kJade, .bold = true, .sortingOrder = 2});
    GameObject& request = label(root.scene(), "rateAppPleaseText", &root.transform(), {0, 0.02f, -0.03f},
                                {.characterSize = 0.16f, .color = kInk, .sortingOrder = 2});
    auto& dialog = root.addComponent<rateMessage>();
    dialog.headerText = header.getComponent<TextMesh>();
    dialog.rateAppPleaseText = request.getComponent<TextMesh>();
}

void buildHelpPanel(Scene& scene, mainMenu& menu) {
    // Over the menu's middle; the bottom row of buttons stays in view and in reach.
    GameObject& panel = group(scene, "helpScreen", nullptr, {0, 0.5f, -2});
    picture(scene, "helpFrame", &panel.transform(), {0, 0, 0}, {4.9f, 6.7f}, "", kJade);
    picture(scene, "helpPaper", &panel.transform(), {0, 0, -0.01f}, {4.72f, 6.52f}, "", kIvory, 1);
    label(scene, "helpHeader", &panel.transform(), {0, 2.8f, -0.03f},
          {.characterSize = 0.42f, .color = kJade, .bold = true, .sortingOrder = 2});
    const LabelDef rules{.characterSize = 0.215f, .color = kInk, .sortingOrder = 2};
    label(scene, "helpText1", &panel.transform(), {0, 1.6f, -0.03f}, rules);
    label(scene, "helpText2", &panel.transform(), {0, -0.4f, -0.03f}, rules);
    GameObject& close =
        picture(scene, "helpCloseButton", &panel.transform(), {0, -2.5f, -0.03f}, Vec2(1.1f), "ui/btn_back", kWhite, 2);
    close.addComponent<BoxCollider>(Vec3(1.1f, 1.1f, 0.2f));
    panel.addComponent<help>();
    panel.setActive(false);
    menu.helpScreen = &panel;
}

void buildCoin(Scene& scene, mainMenu& menu) {
    GameObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& coin = scene.createObject("_coin", &canvas.transform());
    auto& rect = coin.addComponent<UIRect>();
    rect.anchorMin = rect.anchorMax = rect.pivot = Vec2(1.0f);
    rect.anchoredPosition = {-36.0f, -36.0f};
    rect.sizeDelta = Vec2(120.0f);
    coin.addComponent<UIImage>().texture = scene.runtime().resources().loadTexture("ui/map_node_open");
    auto& star = coin.addComponent<UIText>();
    star.text = "\u2605";
    star.fontSize = 64.0f;
    star.color = kGold;
    // The gold star is the shortcut to the game's page in the store.
    coin.addComponent<UIButton>().onPress = [&scene] {
        Runtime& runtime = scene.runtime();
        runtime.app().openURL(rateMessage::kStoreUrl);
    };
    menu._coin = coin.getComponent<UIButton>();
}

void buildMainMenu(Scene& scene) {
    GameObject& cameraObject = menuCamera(scene).gameObject();
    auto& menu = cameraObject.addComponent<mainMenu>();
    menu.exitGameMessage = kExitDialog;
    menu.rateGameMessage = kRateDialog;

    menuBackground(scene);

    GameObject& content = group(scene, "content", nullptr, {0, 0, 0});
    Transform* c = &content.transform();
    GameObject& logoEn = picture(scene, "LogoEN", c, {0, 3.9f, 0}, {5.8f, 1.81f}, "ui/logo_en");
    GameObject& logoRu = picture(scene, "LogoRU", c, {0, 3.9f, 0}, {5.8f, 1.81f}, "ui/logo_ru");
    logoEn.setActive(false);
    logoRu.setActive(false);
    menu.LogoEN = &logoEn;
    menu.LogoRU = &logoRu;

    GameObject& freeGame =
        button(scene, "mainmenu_playbutton2", c, {0, 1.15f, 0}, Vec2(2.6f), "ui/btn_play", "clickNewGameButton");
    menu._play2 = freeGame.getComponent<BoxCollider>();
    GameObject& caption =
        label(scene, "AllPyramidsText", c, {0, -0.5f, -0.05f}, {.characterSize = 0.44f, .color = kGold, .bold = true});
    menu.AllPyramidsText = caption.getComponent<TextMesh>();
    GameObject& map =
        button(scene, "mainmenu_playbutton", c, {0, -2.25f, 0}, Vec2(1.9f), "ui/btn_map", "clickNewGameButton");
    menu._play = map.getComponent<BoxCollider>();

    GameObject& sound =
        button(scene, "mainmenu_soundbutton", c, {-2.0f, -4.45f, 0}, Vec2(1.35f), "ui/btn_sound", "clickSoundButton");
    GameObject& soundOff = picture(scene, "mainmenu_disablesound", &sound.transform(), {0, 0, -0.03f}, Vec2(1.35f),
                                   "ui/sound_off", kWhite, 1);
    soundOff.transform().setLocalScale(Vec3(0.0f));
    auto& soundOffClips = soundOff.addComponent<Animation>();
    soundOffClips.addClip(popClip("showSoundDisable", true));
    soundOffClips.addClip(popClip("hideSoundDisable", false));
    GameObject& helpButton =
        button(scene, "mainmenu_helpbutton", c, {0, -4.45f, 0}, Vec2(1.35f), "ui/btn_help", "clickHelpButton");
    menu._help = helpButton.getComponent<BoxCollider>();
    button(scene, "mainmenu_moregames", c, {2.0f, -4.45f, 0}, Vec2(1.35f), "ui/btn_more", "clickMoreGamesButton");

    buildHelpPanel(scene, menu);

    // Between the dialogs (5 units from the camera) and the menu: it dims the menu and
    // takes every tap that misses the dialog.
    GameObject& lock =
        picture(scene, "transparentLock", nullptr, {0, 0, -4}, Vec2(40.0f), "", Color(0.0f, 0.0f, 0.0f, 0.5f));
    lock.addComponent<BoxCollider>(Vec3(40.0f, 40.0f, 0.1f));
    lock.setActive(false);
    menu.transparentLock = &lock;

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
}

} // namespace

void registerMainMenuScene(Runtime& runtime, std::initializer_list<int> listIndices) {
    runtime.resources().registerTemplate(kExitDialog, Template{"exitGameMessage", buildExitDialog});
    runtime.resources().registerTemplate(kRateDialog, Template{"rateGameMessage", buildRateDialog});
    runtime.scenes().registerScene("mainmenu", buildMainMenu);
    for (int index : listIndices) runtime.scenes().registerScene("mainmenu", buildMainMenu, index);
}

} // namespace scenes
