#pragma once

#include <cstdint>

namespace engine {

// Game time. Headless runs advance by a fixed step so that every run is reproducible.
class Time {
public:
    float deltaTime() const { return static_cast<float>(delta_); }
    float time() const { return static_cast<float>(now_); }
    double timeExact() const { return now_; }
    float timeSinceLevelLoad() const { return static_cast<float>(now_ - levelStart_); }
    std::uint64_t frameCount() const { return frame_; }

    // Runtime side.
    void advance(double delta) {
        delta_ = delta;
        now_ += delta;
        ++frame_;
    }
    void markLevelLoad() { levelStart_ = now_; }
    // Moves the clock on without a frame: the time a resting window slept through.
    void skip(double delta) { now_ += delta; }

private:
    double delta_ = 0.0;
    double now_ = 0.0;
    double levelStart_ = 0.0;
    std::uint64_t frame_ = 0;
};

} // namespace engine
