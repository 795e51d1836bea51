#include "gameplay/winMessage.h"

#include "board/MahjongLevels.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Rendering.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "gameplay/BestTimeLabels.h"
#include "gameplay/levelBuild.h"
#include "services/CurrentState.h"
#include "services/Localization.h"
#include "services/SettingsEditor.h"

using GameSettings::CurrentState;
using Tavren::Localization;

void winMessage::start() {
    const levelBuild* controller = nullptr;
    if (engine::GameObject* camera = scene().find("Main Camera")) controller = camera->getComponent<levelBuild>();
    if (controller && controller->timeText) timeValue = controller->timeText->text;
    showBestTime(controller ? controller->winRecord : std::nullopt, bestTimeText, newBestText);
    showCertified(controller && controller->dealCertified(), certifiedText);
    closeUpLines({timeTextOutput.get(), bestTimeText.get(), newBestText.get(), playAgainText.get()});

    if (headerText) headerText->text = Localization::GetString("youWin");
    if (playAgainText) playAgainText->text = Localization::GetString("wantPlayAgain");
    if (timeTextOutput) timeTextOutput->text = Localization::GetString("pyramidSolvedFor") + " " + timeValue;
}

void winMessage::update() {
    const std::string pressed = pressedButton();
    if (pressed == "messageOkButton") scenes().load("dualSideGame");
    if (pressed == "messageNoButton") scenes().load(CurrentState::daily ? "mainmenu" : "newGame");
}
