#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace engine {
class Camera;
struct Template;
} // namespace engine

class levelBuild;

// Play without a mouse, on "Main Camera" beside the controller: the arrow keys move a focus
// ring among the blocks free on the face of the board the player sees, Enter or Space takes
// the focused block as a tap would, H asks for the hint, S shuffles and T turns the board
// (Z, Backspace and Escape stay the controller's). The ring, a child "focusRing" of its
// block, shows only once a key has asked for it, and follows the board when its block goes.
class KeyboardPlay : public engine::Component {
public:
    // Assigned by the scene.
    engine::Ref<levelBuild> controller;
    engine::Ref<engine::Camera> camera;
    const engine::Template* focusRing = nullptr; // resource "blocks/focus"

    void update() override;

    // The block the ring is on; nothing before the first key or when no block is free.
    engine::GameObject* focused() const { return block_.get(); }

    // From the screen point `from`, the nearest of `points` that lies in `direction` (a unit
    // step): those more along it than across it first, then those well ahead (less
    // than five times as far across as along); nothing when none is.
    static std::optional<std::size_t> nextInDirection(std::span<const engine::Vec2> points, engine::Vec2 from,
                                                      engine::Vec2 direction);
    // The nearest of `points` to `from`; nothing when there are none.
    static std::optional<std::size_t> nearest(std::span<const engine::Vec2> points, engine::Vec2 from);

private:
    // The blocks on the screen that a tap would take now, and their screen points.
    struct Candidates {
        std::vector<engine::GameObject*> blocks;
        std::vector<engine::Vec2> points;
    };
    Candidates candidates() const;
    void moveFocus(std::optional<engine::Vec2> direction);
    void putRingOn(engine::GameObject* block);
    // The ring leaves a block that is no longer free or is on its way out, for the free
    // block nearest to where it was.
    void keepRingOnAFreeBlock();

    engine::ObjectRef block_;
    engine::ObjectRef ring_;
    engine::Vec2 lastPoint_{0.0f};
    bool asked_ = false; // a key asked for the ring
};
