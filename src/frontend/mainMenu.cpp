/*
 * Drives the main menu: start() brings the texts, sound, rate prompt, daily result and kept game
 * up to date, and update() sends a tap to a branch by the name of the object hit. Most buttons
 * play a click and a clip and start a routine that waits 0.3 before it acts. The routines that
 * leave the menu first put what the next scene needs into the shared state and then go through
 * leaveFor(). The two dialogs are tracked by flags, and each is found again by the name it got
 * when it was opened.
 */
#include "frontend/mainMenu.h"

#include "board/MahjongLevels.h"
#include "engine/Animation.h"
#include "engine/Application.h"
#include "engine/AudioSource.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Rendering.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/UI.h"
#include "frontend/ContinueGame.h"
#include "frontend/MenuSupport.h"
#include "frontend/gameExitMessage.h"
#include "frontend/help.h"
#include "frontend/rateMessage.h"
#include "gameplay/levelBuild.h"
#include "services/CurrentState.h"
#include "services/DailyDeal.h"
#include "services/GameStats.h"
#include "services/LanguageChoice.h"
#include "services/Localization.h"
#include "services/SettingsEditor.h"
#include "services/StaticSettingsForMap.h"
#include "services/StoredPrefs.h"

#include <memory>
#include <utility>

namespace {

// Where the menu's dialogs stand: in front of the menu, facing its camera.
const engine::Vec3 kDialogPosition{0.0f, 0.0f, -5.0f};

} // namespace

void mainMenu::showTexts() {
    frontend::setLocalised(AllPyramidsText, "allpyramid");
    frontend::setLocalised(continueText, "continueText");
    // Any language other than Russian shows LogoEN.
    const bool russian = Tavren::Localization::DetectLanguage() == "Russian";
    if (LogoRU) LogoRU->setActive(russian);
    if (LogoEN) LogoEN->setActive(!russian);
}

void mainMenu::switchLanguage() {
    const std::string next =
        Tavren::LanguageChoice::Next(runtime().resources(), Tavren::Localization::DetectLanguage());
    // When the choice fails, the texts on screen stay as they are. Otherwise the help panel has to
    // be refilled too, because it fills its labels itself.
    if (!Tavren::LanguageChoice::Choose(runtime(), next)) return;
    showTexts();
    if (helpScreen)
        if (auto* panel = helpScreen->getComponent<help>()) panel->fill();
}

void mainMenu::start() {
    showTexts();
    app().setSleepTimeout(engine::Application::kNeverSleep);

    // Each start of the menu replaces the shared settings store with a new one for the app's data
    // folder.
    GameSettings::CurrentState::editor = std::make_shared<GameSettings::SettingsEditor>(app().dataPath(), log());

    // Must come before the read below: a run with no stored value gets sound switched on.
    if (!StoredPrefs::has(prefs(), StoredPrefs::Sound)) StoredPrefs::write(prefs(), StoredPrefs::Sound, 1);
    if (StoredPrefs::read(prefs(), StoredPrefs::Sound) == 0) {
        frontend::playClip(mainmenu_disablesound, "showSoundDisable");
        soundDisabled = true;
    } else {
        startMusic();
    }
    rateSystem();

    // The menu ends whatever daily game was played.
    GameSettings::CurrentState::daily.reset();
    showDailyResult();

    // The kept game is held here until the Continue button is tapped; without one the button is
    // hidden.
    continuable_ = frontend::continuableGame(*this);
    if (mainmenu_continuebutton) mainmenu_continuebutton->setActive(continuable_.has_value());
}

// The prompt opens at the third and the sixteenth menu start and never again: the counter
// runs 0, 2, 4, 7, 8, ... 19, 21 and stays at 21.
void mainMenu::rateSystem() {
    auto launches = [this] { return StoredPrefs::read(prefs(), StoredPrefs::GameLaunch); };
    auto count = [this](int value) { StoredPrefs::write(prefs(), StoredPrefs::GameLaunch, value); };
    // The value is read again after each write, so one start can pass through several of these
    // tests. Up to 4 both the first and the third counting step apply: the first start goes 0, 1,
    // 2 and the second 2, 3, 4. The third goes 4, 5, opens the prompt, then 6 and 7.
    if (launches() <= 4) count(launches() + 1);
    if (launches() == 5) {
        showRateMessage();
        count(launches() + 1);
    }
    if (launches() <= 19) count(launches() + 1);
    // Start sixteen comes in with 19, is raised to 20 just above, opens the prompt and leaves 21,
    // which none of the tests matches again.
    if (launches() == 20) {
        showRateMessage();
        count(launches() + 1);
    }
}

