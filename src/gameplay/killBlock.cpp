#include "gameplay/killBlock.h"

#include "engine/Transform.h"

void killBlock::start() {
    const engine::Vec3 scale = transform().localScale();
    x = scale.x;
    y = scale.y;
    z = scale.z;
}

void killBlock::update() {
    engine::Transform& t = transform();
    if (t.localScale().x < 0.01f) return;
    x -= speed;
    y -= speed;
    z -= speed;
    // About the block's own axes, as a spin of the block itself.
    if (spin) t.setLocalRotation(t.localRotation() * engine::eulerToQuat({0.5f, 0.5f, 0.5f}));
    t.setLocalScale({x, y, z});
}
