#pragma once

#include "engine/Platform.h"

namespace engine {

// No window and no sound device: tests, tools and scripted play.
class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(glm::ivec2 screen = {1080, 1920}) : screen_(screen) {}

    bool headless() const override { return true; }
    glm::ivec2 screenSize() const override { return screen_; }
    void setScreenSize(glm::ivec2 screen) { screen_ = screen; }
    bool screenAwake() const { return awake_; }
    void setScreenAwake(bool awake) override { awake_ = awake; }

private:
    glm::ivec2 screen_;
    bool awake_ = false;
};

} // namespace engine
