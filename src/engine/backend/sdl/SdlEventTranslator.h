#pragma once

#include "engine/Input.h"

#include <SDL2/SDL_events.h>
#include <glm/vec2.hpp>
#include <map>
#include <vector>

namespace engine {

// Turns SDL events into the engine's input events: fingers as touches, the left mouse
// button as one more finger, Escape and the Android back key as the back key, arrows and
// the wheel; it follows the app's trips to the background and the window's minimising.
// Positions come out in drawable pixels with the origin at the bottom left.
class SdlEventTranslator {
public:
    // The finger id the mouse plays; touch fingers get ids from 1 up.
    static constexpr int kMouseFinger = 0;

    struct Result {
        std::vector<InputEvent> events;
        bool quit = false;
    };

    // windowSize: the window in SDL's (screen) units, the mouse's coordinates;
    // drawableSize: the GL drawable in pixels.
    void setSizes(glm::ivec2 windowSize, glm::ivec2 drawableSize);
    void translate(const SDL_Event& event, Result& out);

    bool mouseHeld() const { return mouseHeld_; }
    // In the background (the app's lifecycle events) or minimised (the window's events);
    // a window that only lost the focus is neither.
    bool suspended() const { return background_ || minimised_; }

private:
    Vec2 mouseToPixels(int x, int y) const;
    Vec2 touchToPixels(float x, float y) const;
    int fingerId(SDL_FingerID id, bool create);

    glm::ivec2 window_{1, 1};
    glm::ivec2 drawable_{1, 1};
    bool mouseHeld_ = false;
    bool background_ = false;
    bool minimised_ = false;
    Vec2 lastMouse_{0.0f};
    std::map<SDL_FingerID, int> fingers_;
    int nextFinger_ = 1;
};

} // namespace engine
