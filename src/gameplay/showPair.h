#pragma once

#include "engine/Component.h"

// The hint's spin of a block: half a turn about the block's own z axis, 5 degrees a frame
// for 36 frames; then the behaviour removes itself.
class showPair : public engine::Component {
public:
    int iteration = 0;

    void update() override;
};
