#pragma once

#include "engine/Result.h"

namespace engine {
struct RuntimeConfig;
}

namespace app {

// Whether the assets folder can start the game at all: it is a folder, the English string
// table (every other table falls back to it) is there and reads as a table, and every
// texture the start scene asks for is there. Without them the game would open on a blank
// screen of "Unknown string". The start scene is built once, without a window and on a
// scratch data folder, so the check runs before any window opens and touches no data.
engine::Result<void> checkAssets(const engine::RuntimeConfig& config);

} // namespace app
