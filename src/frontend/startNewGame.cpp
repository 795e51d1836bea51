/*
 * Sets up the new-game screen from the choices in CurrentState, then turns taps into switch
 * changes or scene loads. start() poses knobs and captions, update() routes the tapped object's
 * name, and the routines that leave the scene wait a moment before they load the next one.
 * switcher1 and switcher2 are this screen's copies of two choices, while winnableDeals and
 * clearFaces are read straight from CurrentState. A mode change reloads the scene; the other three
 * switches take effect in place and are saved at once.
 */
#include "frontend/startNewGame.h"

#include "board/MahjongLevels.h"
#include "board/showLevel.h"
#include "engine/Animation.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Rendering.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "frontend/MenuSupport.h"
#include "services/CurrentState.h"
#include "services/SettingsEditor.h"
#include "services/StaticSettingsForMap.h"

using GameSettings::CurrentState;

void startNewGame::start() {
    // The flag is static and would otherwise keep its value from an earlier scene.
    GameSettings::StaticSettingsForMap::MapGame = false;
    frontend::playIfSoundOn(*this, StartNewGameSound);
    app().setSleepTimeout(engine::Application::kNeverSleep);

    // The skin and mode captions start with their off wording; the branches below replace them
    // where the switch is on.
    frontend::setLocalised(skinNameText, "bambooWoods");
    frontend::setLocalised(newGameText, "newGame");
    frontend::setLocalised(gameModeText, "doubleSide");
    frontend::setLocalised(loadingText, "loading");

    switcher2 = CurrentState::gui_switcher2;
    switcher1 = CurrentState::gui_switcher1;
    // Only knobs of switches that are on get moved, so the scene has to place every knob in its
    // off position.
    const engine::Vec3 knobOn{kKnobOnX, kKnobY, kKnobZ};
    if (switcher2) {
        // A missing switch object or knob skips just the move; the caption below is still set.
        if (engine::Transform* knob = gui_switcher2 ? gui_switcher2->transform().find("switch") : nullptr)
            knob->setLocalPosition(knobOn);
        frontend::setLocalised(gameModeText, "singleSide");
    }
    if (switcher1) {
        if (engine::Transform* knob = gui_switcher1 ? gui_switcher1->transform().find("switch") : nullptr)
            knob->setLocalPosition(knobOn);
        frontend::setLocalised(skinNameText, "summerNignt");
    }
    if (CurrentState::winnableDeals)
        if (engine::Transform* knob = winnableSwitch ? winnableSwitch->transform().find("switch") : nullptr)
            knob->setLocalPosition(knobOn);
    frontend::setLocalised(winnableText, "winnableDeals");
    if (CurrentState::clearFaces)
        if (engine::Transform* knob = clearFacesSwitch ? clearFacesSwitch->transform().find("switch") : nullptr)
            knob->setLocalPosition(knobOn);
    frontend::setLocalised(clearFacesText, "clearFaces");
    // Calling an empty std::function throws, and headless runs leave this one unset.
    if (useFaceSet) useFaceSet(CurrentState::clearFaces);
    showCertified();
    frontend::setLocalised(backText, "backText");
    frontend::setLocalised(playText, "playText");
}

void startNewGame::update() {
    if (input().keyDown(engine::Key::Escape)) {
        showLoading();
        scenes().load("mainmenu");
    }

    engine::GameObject* hit = frontend::tappedObject(*this, myCamera.get());
    if (!hit) return;
    const std::string& name = hit->name();
    // The arrows only click here; the carousel moves.
    if (name == "gui_arrow_left" || name == "gui_arrow_right") frontend::playIfSoundOn(*this, ButtonClickSound);
    if (name == "gui_switcher1") {
        frontend::playIfSoundOn(*this, ButtonClickSound);
        // The clip is picked from the state before the toggle: with switcher1 true it plays
        // "switchOff", and toggleSkin() then makes it false. Toggling first would play the
        // opposite clip. The other three switches keep the same order.
        frontend::playClip(gui_switcher1, switcher1 ? "switchOff" : "switchOn");
        toggleSkin();
    }
    if (name == "gui_switcher2") {
        frontend::playIfSoundOn(*this, ButtonClickSound);
        frontend::playClip(gui_switcher2, switcher2 ? "switchOff" : "switchOn");
        toggleMode();
    }
    if (name == "winnableSwitch") {
        frontend::playIfSoundOn(*this, ButtonClickSound);
        frontend::playClip(winnableSwitch, CurrentState::winnableDeals ? "switchOff" : "switchOn");
        toggleWinnable();
    }
    if (name == "clearFacesSwitch") {
        frontend::playIfSoundOn(*this, ButtonClickSound);
        frontend::playClip(clearFacesSwitch, CurrentState::clearFaces ? "switchOff" : "switchOn");
        toggleClearFaces();
    }
    if (name == "gui_pushBackButton") {
        frontend::playIfSoundOn(*this, ButtonClickSound);
        frontend::playClip(gui_pushBackButton, "push");
        startRoutine(goToMainMenu());
    }
    if (name == "gui_pushGameButton") {
        frontend::playIfSoundOn(*this, ButtonClickSound);
        frontend::playClip(gui_pushGameButton, "push");
        // Checked before the routine starts, so with an empty catalogue the screen stays as it is
        // and only the log tells.
        if (currentModeHasLevels()) startRoutine(startDualGame());
        else log().error("startNewGame: no level to play in this mode");
    }
}

