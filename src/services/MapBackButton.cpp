/*
 * Plays the press clip when the object has an Animation, then loads the menu by name from a
 * routine after the wait.
 */
#include "services/MapBackButton.h"

#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"

void MapBackButton::GoToMainMenu() {
    if (auto* clips = gameObject().getComponent<engine::Animation>()) clips->play("PushButton");
    startRoutine(waitAndLeave());
}

engine::Routine MapBackButton::waitAndLeave() {
    co_await engine::wait(0.3);
    scenes().load("mainmenu");
}
