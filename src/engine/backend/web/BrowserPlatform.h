#pragma once

#include "engine/Platform.h"
#include "engine/Result.h"
#include "engine/backend/sdl/SdlPlatform.h"

#include <memory>

namespace engine {

// The page's platform: SDL's window (a WebGL 2 canvas) and input, renderer and sound, with
// the browser's device services and main loop. The canvas's samples do not follow the
// display's density, events never block, and WebGL keeps no program binaries.
Result<std::unique_ptr<Platform>> createBrowserPlatform(SdlPlatformOptions options);

} // namespace engine
