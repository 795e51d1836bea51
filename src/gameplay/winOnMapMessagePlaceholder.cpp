/*
 * start() copies the time from levelBuild into the labels and update() maps two button names to
 * scene loads; nothing is written outside the dialog.
 */
#include "gameplay/winOnMapMessagePlaceholder.h"

#include "engine/Rendering.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "gameplay/levelBuild.h"
#include "services/Localization.h"

using Tavren::Localization;

void winOnMapMessagePlaceholder::start() {
    // Camera, controller and time label may each be absent; timeValue then keeps its initial value
    // and the dialog still opens.
    if (engine::GameObject* camera = scene().find("Main Camera"))
        if (auto* controller = camera->getComponent<levelBuild>())
            if (controller->timeText) timeValue = controller->timeText->text;
    if (headerText) headerText->text = Localization::GetString("youWin");
    if (timeTextOutput) timeTextOutput->text = Localization::GetString("pyramidSolvedFor") + " " + timeValue;
}

void winOnMapMessagePlaceholder::update() {
    const std::string pressed = pressedButton();
    if (pressed == "messageMapButton") scenes().load("Map");
    if (pressed == "messageReplayButton") scenes().load("dualSideGame");
}
