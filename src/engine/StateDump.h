#pragma once

#include <nlohmann/json.hpp>

namespace engine {

class Runtime;

// The state of the running game as JSON: scene, frame, time, every object of the scene
// (name, tag, active in the hierarchy, world position, label text) followed by those of
// the overlay over it, the stored prefs, and the log lines and sounds since the last dump.
nlohmann::json dumpState(Runtime& runtime);

} // namespace engine
