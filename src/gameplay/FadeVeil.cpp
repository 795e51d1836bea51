/*
 * Counts the remaining time down each frame and derives the alpha from it, so show() restarts a
 * fade by refilling it.
 */
#include "gameplay/FadeVeil.h"

#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/Time.h"

#include <algorithm>

void FadeVeil::show() {
    left_ = duration;
    setAlpha(startAlpha);
    gameObject().setActive(true);
}

void FadeVeil::update() {
    left_ -= time().deltaTime();
    // A zero duration ends here, before the division by it.
    if (left_ <= 0.0f) {
        gameObject().setActive(false);
        return;
    }
    setAlpha(startAlpha * std::clamp(left_ / duration, 0.0f, 1.0f));
}

void FadeVeil::setAlpha(float alpha) {
    if (auto* renderer = gameObject().getComponent<engine::MeshRenderer>()) renderer->material.color.a = alpha;
}
