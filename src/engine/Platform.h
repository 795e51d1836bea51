#pragma once

#include "engine/AudioDevice.h"
#include "engine/DeviceServices.h"
#include "engine/GraphicsDevice.h"
#include "engine/WindowInput.h"

#include <memory>

namespace engine {

class Input;
class Log;

// What a backend supplies, in four parts: the window and its input, the renderer, the
// sound device and the device services. A backend composes its own set; the browser's
// shares the SDL window, renderer and sound and brings services and a main loop of its own.
class Platform {
public:
    Platform(std::unique_ptr<WindowInput> window, std::unique_ptr<GraphicsDevice> graphics,
             std::unique_ptr<AudioDevice> audio, std::unique_ptr<DeviceServices> services);
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;
    // The parts go in the reverse order of their making: the renderer before the window
    // whose context it draws in.
    ~Platform();

    WindowInput& window() { return *window_; }
    const WindowInput& window() const { return *window_; }
    GraphicsDevice& graphics() { return *graphics_; }
    const GraphicsDevice& graphics() const { return *graphics_; }
    AudioDevice& audio() { return *audio_; }
    const AudioDevice& audio() const { return *audio_; }
    DeviceServices& services() { return *services_; }
    const DeviceServices& services() const { return *services_; }

    // No window: nothing is drawn and nothing heard.
    bool headless() const { return window_->headless(); }
    // Where the parts report what goes wrong inside them: the runtime's log while one
    // runs (null detaches it).
    void setLog(Log* log);
    // Delivers the device's input events, then lets the sound device settle; false when
    // the window asks to close.
    bool pumpEvents(Input& input);

private:
    std::unique_ptr<WindowInput> window_;
    std::unique_ptr<GraphicsDevice> graphics_;
    std::unique_ptr<AudioDevice> audio_;
    std::unique_ptr<DeviceServices> services_;
};

} // namespace engine
