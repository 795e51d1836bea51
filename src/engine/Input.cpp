#include "engine/Input.h"

#include <algorithm>

namespace engine {

namespace {

constexpr std::array<const char*, static_cast<std::size_t>(Key::Count)> kKeyNames{"Escape", "LeftArrow", "RightArrow",
                                                                                  "UpArrow", "DownArrow"};

} // namespace

std::optional<Key> keyFromName(std::string_view name) {
    for (std::size_t i = 0; i < kKeyNames.size(); ++i)
        if (name == kKeyNames[i]) return static_cast<Key>(i);
    return std::nullopt;
}

const char* keyName(Key key) { return kKeyNames[static_cast<std::size_t>(key)]; }

Touch* Input::find(int fingerId) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == fingerId; });
    return it == touches_.end() ? nullptr : &*it;
}

void Input::snapshot() {
    // Touches that ended last frame are gone; the others are stationary until moved.
    std::erase_if(touches_,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0.0f);
    }
    keyDown_.fill(false);
    pointerDown_ = false;
    wheel_ = 0.0f;

    // Fold the queued events. A finger whose state already changed this frame keeps its
    // next down/up event for the following frame.
    std::vector<int> changed;
    auto wasChanged = [&](int id) { return std::find(changed.begin(), changed.end(), id) != changed.end(); };
    std::deque<InputEvent> deferred;
    bool deferring = false;
    while (!pending_.empty()) {
        InputEvent e = pending_.front();
        pending_.pop_front();
        if (deferring) {
            deferred.push_back(e);
            continue;
        }
        switch (e.type) {
        case InputEvent::Type::FingerDown:
            if (wasChanged(e.fingerId) || find(e.fingerId)) {
                deferred.push_back(e);
                deferring = true;
                break;
            }
            touches_.push_back({e.fingerId, e.position, Vec2(0.0f), TouchPhase::Began});
            changed.push_back(e.fingerId);
            break;
        case InputEvent::Type::FingerMove:
            if (Touch* t = find(e.fingerId)) {
                if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) {
                    deferred.push_back(e);
                    deferring = true;
                    break;
                }
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
            }
            break;
        case InputEvent::Type::FingerUp:
        case InputEvent::Type::FingerCancel:
            if (Touch* t = find(e.fingerId)) {
                if (t->phase == TouchPhase::Began) {
                    // Let the press be seen for one frame before the lift.
                    deferred.push_back(e);
                    deferring = true;
                    break;
                }
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                t->phase = e.type == InputEvent::Type::FingerUp ? TouchPhase::Ended : TouchPhase::Canceled;
                changed.push_back(e.fingerId);
            }
            break;
        case InputEvent::Type::KeyDown:
            if (!keyHeld_[index(e.key)]) keyDown_[index(e.key)] = true;
            keyHeld_[index(e.key)] = true;
            break;
        case InputEvent::Type::KeyUp:
            if (keyDown_[index(e.key)]) {
                // A key pressed and released within one frame is still seen as pressed.
                deferred.push_back(e);
                deferring = true;
                break;
            }
            keyHeld_[index(e.key)] = false;
            break;
        case InputEvent::Type::Wheel:
            wheel_ += e.wheel;
            break;
        }
    }
    pending_ = std::move(deferred);
    updatePointer();
}

void Input::updatePointer() {
    pointerDown_ = false;
    if (!touches_.empty()) {
        const Touch& primary = touches_.front();
        pointerPosition_ = primary.position;
        pointerDown_ = primary.phase == TouchPhase::Began;
    }
}

// Dropping the touch makes its finger's later moves and lift find nothing to act on.
void Input::withholdPointer() {
    if (touches_.empty()) return;
    touches_.erase(touches_.begin());
    updatePointer();
}

void Input::withholdAll() {
    touches_.clear();
    keyDown_.fill(false);
    keyHeld_.fill(false);
    pointerDown_ = false;
    wheel_ = 0.0f;
}

void Input::reset() {
    pending_.clear();
    touches_.clear();
    keyDown_.fill(false);
    keyHeld_.fill(false);
    pointerDown_ = false;
    wheel_ = 0.0f;
}

} // namespace engine
