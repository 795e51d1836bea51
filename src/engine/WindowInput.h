#pragma once

#include <glm/vec2.hpp>

namespace engine {

class Input;
class Log;

// The platform's window and input: the screen's size, the device's events, the clock and
// the display's pace. A headless one has no window and no device behind it.
class WindowInput {
public:
    virtual ~WindowInput() = default;

    virtual bool headless() const { return false; }
    // Where the part reports what goes wrong inside it (null detaches it).
    virtual void setLog(Log* /*log*/) {}
    // Drawable size in pixels.
    virtual glm::ivec2 screenSize() const = 0;
    // Delivers the device's input events; returns false when the window asks to close.
    virtual bool pumpEvents(Input& /*input*/) { return true; }
    // Seconds of real time since an arbitrary start; used when not on a fixed step.
    virtual double realTime() const { return 0.0; }
    // The app is in the background or its window is minimised, as of the last pumpEvents:
    // game time stands still and sounds are paused. A window that merely lost the focus is
    // still in play.
    virtual bool suspended() const { return false; }
    // The main loop of a window between frames (Runtime::loopPass). Sleeps until an input
    // event arrives or `seconds` have passed, whichever comes first.
    virtual void waitEvents(double /*seconds*/) {}
    // Seconds between two pictures of the display; frames never come faster, vsync or not.
    virtual double framePeriod() const { return 1.0 / 60.0; }
};

} // namespace engine
