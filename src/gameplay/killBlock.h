#pragma once

#include "engine/Component.h"

// The fly-away of a matched block: it shrinks by `speed` a frame on every axis and (with
// `spin`) turns a little about its own axes until it is nearly gone. The play scene destroys the block
// 0.5 s after the match whatever this has reached.
class killBlock : public engine::Component {
public:
    float speed = 0.15f;
    // Off when the player asked for less motion: the block only shrinks.
    bool spin = true;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    void start() override;
    void update() override;
};
