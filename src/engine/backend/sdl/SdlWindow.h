#pragma once

#include "engine/Result.h"
#include "engine/WindowInput.h"

#include <cstdint>
#include <functional>
#include <memory>

struct SDL_Window;
union SDL_Event;

namespace engine {

class SdlEventTranslator;
struct SdlPlatformOptions;

// An SDL2 window with an OpenGL ES 3 context; touch, mouse and key input; the display's
// pace and density. It notes when the window has lost its picture, for the renderer.
class SdlWindow : public WindowInput {
public:
    // Starts SDL's video and opens the window and its context; fails with the reason.
    static Result<std::unique_ptr<SdlWindow>> open(const SdlPlatformOptions& options);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    glm::ivec2 screenSize() const override { return drawable_; }
    bool pumpEvents(Input& input) override;
    double realTime() const override;
    bool suspended() const override;
    void waitEvents(double seconds) override;
    double framePeriod() const override { return framePeriod_; }

    SDL_Window* handle() const { return window_; }
    // Whether the window lost its picture (shown again, exposed, resized, another density)
    // since the last whole picture drawn into it.
    bool pictureLost() const { return pictureLost_; }
    void markPictureLost() { pictureLost_ = true; }
    void markPictureDrawn() { pictureLost_ = false; }
    // The screen's density in pixels an inch, as SDL tells it when the window opens or
    // moves to another display (0: unknown); `densityChanges` counts its updates.
    float density() const { return density_; }
    std::uint64_t densityChanges() const { return densityChanges_; }
    // A density of a test's own, in place of SDL's.
    void setDensity(float dotsPerInch);
    // Reads the density from SDL again.
    void updateDensity();

private:
    SdlWindow() = default;
    Result<void> start(const SdlPlatformOptions& options);
    void setIcon(const SdlPlatformOptions& options);
    void updateSizes();
    void updateFramePeriod();
    // Notes what a window event means for drawing and pacing.
    void windowEvent(const SDL_Event& event);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool sdlStarted_ = false;
    bool readsDensity_ = true;
    bool waitsWhileSuspended_ = true;
    glm::ivec2 drawable_{0, 0};
    std::unique_ptr<SdlEventTranslator> translator_;
    std::function<double()> clock_;
    double framePeriod_ = 1.0 / 60.0;
    float density_ = 0.0f;
    std::uint64_t densityChanges_ = 0;
    bool pictureLost_ = true;
    bool pollingWait_ = false; // the video driver has no event wait of its own
};

} // namespace engine
