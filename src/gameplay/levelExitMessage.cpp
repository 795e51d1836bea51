#include "gameplay/levelExitMessage.h"

#include "engine/Input.h"
#include "engine/Rendering.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "gameplay/levelBuild.h"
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
    if (pressed == "messageOkButton") scenes().load(GameSettings::StaticSettingsForMap::MapGame ? "Map" : "newGame");
    if (pressed == "messageNoButton")
        if (auto* controller = camera ? camera->getComponent<levelBuild>() : nullptr)
            controller->closeLevelExitMessage();
}
