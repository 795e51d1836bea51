#include "gameplay/GestureShow.h"

#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "gameplay/touchControl.h"

void GestureShow::start() {
    if (auto* animator = gameObject().getComponent<engine::Animator>()) animator->play("GesturesShow");
}

void GestureShow::update() {
    engine::GameObject* camera = scene().find("Main Camera");
    touchControl* touch = camera ? camera->getComponent<touchControl>() : nullptr;
    if (!touch) return;
    const Gesture gesture = touch->touchDetected();
    if (gesture == Gesture::Tap || gesture == Gesture::Left || gesture == Gesture::Right) gameObject().setActive(false);
}
