#include "gameplay/levelExitMessage.h"

#include "engine/Input.h"
#include "engine/Rendering.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "gameplay/levelBuild.h"
#include "services/CurrentState.h"
#include "services/Localization.h"
#include "services/StaticSettingsForMap.h"

using Tavren::Localization;

void levelExitMessage::start() {
    camera = scene().find("Main Camera");
    if (headerText) headerText->text = Localization::GetString("exitToMenu");
    if (ifYouStopGameText) ifYouStopGameText->text = Localization::GetString("ifYouStopGameText");
}

void levelExitMessage::update() {
    const std::string pressed = pressedButton();
    auto* controller = camera ? camera->getComponent<levelBuild>() : nullptr;
    if (pressed == "messageOkButton") {
        // The dialog says the progress will be lost: the kept game goes too.
        if (controller) controller->forgetGameInProgress();
        scenes().load(GameSettings::CurrentState::daily             ? "mainmenu"
                      : GameSettings::StaticSettingsForMap::MapGame ? "Map"
                                                                    : "newGame");
    }
    if (pressed == "messageNoButton" && controller) controller->closeLevelExitMessage();
}
