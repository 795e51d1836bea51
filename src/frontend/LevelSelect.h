#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

#include <string>

namespace engine {
class Camera;
}
class touchControl;

// The level carousel of the new-game screen: three previews (previous, centred, next)
// that slide one place at a time on the arrows, the arrow keys or a sideways swipe over
// "TouchZone", wrap around the ends of the list and spin in double-sided mode. The
// centred level is the selection of the current mode in CurrentState.
class LevelSelect : public engine::Component {
public:
    touchControl* TouchControl = nullptr;
    engine::GameObject* content = nullptr;
    // Scene objects and places, set by the scene.
    engine::GameObject* CurrentLevelNumberMesh = nullptr;
    engine::GameObject* CurrentLevelName = nullptr;
    engine::Vec3 LeftPlusContainerPosition{-10.0f, 0.0f, 0.0f};
    engine::Vec3 LeftContainerPosition{-5.0f, 0.0f, 0.0f};
    engine::Vec3 CentralContainerPosition{0.0f};
    engine::Vec3 RightContainerPosition{5.0f, 0.0f, 0.0f};
    engine::Vec3 RightPlusContainerPosition{10.0f, 0.0f, 0.0f};
    float SwipeSpeed = 5.0f; // world units per second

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
    void SwipeLevelToLeft();
    void SwipeLevelToRight();
    void FillContainer(const std::string& side, int levelNumber);
    void ShowCurrentLevel();

    void startLeftSlide();
    void startRightSlide();
    bool canSlide() const;
    engine::GameObject& newContainer(const char* name, engine::Vec3 position);
    void moveTowards(const engine::ObjectRef& container, engine::Vec3 target, float step);

    engine::Camera* myCamera = nullptr;
    engine::GameObject* gui_arrow_left = nullptr;
    engine::GameObject* gui_arrow_right = nullptr;
    engine::GameObject* gui_checkbox = nullptr;
    bool singleSided_ = false; // the mode this carousel was built in
};
