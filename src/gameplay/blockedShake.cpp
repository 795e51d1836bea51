/*
 * Swings the block around the place stored in start, working out each frame's position from that
 * place so that no drift builds up.
 */
#include "gameplay/blockedShake.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"

#include <cmath>

void blockedShake::start() { placed_ = transform().localPosition(); }

void blockedShake::update() {
    elapsed_ += time().deltaTime();
    engine::Transform& t = transform();
    if (elapsed_ >= duration) {
        t.setLocalPosition(placed_);
        gameObject().removeComponent(*this);
        return;
    }
    constexpr float kTurn = 6.2831853f;
    const float left = 1.0f - elapsed_ / duration;
    // With the defaults, a twelfth of the way in the sine is 1 and the offset 0.06 * 11/12 =
    // 0.055.
    const float offset = amplitude * left * std::sin(kTurn * shakes * elapsed_ / duration);
    // Along the block's columns (its local x), in the board's space.
    t.setLocalPosition(placed_ + t.localRotation() * engine::Vec3(offset, 0.0f, 0.0f));
}
