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

namespace {

// Marks the played catalogue entry solved; false when the catalogue has no such entry.
template <class List>
bool markSolved(List& list, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return false;
    list[static_cast<std::size_t>(index)].solved = true;
    return true;
}

} // namespace

void winMessage::start() {
    const levelBuild* controller = nullptr;
    if (engine::GameObject* camera = scene().find("Main Camera")) controller = camera->getComponent<levelBuild>();
    if (controller && controller->timeText) timeValue = controller->timeText->text;
    showBestTime(controller ? controller->winRecord : std::nullopt, bestTimeText, newBestText);
    showCertified(controller && controller->dealCertified(), certifiedText);

    if (headerText) headerText->text = Localization::GetString("youWin");
    if (playAgainText) playAgainText->text = Localization::GetString("wantPlayAgain");
    if (timeTextOutput) timeTextOutput->text = Localization::GetString("pyramidSolvedFor") + " " + timeValue;

    // A daily deal is no entry of the catalogue, and the player's choices stay as stored.
    if (CurrentState::daily) return;
    const auto& catalogue = CurrentState::levels;
    const bool marked = catalogue && (CurrentState::gui_switcher2
                                          ? markSolved(catalogue->SingleLevels, CurrentState::SelectedSingleLevelNumber)
                                          : markSolved(catalogue->DualLevels, CurrentState::SelectedDualLevelNumber));
    if (!marked) log().error("winMessage: the catalogue has no entry for the won level; nothing marked solved");
    if (CurrentState::editor) CurrentState::editor->SaveSettingsToDisk();
    else log().error("winMessage: no settings store; the win is not saved");
}

void winMessage::update() {
    const std::string pressed = pressedButton();
    if (pressed == "messageOkButton") scenes().load("dualSideGame");
    if (pressed == "messageNoButton") scenes().load(CurrentState::daily ? "mainmenu" : "newGame");
}
