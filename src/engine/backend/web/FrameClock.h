#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

// What the page's frames cost, for the size and speed report of the browser build: when
// each scene drew its first frame, and the work and spacing of the recent frames of the
// scene on screen. Times are milliseconds on one clock (the page's, from its start).
class FrameClock {
public:
    static constexpr std::size_t kWindow = 120;

    // One frame of `scene` whose work ran from `beginMs` to `endMs`.
    void record(const std::string& scene, double beginMs, double endMs);
    std::size_t frames() const { return frames_; }

    // {"frames", "firstFrameMs", "sceneFirstFrameMs": {scene: ms}, "scene",
    //  "recent": {"count", "workMeanMs", "workMaxMs", "intervalMeanMs", "intervalMaxMs"}}
    // where "recent" covers the last frames of the current scene (intervals between their
    // starts, so they show the frame rate the page reached).
    nlohmann::json toJson() const;

private:
    struct Sample {
        double beginMs;
        double workMs;
    };
    std::size_t frames_ = 0;
    double firstFrameMs_ = 0.0;
    std::map<std::string, double> sceneFirstFrame_;
    std::string scene_;
    std::deque<Sample> recent_;
};

} // namespace engine
