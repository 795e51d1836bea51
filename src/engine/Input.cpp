/*
 * Turns queued raw events into one steady picture of touches, keys and wheel per frame. Each
 * snapshot first ages the last frame's state, then folds events in order until one must wait, and
 * lastly derives the primary pointer from the first touch. Events that wait stay in pending_ for
 * the next snapshot, so a quick press and release show up in separate frames.
 */
#include "engine/Input.h"

#include <algorithm>

namespace engine {

namespace {

// Indexed by the value of Key, so the order here must match the enum.
constexpr std::array<const char*, static_cast<std::size_t>(Key::Count)> kKeyNames{
    "Escape", "LeftArrow", "RightArrow", "UpArrow", "DownArrow", "Backspace", "Control",
    "Z",      "Enter",     "Space",      "H",       "S",         "T"};

} // namespace

std::optional<Key> keyFromName(std::string_view name) {
    for (std::size_t i = 0; i < kKeyNames.size(); ++i)
        if (name == kKeyNames[i]) return static_cast<Key>(i);
    return std::nullopt;
}

// The key must be below Key::Count, as the lookup has no range check.
const char* keyName(Key key) { return kKeyNames[static_cast<std::size_t>(key)]; }

Touch* Input::find(int fingerId) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == fingerId; });
    return it == touches_.end() ? nullptr : &*it;
}

void Input::snapshot() {
    beginFrame();
    std::vector<int> changed;
    std::deque<InputEvent> deferred;
    while (!pending_.empty()) {
        const InputEvent e = pending_.front();
        pending_.pop_front();
        // Once one event waits, fold is not even tried on later ones. A down and up queued
        // together give Began now, Ended in the next frame, and no touch in the one after.
        if (deferred.empty() && fold(e, changed)) continue;
        deferred.push_back(e);
    }
    pending_ = std::move(deferred);
    updatePointer();
}

void Input::updatePointer() {
    pointerDown_ = false;
    if (!touches_.empty()) {
        const Touch& primary = touches_.front();
        // With no touch left this is skipped, so pointerPosition_ keeps the last known place.
        pointerPosition_ = primary.position;
        pointerDown_ = primary.phase == TouchPhase::Began;
    }
}

void Input::beginFrame() {
    // Ended touches are dropped here and not at the lift, which leaves them readable for one whole
    // frame.
    std::erase_if(touches_,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0.0f);
    }
    keyDown_.fill(false);
    pointerDown_ = false;
    wheel_ = 0.0f;
}

bool Input::fold(const InputEvent& e, std::vector<int>& changed) {
    switch (e.type) {
    case InputEvent::Type::FingerDown:
        return onFingerDown(e, changed);
    case InputEvent::Type::FingerMove:
        return onFingerMove(e);
    case InputEvent::Type::FingerUp:
    case InputEvent::Type::FingerCancel:
        return onFingerLift(e, changed);
    case InputEvent::Type::KeyDown:
        return onKeyDown(e);
    case InputEvent::Type::KeyUp:
        return onKeyUp(e);
    case InputEvent::Type::Wheel:
        wheel_ += e.wheel;
        wheelPosition_ = e.position;
        return true;
    }
    return true;
}

bool Input::onFingerDown(const InputEvent& e, std::vector<int>& changed) {
    // A finger whose state already changed this frame keeps its next down for the next one.
    if (std::find(changed.begin(), changed.end(), e.fingerId) != changed.end() || find(e.fingerId)) return false;
    touches_.push_back({e.fingerId, e.position, Vec2(0.0f), TouchPhase::Began});
    changed.push_back(e.fingerId);
    return true;
}

bool Input::onFingerMove(const InputEvent& e) {
    Touch* t = find(e.fingerId);
    if (!t) return true; // a move of no finger we know: nothing to do
    // A lifted finger moves again only after its lift has been seen.
    if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return false;
    // Moves within a frame add up: x going 10, 14, 11 gives a delta of 4 - 3 = 1.
    t->deltaPosition += e.position - t->position;
    t->position = e.position;
    // A touch that began this frame stays Began even when it moves, so its press is not hidden.
    if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
    return true;
}

bool Input::onFingerLift(const InputEvent& e, std::vector<int>& changed) {
    Touch* t = find(e.fingerId);
    if (!t) return true;
    // Let the press be seen for one frame before the lift.
    if (t->phase == TouchPhase::Began) return false;
    t->deltaPosition += e.position - t->position;
    t->position = e.position;
    t->phase = e.type == InputEvent::Type::FingerUp ? TouchPhase::Ended : TouchPhase::Canceled;
    changed.push_back(e.fingerId);
    return true;
}

bool Input::onKeyDown(const InputEvent& e) {
    // A repeated down of a held key is no new press.
    if (!keyHeld_[index(e.key)]) keyDown_[index(e.key)] = true;
    keyHeld_[index(e.key)] = true;
    return true;
}

bool Input::onKeyUp(const InputEvent& e) {
    // A key pressed and released within one frame is still seen as pressed.
    if (keyDown_[index(e.key)]) return false;
    keyHeld_[index(e.key)] = false;
    return true;
}

// Dropping the touch makes its finger's later moves and lift find nothing to act on.
void Input::withholdPointer() {
    if (touches_.empty()) return;
    // The next finger, if there is one, becomes the primary pointer, and counts as down if it
    // began this frame.
    touches_.erase(touches_.begin());
    updatePointer();
}

// Events still in pending_ survive this, unlike in reset. A key held throughout reads as released
// until another KeyDown arrives for it.
void Input::withholdAll() {
    touches_.clear();
    keyDown_.fill(false);
    keyHeld_.fill(false);
    pointerDown_ = false;
    wheel_ = 0.0f;
}

bool Input::active() const {
    if (wheel_ != 0.0f) return true;
    for (std::size_t k = 0; k < keyDown_.size(); ++k)
        if (keyDown_[k] || keyHeld_[k]) return true;
    // A resting finger does not count as activity, whereas a held key does.
    return std::any_of(touches_.begin(), touches_.end(),
                       [](const Touch& t) { return t.phase != TouchPhase::Stationary; });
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
