/*
 * By default, control passes straight to the runtime's own frame loop.
 */
#include "engine/DeviceServices.h"

#include "engine/Runtime.h"

namespace engine {

void DeviceServices::runMainLoop(Runtime& runtime) { runtime.runLoop(); }

} // namespace engine
