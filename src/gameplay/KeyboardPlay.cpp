#include "gameplay/KeyboardPlay.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "gameplay/levelBuild.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

using engine::Key;
using engine::Vec2;

namespace {

// A block is as free as a tap finds it: still on the board and free from the face seen.
bool freeNow(const levels::currentLevel& level, const engine::GameObject* block) {
    if (!block || block->destroyed() || !block->activeInHierarchy()) return false;
    const std::optional<int> index = level.indexOf(*block);
    const std::optional<levels::BoardBlock> b = index ? level.session().block(*index) : std::nullopt;
    return b && level.checkRemovePossibility(b->x, b->y, b->z);
}

} // namespace

std::optional<std::size_t> KeyboardPlay::nextInDirection(std::span<const Vec2> points, Vec2 from, Vec2 direction) {
    // First among the points more along the way than across it, then among those well
    // ahead, so that every free block can be reached on a board whose layers stand off the
    // grid, but a block of the same column, a few pixels off by perspective, is not "right".
    for (const float widest : {1.0f, 5.0f}) {
        std::optional<std::size_t> best;
        float bestScore = std::numeric_limits<float>::max();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Vec2 step = points[i] - from;
            const float along = glm::dot(step, direction);
            const float across = std::fabs(direction.x * step.y - direction.y * step.x);
            // Within a pixel is the point itself.
            if (along < 1.0f || across > along * widest) continue;
            const float score = along + across * 2.0f;
            if (score < bestScore) {
                bestScore = score;
                best = i;
            }
        }
        if (best) return best;
    }
    return std::nullopt;
}

std::optional<std::size_t> KeyboardPlay::nearest(std::span<const Vec2> points, Vec2 from) {
    std::optional<std::size_t> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < points.size(); ++i) {
        const float d = glm::distance(points[i], from);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

KeyboardPlay::Candidates KeyboardPlay::candidates() const {
    Candidates c;
    const levelBuild* play = controller.get();
    const engine::Camera* view = camera.get();
    if (!play || !view || !play->LoadedLevel) return c;
    const Vec2 screen(view->screenSize());
    for (const engine::ObjectRef& ref : play->LoadedLevel->blocksOnLevel) {
        engine::GameObject* block = ref.get();
        if (!freeNow(*play->LoadedLevel, block)) continue;
        const engine::Vec3 p = view->worldToScreenPoint(block->transform().position());
        // A zoomed board may hold free blocks beyond the screen's edges: the ring stays in view.
        if (p.x < 0.0f || p.y < 0.0f || p.x > screen.x || p.y > screen.y) continue;
        c.blocks.push_back(block);
        c.points.emplace_back(p.x, p.y);
    }
    return c;
}

void KeyboardPlay::putRingOn(engine::GameObject* block) {
    if (block == block_.get() && ring_) return;
    if (engine::GameObject* old = ring_.get()) scene().destroy(*old);
    ring_ = {};
    block_ = block;
    const levelBuild* play = controller.get();
    if (!block || !focusRing || !play) return;
    engine::Transform& at = block->transform();
    engine::GameObject& ring = scene().instantiate(*focusRing, at.position(), at.rotation());
    ring.transform().setLocalScale(ring.transform().localScale() * play->localSize);
    ring.transform().setParent(&at, true);
    ring.setName("focusRing");
    ring_ = &ring;
}

void KeyboardPlay::moveFocus(std::optional<Vec2> direction) {
    const Candidates c = candidates();
    const auto at = std::find(c.blocks.begin(), c.blocks.end(), block_.get());
    std::optional<std::size_t> next;
    if (at == c.blocks.end()) {
        // The first key, or the ring's block went: the free block nearest to where it was
        // (the middle of the screen at first).
        next = nearest(c.points, lastPoint_);
    } else if (direction) {
        const auto from = static_cast<std::size_t>(at - c.blocks.begin());
        next = nextInDirection(c.points, c.points[from], *direction);
        if (!next) next = from;
    } else {
        next = static_cast<std::size_t>(at - c.blocks.begin());
    }
    putRingOn(next ? c.blocks[*next] : nullptr);
    if (next) lastPoint_ = c.points[*next];
}

void KeyboardPlay::keepRingOnAFreeBlock() {
    levelBuild* play = controller.get();
    if (!play || !play->LoadedLevel) return;
    engine::GameObject* block = block_.get();
    if (block && freeNow(*play->LoadedLevel, block)) return;
    // A block on its way out keeps no ring: it would fly off with it.
    if (engine::GameObject* ring = ring_.get()) scene().destroy(*ring);
    ring_ = {};
    block_ = {};
    if (!play->pyramidRotating && !play->shuffling) moveFocus(std::nullopt);
}

void KeyboardPlay::update() {
    levelBuild* play = controller.get();
    if (!play || !play->LoadedLevel) return;
    if (!asked_) {
        if (const engine::Camera* view = camera.get()) lastPoint_ = Vec2(view->screenSize()) * 0.5f;
    } else {
        keepRingOnAFreeBlock();
    }
    if (!play->boardTakesInput()) return;
    const engine::Input& in = input();

    struct Arrow {
        Key key;
        Vec2 direction;
    };
    for (const Arrow arrow : {Arrow{Key::LeftArrow, {-1.0f, 0.0f}}, Arrow{Key::RightArrow, {1.0f, 0.0f}},
                              Arrow{Key::UpArrow, {0.0f, 1.0f}}, Arrow{Key::DownArrow, {0.0f, -1.0f}}})
        if (in.keyDown(arrow.key) && !play->pyramidRotating) {
            // The first key only shows the ring where the player will start.
            moveFocus(asked_ ? std::optional(arrow.direction) : std::nullopt);
            asked_ = true;
        }
    if (in.keyDown(Key::Enter) || in.keyDown(Key::Space)) {
        if (engine::GameObject* block = asked_ ? block_.get() : nullptr) {
            play->undrawHint();
            play->takeBlock(*block);
        } else if (!play->pyramidRotating) {
            moveFocus(std::nullopt);
            asked_ = true;
        }
    }
    if (in.keyDown(Key::H)) play->pressHint();
    if (in.keyDown(Key::S)) play->pressShuffle();
    if (in.keyDown(Key::T)) play->turnBoard();
}
