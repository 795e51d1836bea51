/*
 * Takes the options by value, overrides the three that differ in a page and builds SDL's platform
 * around the browser's device services.
 */
#include "engine/backend/web/BrowserPlatform.h"

#include "engine/backend/web/BrowserServices.h"

#include <utility>

namespace engine {

Result<std::unique_ptr<Platform>> createBrowserPlatform(SdlPlatformOptions options) {
    options.readsDisplayDensity = false;
    options.waitsWhileSuspended = false;
    options.programCache.clear();
    return createSdlPlatform(options, std::make_unique<BrowserServices>());
}

} // namespace engine