void startNewGame::toggleSkin() {
    switcher1 = !switcher1;
    frontend::setLocalised(skinNameText, switcher1 ? "summerNignt" : "bambooWoods");
    CurrentState::gui_switcher1 = switcher1;
    frontend::settingsStore(*this).SaveSettingsToDisk();
}

// There is no local copy of this choice, so the flag has to change before showCertified() reads
// it.
void startNewGame::toggleWinnable() {
    CurrentState::winnableDeals = !CurrentState::winnableDeals;
    showCertified();
    frontend::settingsStore(*this).SaveSettingsToDisk();
}

void startNewGame::toggleClearFaces() {
    CurrentState::clearFaces = !CurrentState::clearFaces;
    if (useFaceSet) useFaceSet(CurrentState::clearFaces);
    frontend::settingsStore(*this).SaveSettingsToDisk();
}

// The text is set even while the label is hidden, so it is ready when the switch turns it on.
void startNewGame::showCertified() {
    if (!certifiedText) return;
    certifiedText->gameObject().setActive(CurrentState::winnableDeals);
    frontend::setLocalised(certifiedText, "certifiedDeal");
}

// The local flag and the caption change at once, but CurrentState::gui_switcher2 keeps the old
// mode until reloadScene() has waited. Until then LevelToContainer() and currentModeHasLevels() go
// by the old mode.
void startNewGame::toggleMode() {
    switcher2 = !switcher2;
    frontend::setLocalised(gameModeText, switcher2 ? "singleSide" : "doubleSide");
    startRoutine(reloadScene(switcher2));
}

// The play mode comes from CurrentState and not from LevelType, so the caller has to pass a type
// that agrees with the current mode.
void startNewGame::LevelToContainer(engine::GameObject& container, const std::string& levelName, int LevelNumber,
                                    const std::string& LevelType) {
    levels::showLevel preview(container, CurrentState::levels.get(),
                              CurrentState::gui_switcher2 ? levels::PlayMode::SingleSided
                                                          : levels::PlayMode::DoubleSided);
    // The level file is read first, as buildLevel() is given only the number and type.
    preview.readLevelFromAssets(levelName);
    preview.buildLevel(LevelNumber, LevelType);
}

engine::Routine startNewGame::startDualGame() {
    co_await engine::wait(0.3);
    // Tested before showLoading(), so a missing scene leaves the menu on screen instead of a
    // loading picture that would never go.
    if (!scenes().hasScene("dualSideGame")) {
        log().error("startNewGame: the play scene \"dualSideGame\" is not there");
        co_return;
    }
    showLoading();
    frontend::settingsStore(*this).SaveSettingsToDisk();
    scenes().load("dualSideGame");
}

// Nothing is saved here: the skin, winnable and clear-faces toggles save themselves, and
// reloadScene() saves the mode.
engine::Routine startNewGame::goToMainMenu() {
    co_await engine::wait(0.3);
    showLoading();
    scenes().load("mainmenu");
}

engine::Routine startNewGame::reloadScene(bool newMode) {
    co_await engine::wait(0.4);
    showLoading();
    // The mode must be stored before the load, since start() of the reloaded scene reads it back
    // to pose the switch. newMode is taken by value, so it lives through the wait.
    CurrentState::gui_switcher2 = newMode;
    frontend::settingsStore(*this).SaveSettingsToDisk();
    scenes().load("newGame");
}

// Either object may be absent; the other is still switched.
void startNewGame::showLoading() {
    if (engine::GameObject* content = scene().find("content")) content->setActive(false);
    if (Loading) Loading->setActive(true);
}

// No catalogue counts as no levels. Only the list of the current mode matters, so single-sided
// play is refused when SingleLevels is empty even if DualLevels is not.
bool startNewGame::currentModeHasLevels() const {
    const auto& catalogue = CurrentState::levels;
    if (!catalogue) return false;
    return CurrentState::gui_switcher2 ? !catalogue->SingleLevels.empty() : !catalogue->DualLevels.empty();
}
