#include "gameplay/GestureShow.h"

#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "gameplay/touchControl.h"

void GestureShow::start() {
    if (auto* animator = gameObject().getComponent<engine::Animator>()) animator->play("GesturesShow");
}

void GestureShow::update() {
    touchControl* touch = TouchControl.get();
    if (!touch) return;
    const Gesture gesture = touch->touchDetected();
    if (gesture == Gesture::Tap || gesture == Gesture::Left || gesture == Gesture::Right) gameObject().setActive(false);
}
