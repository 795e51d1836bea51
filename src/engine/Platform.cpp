/*
 * Owns the four backend parts and passes the log and the event pump on to them; none may be null,
 * since later calls dereference them unchecked.
 */
#include "engine/Platform.h"

#include <cassert>
#include <utility>

namespace engine {

Platform::Platform(std::unique_ptr<WindowInput> window, std::unique_ptr<GraphicsDevice> graphics,
                   std::unique_ptr<AudioDevice> audio, std::unique_ptr<DeviceServices> services)
    : window_(std::move(window)), graphics_(std::move(graphics)), audio_(std::move(audio)),
      services_(std::move(services)) {
    assert(window_ && graphics_ && audio_ && services_ && "a platform needs all four parts");
}

Platform::~Platform() {
    services_.reset();
    audio_.reset();
    graphics_.reset();
    window_.reset();
}

void Platform::setLog(Log* log) {
    window_->setLog(log);
    graphics_->setLog(log);
    audio_->setLog(log);
}

bool Platform::pumpEvents(Input& input) {
    // The answer is held back so that the sound device still settles on the pass where the window
    // asks to close.
    const bool open = window_->pumpEvents(input);
    audio_->settle();
    return open;
}

} // namespace engine
