/*
 * Starts the animation once, then asks the touch reader each frame and switches its own object off
 * at an accepted gesture; without a reader it stays shown.
 */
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
    const std::string gesture = touch->touchDetected();
    if (gesture == "tap" || gesture == "left" || gesture == "right") gameObject().setActive(false);
}
