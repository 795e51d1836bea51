#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <functional>
#include <string>

namespace engine {
class Camera;
class GameObject;
class TextMesh;
} // namespace engine

// The new-game screen's controller, on "Main Camera" of the scene "newGame": the mode and
// skin switches, the back and play buttons and the back key; it builds the carousel's
// level previews.
class startNewGame : public engine::Component {
public:
    // Scene objects, every one set by the scene.
    engine::ObjectRef Loading;
    engine::Ref<engine::TextMesh> backText;
    engine::Ref<engine::TextMesh> playText;
    engine::Ref<engine::TextMesh> newGameText;
    engine::Ref<engine::TextMesh> loadingText;
    engine::ObjectRef ButtonClickSound;
    engine::ObjectRef StartNewGameSound;
    engine::Ref<engine::Camera> myCamera;
    engine::ObjectRef gui_switcher1;
    engine::ObjectRef gui_switcher2;
    engine::ObjectRef gui_pushBackButton;
    engine::ObjectRef gui_pushGameButton;
    engine::Ref<engine::TextMesh> gameModeText;
    engine::Ref<engine::TextMesh> skinNameText;
    // "Winnable deals": certified deals in free play and on the map; the note says so.
    engine::ObjectRef winnableSwitch;
    engine::Ref<engine::TextMesh> winnableText;
    engine::Ref<engine::TextMesh> certifiedText;
    // "Clear faces": the face set of large shapes and numerals in the play scene.
    engine::ObjectRef clearFacesSwitch;
    engine::Ref<engine::TextMesh> clearFacesText;
    // Draws the blocks with the clear face set (true) or the first one: the previews show
    // the set the switch chooses. Set by the scene; headless runs draw nothing.
    std::function<void(bool clear)> useFaceSet;

    bool switcher1 = false; // skin: false "bambooWoods", true "summerNignt"
    bool switcher2 = false; // mode: false double-sided, true single-sided

    void start() override;
    void update() override;

    // Builds the preview of catalogue entry LevelNumber (file levelName, type "dual" or
    // "single") inside the container.
    void LevelToContainer(engine::GameObject& container, const std::string& levelName, int LevelNumber,
                          const std::string& LevelType);

    engine::Routine startDualGame();
    engine::Routine goToMainMenu();

    // Where a switch's knob stands when the switch is on.
    static constexpr float kKnobOnX = 0.432847f;
    static constexpr float kKnobY = -0.005324871f;
    static constexpr float kKnobZ = -0.1413922f;

private:
    engine::Routine reloadScene(bool newMode);
    void toggleSkin();
    void toggleMode();
    void toggleWinnable();
    void toggleClearFaces();
    void showCertified();
    void showLoading();
    bool currentModeHasLevels() const;
};
