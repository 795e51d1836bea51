#pragma once

#include "board/DifficultyTable.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <string>

namespace engine {
class Camera;
}
class startNewGame;
class touchControl;

// The level carousel of the new-game screen: three previews (previous, centred, next)
// that slide one place at a time on the arrows, the arrow keys or a sideways swipe over
// "TouchZone", wrap around the ends of the list and spin in double-sided mode. The
// centred level is the selection of the current mode in CurrentState.
class LevelSelect : public engine::Component {
public:
    // Scene objects and places, every one set by the scene.
    engine::Ref<touchControl> TouchControl;
    // The new-game screen, which builds the previews.
    engine::Ref<startNewGame> newGameScreen;
    engine::ObjectRef content;
    engine::ObjectRef CurrentLevelNumberMesh;
    engine::ObjectRef CurrentLevelName;
    // Under the number: the centred layout's name, the first line of its file.
    engine::ObjectRef CurrentLevelTitle;
    // The centred level's best time in the current mode, "—" before its first win.
    engine::ObjectRef bestTimeText;
    // The centred level's difficulty, one to five marks; empty for a layout the table
    // does not list.
    engine::ObjectRef CurrentLevelDifficulty;
    engine::Vec3 LeftPlusContainerPosition{-10.0f, 0.0f, 0.0f};
    engine::Vec3 LeftContainerPosition{-5.0f, 0.0f, 0.0f};
    engine::Vec3 CentralContainerPosition{0.0f};
    engine::Vec3 RightContainerPosition{5.0f, 0.0f, 0.0f};
    engine::Vec3 RightPlusContainerPosition{10.0f, 0.0f, 0.0f};
    float SwipeSpeed = 5.0f; // world units per second
    engine::Ref<engine::Camera> myCamera;
    engine::ObjectRef gui_arrow_left;
    engine::ObjectRef gui_arrow_right;
    engine::ObjectRef gui_checkbox;

    bool SwipeLevelToLeftAction = false;
    bool SwipeLevelToRightAction = false;
    bool LockControl = false;
    engine::ObjectRef LeftContainer;
    engine::ObjectRef CentralContainer;
    engine::ObjectRef RightContainer;
    int LevelCount = 0;
    int CentralContainerNumber = 0;

    void start() override;
    void update() override;

private:
    // Which way the previews slide: left brings the next level to the centre, right the
    // previous one.
    enum class Slide { Left, Right };

    void SwipeLevelToLeft() { slide(Slide::Left); }
    void SwipeLevelToRight() { slide(Slide::Right); }
    // One frame of a slide, and its end in the frame the centre preview arrives.
    void slide(Slide direction);
    void FillContainer(const std::string& side, int levelNumber);
    void ShowCurrentLevel();

    void startSlide(Slide direction);
    bool canSlide() const;
    // The level index i, wrapped around the ends of the list.
    int wrapped(int i) const;
    engine::GameObject& newContainer(const char* name, engine::Vec3 position);
    void moveTowards(const engine::ObjectRef& container, engine::Vec3 target, float step);

    bool singleSided_ = false; // the mode this carousel was built in
    levels::DifficultyTable difficulty_;
};
