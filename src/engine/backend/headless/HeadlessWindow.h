#pragma once

#include "engine/WindowInput.h"

namespace engine {

// No window: a screen of a given size, no events, no clock of its own.
class HeadlessWindow : public WindowInput {
public:
    explicit HeadlessWindow(glm::ivec2 screen = {1080, 1920}) : screen_(screen) {}

    bool headless() const override { return true; }
    glm::ivec2 screenSize() const override { return screen_; }
    void setScreenSize(glm::ivec2 screen) { screen_ = screen; }
    // What the device would report when the app goes to the background (or comes back).
    void setSuspended(bool suspended) { suspended_ = suspended; }
    bool suspended() const override { return suspended_; }

private:
    glm::ivec2 screen_;
    bool suspended_ = false;
};

} // namespace engine
