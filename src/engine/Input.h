#pragma once

#include "engine/Math.h"

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0.0f};      // pixels, origin bottom left, y up
    Vec2 deltaPosition{0.0f}; // movement since the last frame
    TouchPhase phase = TouchPhase::Began;
};

// Control stands for either Ctrl key, Enter for either Return key.
enum class Key {
    Escape,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    Backspace,
    Control,
    Z,
    Enter,
    Space,
    H,
    S,
    T,
    Count
};

std::optional<Key> keyFromName(std::string_view name);
const char* keyName(Key key);

// Raw events as a backend or the script driver delivers them, in order.
struct InputEvent {
    enum class Type { FingerDown, FingerMove, FingerUp, FingerCancel, KeyDown, KeyUp, Wheel };
    Type type = Type::FingerDown;
    int fingerId = 0;
    Vec2 position{0.0f};
    Key key = Key::Escape;
    float wheel = 0.0f;
};

// The per-frame input snapshot that components read. Events queued between frames are
// folded into touches with phases; a finger that goes down and up between two frames is
// reported as Began in one frame and Ended in the next, so no tap is ever lost.
class Input {
public:
    // Backend and driver side.
    void queue(const InputEvent& event) { pending_.push_back(event); }
    void snapshot();

    // Touches of this frame, in the order the fingers went down.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& touch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }
    const std::vector<Touch>& touches() const { return touches_; }

    // The primary pointer: the first touch. "Down" is the frame in which it went down.
    bool pointerDown() const { return pointerDown_; }
    bool pointerHeld() const { return !touches_.empty(); }
    Vec2 pointerPosition() const { return pointerPosition_; }

    bool keyDown(Key key) const { return keyDown_[index(key)]; }
    bool key(Key key) const { return keyHeld_[index(key)]; }
    float wheel() const { return wheel_; }
    // Where the pointer was at the last wheel step, in pixels.
    Vec2 wheelPosition() const { return wheelPosition_; }

    // What an overlay over the scene takes (Overlay.h) is gone for the rest of the frame, so
    // the scene never sees it: the primary touch, or every touch, key and wheel step. A
    // withheld touch stays gone until its finger goes down again.
    void withholdPointer();
    void withholdAll();

    void reset();

    // Events wait for a frame to take them.
    bool hasPending() const { return !pending_.empty(); }
    // Something happened this frame: a touch went down, moved or lifted, a key is down or
    // held, the wheel turned. A frame after such a one runs at once.
    bool active() const;

private:
    static std::size_t index(Key key) { return static_cast<std::size_t>(key); }
    Touch* find(int fingerId);
    void updatePointer();

    // The start of a snapshot: last frame's ended touches go, the rest stand still.
    void beginFrame();
    // Folds one event into this frame's state; false when it has to wait for the next
    // frame (then every later event waits with it, so their order holds). `changed` lists
    // the fingers that went down or up this frame.
    bool fold(const InputEvent& event, std::vector<int>& changed);
    bool onFingerDown(const InputEvent& event, std::vector<int>& changed);
    bool onFingerMove(const InputEvent& event);
    bool onFingerLift(const InputEvent& event, std::vector<int>& changed);
    bool onKeyDown(const InputEvent& event);
    bool onKeyUp(const InputEvent& event);

    std::deque<InputEvent> pending_;
    std::vector<Touch> touches_;
    std::array<bool, static_cast<std::size_t>(Key::Count)> keyDown_{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> keyHeld_{};
    bool pointerDown_ = false;
    Vec2 pointerPosition_{0.0f};
    float wheel_ = 0.0f;
    Vec2 wheelPosition_{0.0f};
};

} // namespace engine