void mainMenu::update() {
    if (input().keyDown(engine::Key::Escape)) {
        // Escape closes an open help panel first; only without one does it ask about quitting.
        if (helpScreen && helpScreen->activeSelf()) {
            CloseHelp();
            helpScreen->setActive(false);
        } else {
            showGameExitMessage();
        }
    }

    engine::GameObject* hit = frontend::tappedObject(*this, myCamera.get());
    // Nothing below runs without a tap. One object is hit at most and it has one name, so at most
    // one of the branches applies.
    if (!hit) return;
    const std::string& name = hit->name();
    if (name == "mainmenu_playbutton") {
        frontend::playIfSoundOn(*this, ButtonClickSound);
        frontend::playClip(mainmenu_playbutton, "clickNewGameButton");
        startRoutine(OpenMap());
    }
    if (name == "mainmenu_playbutton2") {
        frontend::playIfSoundOn(*this, ButtonClickSound);
        frontend::playClip(mainmenu_playbutton2, "clickNewGameButton");
        startRoutine(newGame());
    }
    // The kept game is tested as well as the name, so the routine is not started with nothing to
    // continue.
    if (name == "mainmenu_continuebutton" && continuable_) {
        frontend::playIfSoundOn(*this, ButtonClickSound);
        frontend::playClip(mainmenu_continuebutton, "clickNewGameButton");
        startRoutine(continueGame());
    }
    if (name == "dailyButton") {
        frontend::playIfSoundOn(*this, ButtonClickSound);
        frontend::playClip(dailyButton, "clickNewGameButton");
        startRoutine(dailyGame());
    }
    if (name == "mainmenu_soundbutton") {
        // The click is decided before the toggle: turning sound off clicks, turning it on
        // does not.
        frontend::playIfSoundOn(*this, ButtonClickSound);
        frontend::playClip(mainmenu_soundbutton, "clickSoundButton");
        toggleSound();
    }
    if (name == "mainmenu_helpbutton") {
        frontend::playIfSoundOn(*this, ButtonClickSound);
        frontend::playClip(mainmenu_helpbutton, "clickHelpButton");
        startRoutine(showHelpScreen());
    }
    if (name == "helpCloseButton") {
        frontend::playIfSoundOn(*this, ButtonClickSound);
        // CloseHelp() only gives the menu its input back; hiding the panel is left to the caller,
        // here as for Escape.
        CloseHelp();
        if (helpScreen) helpScreen->setActive(false);
    }
    if (name == "languageButton") {
        frontend::playIfSoundOn(*this, ButtonClickSound);
        switchLanguage();
    }
    if (name == "mainmenu_moregames") {
        frontend::playIfSoundOn(*this, ButtonClickSound);
        frontend::playClip(mainmenu_moregames, "clickMoreGamesButton");
        startRoutine(openMoreGames());
    }
}

// Keeps the picture, the soundDisabled flag, the stored preference and the music in step. The
// flag, not the preference, decides which way to turn.
void mainMenu::toggleSound() {
    if (soundDisabled) {
        frontend::playClip(mainmenu_disablesound, "hideSoundDisable");
        soundDisabled = false;
        StoredPrefs::write(prefs(), StoredPrefs::Sound, 1);
        startMusic();
    } else {
        frontend::playClip(mainmenu_disablesound, "showSoundDisable");
        soundDisabled = true;
        StoredPrefs::write(prefs(), StoredPrefs::Sound, 0);
        stopMusic();
    }
}

