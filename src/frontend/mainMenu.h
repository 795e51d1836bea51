#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "services/ResumeFile.h"

#include <optional>
#include <string>

namespace engine {
class BoxCollider;
class Camera;
class GameObject;
class TextMesh;
class UIButton;
} // namespace engine

// The main menu's controller, on "Main Camera" of the scene "mainmenu": the campaign and
// free-game buttons, sound on/off, help, more games, the quit dialog on the back key and
// the rate prompt at two fixed counts of menu starts, and Continue for a game kept from an
// earlier run.
class mainMenu : public engine::Component {
public:
    // Scene objects and templates, every one set by the scene.
    engine::Ref<engine::TextMesh> AllPyramidsText;
    engine::Ref<engine::UIButton> _coin;
    engine::Ref<engine::BoxCollider> _play;
    engine::Ref<engine::BoxCollider> _play2;
    engine::Ref<engine::BoxCollider> _help;
    engine::ObjectRef helpScreen;
    engine::ObjectRef Loading;
    std::string exitGameMessage; // template resource path of the quit dialog
    std::string rateGameMessage; // template resource path of the rate dialog
    engine::ObjectRef transparentLock;
    engine::ObjectRef LogoEN;
    engine::ObjectRef LogoRU;
    engine::ObjectRef ButtonClickSound;
    engine::ObjectRef MainMenuThemeSound;

    engine::Ref<engine::Camera> myCamera;
    engine::ObjectRef mainmenu_playbutton;
    engine::ObjectRef mainmenu_playbutton2;
    engine::ObjectRef mainmenu_soundbutton;
    engine::ObjectRef mainmenu_disablesound;
    engine::ObjectRef mainmenu_helpbutton;
    engine::ObjectRef mainmenu_moregames;
    // Shown only while a game kept from an earlier run can be played on.
    engine::ObjectRef mainmenu_continuebutton;
    engine::Ref<engine::TextMesh> continueText;
    // Today's deal: its button with its caption, and today's result with the streak of
    // days won.
    engine::ObjectRef dailyButton;
    engine::Ref<engine::TextMesh> dailyText;
    engine::Ref<engine::TextMesh> dailyResultText;

    bool gameExitMessageShowed = false;
    bool gameRateMessageShowed = false;
    bool soundDisabled = false;

    void start() override;
    void update() override;

    void closeGameExitMessage();
    void closeGameRateMessage();
    void CloseHelp();

    engine::Routine newGame();
    engine::Routine OpenMap();
    engine::Routine showHelpScreen();
    engine::Routine openMoreGames();
    // Waits, then opens the play scene on the kept game.
    engine::Routine continueGame();
    // Waits, then opens the play scene on today's daily deal.
    engine::Routine dailyGame();

    static constexpr const char* kMoreGamesUrl = "market://search?q=pub:Tavren";

private:
    void rateSystem();
    // The menu's own labels and logo in the language now spoken.
    void showTexts();
    // The help panel's language switch: the next shipped language, stored and shown.
    void switchLanguage();
    void showGameExitMessage();
    void showRateMessage();
    void toggleSound();
    void setPickAreas(bool on);
    void startMusic();
    void stopMusic();
    void leaveFor(const char* sceneName);
    void showDailyResult();

    std::optional<GameSettings::SavedGame> continuable_;
};
