/*
 * Builds the consent screen that the app starts with: a background, a logo and a panel with the
 * policy text, a link and an accept button. The language is chosen once, while the scene is being
 * built. The buttons only forward presses: the link to OpenURLPPScript, the accept button to
 * LoadGameAfterPP. The isPrivacyPolicyAccepted component is created last because it is given
 * pointers to both the consent component and the panel.
 */
#include "scenes/GateScene.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/UI.h"
#include "scenes/MenuParts.h"
#include "scenes/UiParts.h"
#include "services/LoadGameAfterPP.h"
#include "services/Localization.h"
#include "services/OpenURLPPScript.h"
#include "services/isPrivacyPolicyAccepted.h"

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::TextAnchor;
using engine::Vec2;
using namespace scenes::ui;

// The panel's words. They are part of the consent, so they stand here as written, in
// both languages, rather than in the string tables that any language may add to.
struct GateTexts {
    const char* header;
    const char* body;
    const char* link;
    const char* accept;
};

// The values are matched to the fields by position: header, body, link, accept. Neighbouring
// literals without a comma join into one string, so the body is one value, and a comma dropped
// after it would swallow the link text.
constexpr GateTexts kEnglish{
    "Your privacy",
    "Quintaro keeps your progress and settings on this device only; nothing of it is sent anywhere.\n\n"
    "The game shows adverts. The advertising service may use your device's advertising ID to choose "
    "them and to count how often they are shown.\n\n"
    "Tap \u201cAccept\u201d to agree to our privacy policy and start playing.",
    "Read the privacy policy",
    "Accept",
};

// The body quotes the button's label, so a change to accept needs the same change in the body, in
// either language.
constexpr GateTexts kRussian{
    "Конфиденциальность",
    "Квинтаро хранит ваши успехи и настройки только на этом устройстве и никуда их не отправляет.\n\n"
    "В игре есть реклама. Рекламный сервис может использовать рекламный идентификатор устройства, "
    "чтобы подбирать объявления и считать показы.\n\n"
    "Нажмите «Принять», чтобы согласиться с политикой конфиденциальности и начать игру.",
    "Политика конфиденциальности",
    "Принять",
};

using menu::kJade;
const Color kGold{0.91f, 0.71f, 0.23f, 1.0f};
const Color kPaper{1.0f, 0.97f, 0.9f, 1.0f};
using menu::kInk;

void buildGate(Scene& scene) {
    // Any detected language other than Russian gets the English words and the English logo.
    const bool russian = Tavren::Localization::DetectLanguage() == "Russian";
    const GateTexts& words = russian ? kRussian : kEnglish;

    GameObject& root = canvas(scene, "Canvas");
    backdrop(scene, "gateBackground", root.transform(), "ui/splash_bg");
    image(scene, russian ? "LogoRU" : "LogoEN", root.transform(), at(Vec2(0.5f), {0.0f, 700.0f}, {820.0f, 256.0f}),
          russian ? "ui/logo_ru" : "ui/logo_en");

    // The panel: a jade frame, a gold line and the paper, as the game's dialogs look.
    GameObject& panel =
        image(scene, "PP", root.transform(), at(Vec2(0.5f), {0.0f, -130.0f}, {960.0f, 1240.0f}), "", kJade);
    // Anchors from 0 to 1 stretch the child over its parent, and the negative size shrinks it.
    // With -28 it stands 14 units in on each side; the paper below, with -40, stands 20 in, which
    // leaves 14 units of jade and 6 of gold.
    image(scene, "PPLine", panel.transform(), {.anchorMin = Vec2(0.0f), .anchorMax = Vec2(1.0f), .size = Vec2(-28.0f)},
          "", kGold);
    GameObject& paper = image(scene, "PPPaper", panel.transform(),
                              {.anchorMin = Vec2(0.0f), .anchorMax = Vec2(1.0f), .size = Vec2(-40.0f)}, "", kPaper);
    engine::Transform& page = paper.transform();
    text(scene, "PPHeader", page, at({0.5f, 1.0f}, {0.0f, -90.0f}, {820.0f, 100.0f}),
         {.text = words.header, .fontSize = 64.0f, .color = kJade, .bold = true});
    text(scene, "PPText", page, at({0.5f, 1.0f}, {0.0f, -470.0f}, {820.0f, 600.0f}),
         {.text = words.body, .fontSize = 39.0f, .color = kInk, .alignment = TextAnchor::UpperLeft});

    auto& link = scene.createObject("PPLinkScript").addComponent<OpenURLPPScript>();
    link.policyUrl = kPrivacyPolicyUrl;
    GameObject& linkButton = image(scene, "PPLink", page, at({0.5f, 0.0f}, {0.0f, 310.0f}, {820.0f, 100.0f}), "",
                                   Color(0.07f, 0.42f, 0.32f, 0.12f));
    text(scene, "PPLinkText", linkButton.transform(), fill(),
         {.text = std::string(words.link) + " \u203a", .fontSize = 42.0f, .color = kJade, .bold = true});
    // Here link is a reference to the component in the scene, so the capture stays good after
    // buildGate returns.
    makeButton(linkButton, [&link] { link.OpenURL(); });

    auto& consent = scene.createObject("LoadGameAfterPP").addComponent<LoadGameAfterPP>();
    GameObject& accept = image(scene, "ppB", page, at({0.5f, 0.0f}, {0.0f, 130.0f}, {480.0f, 160.0f}), "ui/button_ok");
    text(scene, "ppBText", accept.transform(), fill(),
         {.text = words.accept, .fontSize = 60.0f, .color = Color(1.0f), .bold = true});
    consent.ppB = &makeButton(accept, [&consent] { consent.Okay(); });

    auto& gate = scene.createObject("isPrivacyPolicyAccepted").addComponent<isPrivacyPolicyAccepted>();
    gate.loadGameAfterPP = &consent;
    // The texts and both buttons descend from this panel, so switching it off hides them together,
    // while the background and logo, which hang from the canvas, remain.
    gate.PP = &panel;
}

} // namespace

void registerGateScene(engine::Runtime& runtime) { runtime.scenes().registerScene("gate", buildGate, 0); }

} // namespace scenes
