#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"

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
// the rate prompt at two fixed counts of menu starts.
class mainMenu : public engine::Component {
public:
    // Scene objects and templates, set by the scene.
    engine::TextMesh* AllPyramidsText = nullptr;
    engine::UIButton* _coin = nullptr;
    engine::BoxCollider* _play = nullptr;
    engine::BoxCollider* _play2 = nullptr;
    engine::BoxCollider* _help = nullptr;
    engine::GameObject* helpScreen = nullptr;
    engine::GameObject* Loading = nullptr;
    std::string exitGameMessage; // template resource path of the quit dialog
    std::string rateGameMessage; // template resource path of the rate dialog
    engine::GameObject* transparentLock = nullptr;
    engine::GameObject* LogoEN = nullptr;
    engine::GameObject* LogoRU = nullptr;
    engine::GameObject* ButtonClickSound = nullptr;
    engine::GameObject* MainMenuThemeSound = nullptr;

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

    static constexpr const char* kMoreGamesUrl = "market://search?q=pub:Tavren";

private:
    void rateSystem();
    void showGameExitMessage();
    void showRateMessage();
    void toggleSound();
    void setPickAreas(bool on);
    void startMusic();
    void stopMusic();
    void leaveFor(const char* sceneName);

    engine::Camera* myCamera = nullptr;
    engine::GameObject* mainmenu_playbutton = nullptr;
    engine::GameObject* mainmenu_playbutton2 = nullptr;
    engine::GameObject* mainmenu_soundbutton = nullptr;
    engine::GameObject* mainmenu_disablesound = nullptr;
    engine::GameObject* mainmenu_helpbutton = nullptr;
    engine::GameObject* mainmenu_moregames = nullptr;
};
