#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

// The fly-away of a matched block played backwards, for a block an undo puts back: it
// starts as small and turned as the fly-away leaves it and grows by `speed` a frame on
// every axis (a share of its placed scale), turning back, until it stands as placed; then
// the behaviour leaves.
class returnBlock : public engine::Component {
public:
    float speed = 0.15f;
    int frames = 6; // the fly-away's frames before the block is nearly gone

    // Takes the block from where it stands to the start of the way back; at once, so that
    // it is never drawn at full size first. Called by start() unless called before.
    void begin();
    void start() override;
    void update() override;

private:
    engine::Vec3 placedScale_{1.0f};
    engine::Quat placedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    int left_ = 0;
    bool begun_ = false;
};
