#include "scenes/GateScene.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/UI.h"
#include "scenes/MenuLandscapeLayout.h"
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

using menu::kJade;
// A deeper gold than the menus' own, under a name of its own: in a unity build this file
// shares its unnamed namespace with the menus, where a second kGold would take over theirs.
const Color kPanelLine{0.91f, 0.71f, 0.23f, 1.0f};
const Color kPaper{1.0f, 0.97f, 0.9f, 1.0f};
using menu::kInk;

void buildGate(Scene& scene) {
    using Tavren::Localization;
    const bool russian = Localization::DetectLanguage() == "Russian";

    GameObject& root = canvas(scene, "Canvas");
    GameObject& background = backdrop(scene, "gateBackground", root.transform(), "ui/splash_bg");
    GameObject& logo = image(scene, russian ? "LogoRU" : "LogoEN", root.transform(),
                             at(Vec2(0.5f), {0.0f, 700.0f}, {820.0f, 256.0f}), russian ? "ui/logo_ru" : "ui/logo_en");

    // The panel: a jade frame, a gold line and the paper, as the game's dialogs look.
    GameObject& panel =
        image(scene, "PP", root.transform(), at(Vec2(0.5f), {0.0f, -130.0f}, {960.0f, 1240.0f}), "", kJade);
    image(scene, "PPLine", panel.transform(), {.anchorMin = Vec2(0.0f), .anchorMax = Vec2(1.0f), .size = Vec2(-28.0f)},
          "", kPanelLine);
    GameObject& paper = image(scene, "PPPaper", panel.transform(),
                              {.anchorMin = Vec2(0.0f), .anchorMax = Vec2(1.0f), .size = Vec2(-40.0f)}, "", kPaper);
    engine::Transform& page = paper.transform();
    text(scene, "PPHeader", page, at({0.5f, 1.0f}, {0.0f, -90.0f}, {820.0f, 100.0f}),
         {.text = Localization::GetString("gateHeader"), .fontSize = 60.0f, .color = kJade, .bold = true});
    text(scene, "PPText", page, at({0.5f, 1.0f}, {0.0f, -490.0f}, {820.0f, 640.0f}),
         {.text = Localization::GetString("gateText"),
          .fontSize = 39.0f,
          .color = kInk,
          .alignment = TextAnchor::UpperLeft});

    auto& link = scene.createObject("PPLinkScript").addComponent<OpenURLPPScript>();
    link.policyUrl = kPrivacyPolicyUrl;
    GameObject& linkButton = image(scene, "PPLink", page, at({0.5f, 0.0f}, {0.0f, 310.0f}, {820.0f, 100.0f}), "",
                                   Color(0.07f, 0.42f, 0.32f, 0.12f));
    text(scene, "PPLinkText", linkButton.transform(), fill(),
         {.text = Localization::GetString("gateLink") + " \u203a", .fontSize = 42.0f, .color = kJade, .bold = true});
    makeButton(linkButton, [&link] { link.OpenURL(); });

    auto& consent = scene.createObject("LoadGameAfterPP").addComponent<LoadGameAfterPP>();
    GameObject& accept = image(scene, "ppB", page, at({0.5f, 0.0f}, {0.0f, 130.0f}, {480.0f, 160.0f}), "ui/button_ok");
    text(scene, "ppBText", accept.transform(), fill(),
         {.text = Localization::GetString("gateAccept"), .fontSize = 60.0f, .color = Color(1.0f), .bold = true});
    consent.ppB = &makeButton(accept, [&consent] { consent.Okay(); });

    // On wide screens the logo stands in the middle of the left half and the panel in the
    // middle of the right half, both at the height's scale.
    auto& layout = scene.createObject("gateLayout").addComponent<MenuLandscapeLayout>();
    layout.cover(*background.getComponent<engine::UIRect>(), kBackdropAspect);
    layout.place(*logo.getComponent<engine::UIRect>(), at({0.25f, 0.5f}, {0.0f, 40.0f}, {820.0f, 256.0f}));
    layout.place(*panel.getComponent<engine::UIRect>(), at({0.75f, 0.5f}, {0.0f, 0.0f}, {960.0f, 1240.0f}));

    auto& gate = scene.createObject("isPrivacyPolicyAccepted").addComponent<isPrivacyPolicyAccepted>();
    gate.loadGameAfterPP = &consent;
    gate.PP = &panel;
}

} // namespace

void registerGateScene(engine::Runtime& runtime) { runtime.scenes().registerScene("gate", buildGate, 0); }

} // namespace scenes
