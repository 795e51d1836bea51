#include "frontend/LevelSelect.h"

#include "board/MahjongLevels.h"
#include "engine/Animation.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Rendering.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "frontend/MenuSupport.h"
#include "frontend/startNewGame.h"
#include "gameplay/touchControl.h"
#include "services/CurrentState.h"
#include "services/SettingsEditor.h"

#include <glm/gtx/norm.hpp>
#include <memory>

using GameSettings::CurrentState;

namespace {

// A container counts as arrived under this squared distance (a distance of 0.00001).
constexpr float kArrivedSquared = 9.9999994e-11f;

template <class Entry>
const Entry* entryAt(const std::vector<Entry>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return &list[static_cast<std::size_t>(index)];
}

void setText(engine::GameObject* object, const std::string& text) {
    if (!object) return;
    if (auto* label = object->getComponent<engine::TextMesh>()) label->text = text;
}

} // namespace

void LevelSelect::start() {
    engine::GameObject* mainCamera = scene().find("Main Camera");
    TouchControl = mainCamera ? mainCamera->getComponent<touchControl>() : nullptr;
    content = scene().find("content");
    myCamera = scene().mainCamera();
    gui_arrow_left = scene().find("gui_arrow_left");
    gui_arrow_right = scene().find("gui_arrow_right");
    gui_checkbox = scene().find("gui_checkbox");

    LeftContainer = &newContainer("LeftContainer", LeftContainerPosition);
    CentralContainer = &newContainer("CentralContainer", CentralContainerPosition);
    RightContainer = &newContainer("RightContainer", RightContainerPosition);
    for (const engine::ObjectRef& container : {LeftContainer, CentralContainer, RightContainer})
        if (content) container->transform().setParent(&content->transform(), true);

    CurrentState::levels = std::make_shared<levels::MahjongLevels>();
    CurrentState::levels->initializeLevels(resources(), log());
    frontend::settingsStore().LoadSettingsFromDisk();

    singleSided_ = CurrentState::gui_switcher2;
    const auto& catalogue = *CurrentState::levels;
    LevelCount = static_cast<int>(singleSided_ ? catalogue.SingleLevels.size() : catalogue.DualLevels.size());
    int stored = singleSided_ ? CurrentState::SelectedSingleLevelNumber : CurrentState::SelectedDualLevelNumber;
    if (stored < 0 || stored >= LevelCount) {
        // Saved with a longer list than the one there is now: start from the first level.
        if (LevelCount > 0)
            log().info("LevelSelect: stored level " + std::to_string(stored) + " is not in the list of " +
                       std::to_string(LevelCount) + "; showing level 1");
        stored = 0;
    }

    const int N = LevelCount;
    if (N == 0) {
        log().error(std::string("LevelSelect: no ") + (singleSided_ ? "single" : "double") + "-sided levels to show");
    } else if (N == 1) {
        // One level: it stands alone in the centre, with nothing to slide to.
        FillContainer("center", 0);
    } else if (stored != 0) {
        CentralContainerNumber = stored;
        FillContainer("left", stored - 1);
        FillContainer("center", stored);
        FillContainer("right", stored == N - 1 ? 0 : stored + 1);
    } else {
        FillContainer("left", N - 1);
        FillContainer("center", 0);
        FillContainer("right", 1);
    }
    ShowCurrentLevel();
}

void LevelSelect::update() {
    if (engine::GameObject* hit = frontend::tappedObject(*this, myCamera)) {
        if (hit->name() == "gui_arrow_left" && canSlide()) startRightSlide();
        if (hit->name() == "gui_arrow_right" && canSlide()) startLeftSlide();
    }
    if (input().key(engine::Key::RightArrow) && canSlide()) startLeftSlide();
    if (input().key(engine::Key::LeftArrow) && canSlide()) startRightSlide();

    if (SwipeLevelToRightAction) SwipeLevelToRight();
    if (SwipeLevelToLeftAction) SwipeLevelToLeft();

    if (!LockControl && !singleSided_ && CentralContainer) {
        engine::Transform& spun = CentralContainer->transform();
        spun.setLocalRotation(spun.localRotation() * glm::angleAxis(glm::radians(1.0f), engine::Vec3(0, 1, 0)));
    }

    if (!TouchControl) return;
    auto inZone = [this] { return TouchControl->touchZoneName == "TouchZone"; };
    if (TouchControl->touchDetected() == "left" && canSlide() && inZone()) startLeftSlide();
    if (TouchControl->touchDetected() == "right" && canSlide() && inZone()) startRightSlide();
}

bool LevelSelect::canSlide() const { return !LockControl && LevelCount >= 2; }

void LevelSelect::startLeftSlide() {
    frontend::playClip(gui_arrow_left, "swipe");
    LockControl = true;
    SwipeLevelToLeftAction = true;
}

void LevelSelect::startRightSlide() {
    frontend::playClip(gui_arrow_right, "swipe");
    SwipeLevelToRightAction = true;
    LockControl = true;
}

void LevelSelect::moveTowards(const engine::ObjectRef& container, engine::Vec3 target, float step) {
    if (!container) return;
    engine::Transform& t = container->transform();
    const engine::Vec3 from = t.position();
    const engine::Vec3 way = target - from;
    const float distance = glm::length(way);
    t.setPosition(distance <= step || distance == 0.0f ? target : from + way / distance * step);
}

