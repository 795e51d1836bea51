/*
 * Keeps the first-frame time of each scene for good but only a sliding window of recent samples,
 * which record() empties on a scene change and toJson() sums up on request.
 */
#include "engine/backend/web/FrameClock.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {

void FrameClock::record(const std::string& scene, double beginMs, double endMs) {
    if (frames_++ == 0) firstFrameMs_ = endMs;
    // try_emplace leaves an existing entry alone, so returning to a scene keeps its first time.
    sceneFirstFrame_.try_emplace(scene, endMs);
    if (scene != scene_) {
        // Frames of the scene before say nothing about this one.
        scene_ = scene;
        recent_.clear();
    }
    recent_.push_back({beginMs, endMs - beginMs});
    if (recent_.size() > kWindow) recent_.pop_front();
}

nlohmann::json FrameClock::toJson() const {
    double workSum = 0.0, workMax = 0.0, intervalMax = 0.0;
    for (std::size_t i = 0; i < recent_.size(); ++i) {
        workSum += recent_[i].workMs;
        workMax = std::max(workMax, recent_[i].workMs);
        if (i > 0) intervalMax = std::max(intervalMax, recent_[i].beginMs - recent_[i - 1].beginMs);
    }
    const std::size_t n = recent_.size();
    // n starts enclose n - 1 intervals: starts at 0, 16 and 40 ms give 40 / 2 = 20. With fewer
    // than two samples the mean is 0.
    const double intervalMean = n > 1 ? (recent_.back().beginMs - recent_.front().beginMs) / double(n - 1) : 0.0;
    return {{"frames", frames_},
            {"firstFrameMs", firstFrameMs_},
            {"sceneFirstFrameMs", sceneFirstFrame_},
            {"scene", scene_},
            {"recent",
             {{"count", n},
              {"workMeanMs", n ? workSum / double(n) : 0.0},
              {"workMaxMs", workMax},
              {"intervalMeanMs", intervalMean},
              {"intervalMaxMs", intervalMax}}}};
}

} // namespace engine