void mainMenu::showGameExitMessage() {
    // The quit dialog would stand on the rate prompt at the same place, and one tap would
    // then answer both (their buttons share names); it waits until the prompt is closed.
    if (gameExitMessageShowed || gameRateMessageShowed) return;
    engine::GameObject* dialog = scene().instantiate(exitGameMessage, kDialogPosition);
    // Without a dialog the lock and the flag stay untouched, so the menu remains usable and a
    // later call can try again.
    if (!dialog) return;
    // closeGameExitMessage() finds the dialog by this name, so the two have to match.
    dialog->setName("gameExitMessage");
    // The callback holds a Ref instead of a bare this, so an answer that comes after the menu has
    // gone is dropped by the test inside.
    if (auto* asking = dialog->getComponent<gameExitMessage>())
        asking->listen([self = engine::Ref<mainMenu>(this)](gameExitMessage::Answer answer) {
            if (!self) return;
            if (answer == gameExitMessage::Answer::Stay) self->closeGameExitMessage();
            if (answer == gameExitMessage::Answer::Quit) self->app().quit();
        });
    if (transparentLock) transparentLock->setActive(true);
    gameExitMessageShowed = true;
}

// rateSystem() calls this during start(), before update() can open the quit dialog. Later on, the
// flag set here is what keeps the quit dialog back.
void mainMenu::showRateMessage() {
    if (gameRateMessageShowed) return;
    engine::GameObject* dialog = scene().instantiate(rateGameMessage, kDialogPosition);
    if (!dialog) return;
    dialog->setName("gameRateMessage");
    if (auto* asking = dialog->getComponent<rateMessage>())
        asking->listen([self = engine::Ref<mainMenu>(this)](rateMessage::Answer answer) {
            if (!self) return;
            if (answer == rateMessage::Answer::Later) self->closeGameRateMessage();
            // Nothing is stored: the prompt comes back at the next count the rule reaches.
            if (answer == rateMessage::Answer::Rate) self->app().openURL(rateMessage::kStoreUrl);
        });
    if (transparentLock) transparentLock->setActive(true);
    gameRateMessageShowed = true;
}

// The lock and the flag are cleared even if no dialog is found, so the menu cannot stay blocked by
// one that has already gone.
void mainMenu::closeGameExitMessage() {
    if (engine::GameObject* dialog = scene().find("gameExitMessage")) scene().destroy(*dialog);
    if (transparentLock) transparentLock->setActive(false);
    gameExitMessageShowed = false;
}

void mainMenu::closeGameRateMessage() {
    if (engine::GameObject* dialog = scene().find("gameRateMessage")) scene().destroy(*dialog);
    if (transparentLock) transparentLock->setActive(false);
    gameRateMessageShowed = false;
}

// Undoes what showHelpScreen() switched off.
void mainMenu::CloseHelp() {
    if (_coin) _coin->interactable = true;
    setPickAreas(true);
}

// Turns the colliders of the buttons under the help panel off and on, so a tap on the panel does
// not reach them. Areas that are not set are skipped.
void mainMenu::setPickAreas(bool on) {
    for (const auto* area : {&_play, &_play2, &_help})
        if (*area) (*area)->enabled = on;
    // Continue lies under the help panel too.
    if (mainmenu_continuebutton)
        if (auto* area = mainmenu_continuebutton->getComponent<engine::BoxCollider>()) area->enabled = on;
}

// The wait gives the button's clip time to play before the scene is left. The other routines here
// wait for the same time.
engine::Routine mainMenu::newGame() {
    co_await engine::wait(0.3);
    leaveFor("newGame");
}

engine::Routine mainMenu::OpenMap() {
    co_await engine::wait(0.3);
    leaveFor("Map");
}

engine::Routine mainMenu::showHelpScreen() {
    co_await engine::wait(0.3);
    // The menu under the panel is switched off before the panel appears, and stays off until
    // CloseHelp().
    if (_coin) _coin->interactable = false;
    setPickAreas(false);
    if (helpScreen) helpScreen->setActive(true);
}

engine::Routine mainMenu::openMoreGames() {
    co_await engine::wait(0.3);
    app().openURL(kMoreGamesUrl);
}

