#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

// The answer to a tap on a blocked tile: a short sideways shake along the block's rows,
// dying away, after which the block stands where it stood and the behaviour leaves.
class blockedShake : public engine::Component {
public:
    float duration = 0.28f;  // seconds
    float amplitude = 0.06f; // scene units at the block's own scale
    float shakes = 3.0f;     // full swings in the duration

    void start() override;
    void update() override;

private:
    engine::Vec3 placed_{0.0f};
    float elapsed_ = 0.0f;
};
