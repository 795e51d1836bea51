#include "gameplay/looseMessage.h"

#include "engine/Input.h"
#include "engine/Rendering.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "gameplay/levelBuild.h"
#include "services/CurrentState.h"
#include "services/Localization.h"
#include "services/StaticSettingsForMap.h"

using Tavren::Localization;

void looseMessage::start() {
    camera = scene().find("Main Camera");
    if (undoText) undoText->text = Localization::GetString("undo");
    if (headerText) headerText->text = Localization::GetString("youLoose");
    if (playAgainText) playAgainText->text = Localization::GetString("wantPlayAgain");
}

void looseMessage::update() {
    const std::string pressed = pressedButton();
    if (pressed == "messageOkButton") scenes().load("dualSideGame");
    if (pressed == "messageNoButton")
        scenes().load(GameSettings::CurrentState::daily             ? "mainmenu"
                      : GameSettings::StaticSettingsForMap::MapGame ? "Map"
                                                                    : "newGame");
    if (pressed == "messageUndoButton")
        if (auto* controller = camera ? camera->getComponent<levelBuild>() : nullptr) controller->undoAfterLoss();
}