engine::Routine mainMenu::continueGame() {
    co_await engine::wait(0.3);
    // A second tap during the wait starts this routine twice. The first run empties continuable_,
    // so the second one ends here and the game is handed over once.
    if (!continuable_) co_return;
    // Has to come before leaveFor(), since it sets up the state the play scene starts from.
    frontend::prepareToContinue(*this, *std::exchange(continuable_, std::nullopt));
    leaveFor("dualSideGame");
}

engine::Routine mainMenu::dailyGame() {
    co_await engine::wait(0.3);
    using GameSettings::CurrentState;
    // The stored catalogue and choices first, as the carousel would load them (the skin
    // stays the player's); the day's layout and mode then go over them.
    CurrentState::levels = std::make_shared<levels::MahjongLevels>();
    CurrentState::levels->initializeLevels(resources(), log());
    frontend::settingsStore(*this).LoadSettingsFromDisk();
    const std::string today = GameSettings::DailyDeal::today();
    // The shipped layouts alone decide the deal: a stored catalogue of another version
    // does not move it.
    levels::MahjongLevels shipped;
    shipped.initializeLevels(resources(), log());
    // Today's date and the two layout counts are the whole input here, the double-sided count
    // first.
    const std::optional<GameSettings::DailyDeal> deal = GameSettings::DailyDeal::forDate(
        today, static_cast<int>(shipped.DualLevels.size()), static_cast<int>(shipped.SingleLevels.size()));
    // The menu stays open in this case: no scene is loaded, and the shared daily deal is not set.
    if (!deal) {
        log().error("daily deal: there is no layout to play");
        co_return;
    }
    CurrentState::daily = deal;
    // Replaces the mode just loaded from disk, so it must follow LoadSettingsFromDisk(), which
    // would otherwise put the player's stored mode back over the day's.
    CurrentState::gui_switcher2 = deal->singleSided;
    // Cleared explicitly because this shared flag may still hold the value of an earlier game.
    GameSettings::StaticSettingsForMap::MapGame = false;
    log().info("daily deal of " + deal->date + ": " + deal->fileName + ", seed " + std::to_string(deal->seed));
    leaveFor("dualSideGame");
}

void mainMenu::showDailyResult() {
    using Tavren::Localization;
    const std::string today = GameSettings::DailyDeal::today();
    const GameSettings::GameStats stats(app().dataPath(), log());
    const std::optional<GameSettings::LayoutStats> entry = stats.find(GameSettings::GameStats::dailyKey(today));
    std::string result = Localization::GetString("dailyNotPlayed");
    // The time is shown only for a day with a win and a best time. A record without them keeps the
    // "dailyNotPlayed" text.
    if (entry && entry->won > 0 && entry->bestTime) {
        result = Localization::GetString("dailyWon");
        // The 3 in the replacement is the length of "{0}". A translation without that slot is
        // shown unchanged, and the streak text below follows the same rule.
        if (const auto at = result.find("{0}"); at != std::string::npos)
            result.replace(at, 3, levelBuild::calcTime(*entry->bestTime));
    }
    std::string streak = Localization::GetString("dailyStreak");
    if (const auto at = streak.find("{0}"); at != std::string::npos)
        streak.replace(at, 3, std::to_string(stats.dailyStreak(today)));
    if (dailyResultText) dailyResultText->text = result + "\n" + streak;
    frontend::setLocalised(dailyText, "dailyDeal");
}

// The common way out to another scene: the menu's content is hidden and the loading picture shown
// before the load is requested. Either object may be missing.
void mainMenu::leaveFor(const char* sceneName) {
    if (engine::GameObject* content = scene().find("content")) content->setActive(false);
    if (Loading) Loading->setActive(true);
    scenes().load(sceneName);
}

// Does not look at the sound preference itself; start() and toggleSound() decide whether music may
// play.
void mainMenu::startMusic() {
    if (!MainMenuThemeSound) return;
    if (auto* music = MainMenuThemeSound->getComponent<engine::AudioSource>()) music->play();
}

void mainMenu::stopMusic() {
    if (!MainMenuThemeSound) return;
    if (auto* music = MainMenuThemeSound->getComponent<engine::AudioSource>()) music->stop();
}