void LevelSelect::SwipeLevelToLeft() {
    const float step = SwipeSpeed * time().deltaTime();
    moveTowards(LeftContainer, LeftPlusContainerPosition, step);
    moveTowards(CentralContainer, LeftContainerPosition, step);
    moveTowards(RightContainer, CentralContainerPosition, step);
    if (!CentralContainer ||
        glm::distance2(CentralContainer->transform().position(), LeftContainerPosition) >= kArrivedSquared)
        return;

    SwipeLevelToLeftAction = false;
    engine::ObjectRef leaving = LeftContainer;
    leaving->setName("LeftPlusContainer");
    CentralContainer->setName("LeftContainer");
    RightContainer->setName("CentralContainer");
    scene().destroy(*leaving.get());
    LeftContainer = CentralContainer;
    CentralContainer = RightContainer;

    const int N = LevelCount;
    CentralContainerNumber = CentralContainerNumber + 1 > N - 1 ? 0 : CentralContainerNumber + 1;
    engine::GameObject& right = newContainer("RightContainer", RightContainerPosition);
    RightContainer = &right;
    FillContainer("right", CentralContainerNumber == N - 1 ? 0 : CentralContainerNumber + 1);
    if (content) right.transform().setParent(&content->transform(), true);
    ShowCurrentLevel();
    LockControl = false;
}

void LevelSelect::SwipeLevelToRight() {
    const float step = SwipeSpeed * time().deltaTime();
    moveTowards(LeftContainer, CentralContainerPosition, step);
    moveTowards(CentralContainer, RightContainerPosition, step);
    moveTowards(RightContainer, RightPlusContainerPosition, step);
    if (!CentralContainer ||
        glm::distance2(CentralContainer->transform().position(), RightContainerPosition) >= kArrivedSquared)
        return;

    SwipeLevelToRightAction = false;
    engine::ObjectRef leaving = RightContainer;
    LeftContainer->setName("CentralContainer");
    CentralContainer->setName("RightContainer");
    leaving->setName("RightPlusContainer");
    scene().destroy(*leaving.get());
    RightContainer = CentralContainer;
    CentralContainer = LeftContainer;

    const int N = LevelCount;
    CentralContainerNumber = CentralContainerNumber - 1 < 0 ? N - 1 : CentralContainerNumber - 1;
    engine::GameObject& left = newContainer("LeftContainer", LeftContainerPosition);
    LeftContainer = &left;
    FillContainer("left", CentralContainerNumber == 0 ? N - 1 : CentralContainerNumber - 1);
    if (content) left.transform().setParent(&content->transform(), true);
    ShowCurrentLevel();
    LockControl = false;
}

void LevelSelect::FillContainer(const std::string& side, int levelNumber) {
    engine::GameObject* container = side == "left"     ? LeftContainer.get()
                                    : side == "center" ? CentralContainer.get()
                                    : side == "right"  ? RightContainer.get()
                                                       : nullptr;
    if (!container || !CurrentState::levels) return;
    engine::GameObject* mainCamera = scene().find("Main Camera");
    startNewGame* screen = mainCamera ? mainCamera->getComponent<startNewGame>() : nullptr;
    if (!screen) {
        log().error("LevelSelect: no startNewGame on \"Main Camera\" to build previews");
        return;
    }
    const auto& catalogue = *CurrentState::levels;
    const std::string* fileName = nullptr;
    if (singleSided_) {
        if (const auto* entry = entryAt(catalogue.SingleLevels, levelNumber)) fileName = &entry->fileName;
    } else if (const auto* entry = entryAt(catalogue.DualLevels, levelNumber)) {
        fileName = &entry->fileName;
    }
    if (!fileName) return;
    screen->LevelToContainer(*container, *fileName, levelNumber, singleSided_ ? "single" : "dual");
}

void LevelSelect::ShowCurrentLevel() {
    const int n = CentralContainerNumber;
    if (LevelCount == 0) {
        setText(CurrentLevelNumberMesh, "0 / 0");
        setText(CurrentLevelName, "");
        if (gui_checkbox) gui_checkbox->setActive(false);
        return;
    }
    setText(CurrentLevelNumberMesh, std::to_string(n + 1) + " / " + std::to_string(LevelCount));
    setText(CurrentLevelName, std::to_string(n + 1));
    const auto& catalogue = *CurrentState::levels;
    bool solved = false;
    if (singleSided_) {
        const auto& entry = catalogue.SingleLevels[static_cast<std::size_t>(n)];
        CurrentState::SelectedSingleLevelFile = entry.fileName;
        CurrentState::SelectedSingleLevelNumber = n;
        solved = entry.solved;
    } else {
        const auto& entry = catalogue.DualLevels[static_cast<std::size_t>(n)];
        CurrentState::SelectedDualLevelFile = entry.fileName;
        CurrentState::SelectedDualLevelNumber = n;
        solved = entry.solved;
    }
    if (!gui_checkbox) return;
    gui_checkbox->setActive(solved);
    if (solved) frontend::playClip(gui_checkbox, "Check");
}

engine::GameObject& LevelSelect::newContainer(const char* name, engine::Vec3 position) {
    engine::GameObject& container = scene().createObject(name);
    container.transform().setPosition(position);
    return container;
}
