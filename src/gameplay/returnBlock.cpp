#include "gameplay/returnBlock.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace {

// The fly-away's turn of one frame, about the block's own axes.
engine::Quat turnOfAFrame() { return engine::eulerToQuat({0.5f, 0.5f, 0.5f}); }

} // namespace

void returnBlock::start() {
    if (!begun_) begin();
}

void returnBlock::begin() {
    begun_ = true;
    engine::Transform& t = transform();
    placedScale_ = t.localScale();
    placedRotation_ = t.localRotation();
    left_ = frames;
    engine::Quat turned = placedRotation_;
    for (int i = 0; i < frames; ++i) turned = turned * turnOfAFrame();
    t.setLocalScale(placedScale_ * (1.0f - speed * static_cast<float>(frames)));
    t.setLocalRotation(turned);
}

void returnBlock::update() {
    engine::Transform& t = transform();
    if (--left_ <= 0) {
        // Exactly as placed, whatever the steps added up to.
        t.setLocalScale(placedScale_);
        t.setLocalRotation(placedRotation_);
        gameObject().removeComponent(*this);
        return;
    }
    t.setLocalScale(t.localScale() + placedScale_ * speed);
    t.setLocalRotation(t.localRotation() * glm::inverse(turnOfAFrame()));
}
