#include "engine/backend/web/BrowserAssets.h"

#include "engine/Resources.h"
#include "engine/Runtime.h"

#include <emscripten/emscripten.h>
#include <utility>

namespace engine {

namespace {

Runtime* g_waiting = nullptr; // the runtime whose late assets have not arrived yet

} // namespace

void expectBrowserLateAssets(Runtime& runtime) {
    // A page without a later package (or one that has mounted it already) has every asset.
    const bool later = EM_ASM_INT({ return Module['quintaroLaterAssets'] && !Module['quintaroLaterMounted'] ? 1 : 0; });
    if (!later) return;
    g_waiting = &runtime;
    runtime.resources().expectLateAssets();
}

} // namespace engine

extern "C" {

// The page has mounted its later asset package under the assets folder.
EMSCRIPTEN_KEEPALIVE void quintaro_assets_arrived() {
    engine::Runtime* runtime = std::exchange(engine::g_waiting, nullptr);
    if (!runtime) return;
    runtime->resources().lateAssetsArrived();
    runtime->requestFrame(); // a resting loop wakes for the scene or music that waited
}
}
