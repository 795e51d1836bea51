#include "engine/backend/web/BrowserMainLoop.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/StateDump.h"
#include "engine/UI.h"
#include "engine/backend/web/FrameClock.h"

#include <cstdio>
#include <emscripten/emscripten.h>
#include <string>

namespace engine {

namespace {

Runtime* g_runtime = nullptr;
FrameClock g_clock;
std::string g_reply; // keeps the text a JavaScript caller reads alive until the next call

void step(void*) {
    const double begin = emscripten_get_now();
    const bool running = g_runtime->frame();
    const double end = emscripten_get_now();
    if (!running) {
        emscripten_cancel_main_loop();
        EM_ASM(if (Module.onGameQuit) Module.onGameQuit(););
        return;
    }
    const bool first = g_clock.frames() == 0;
    g_clock.record(g_runtime->scene().name(), begin, end);
    if (first) EM_ASM(if (Module.onFirstFrame) Module.onFirstFrame(););
}

} // namespace

void runBrowserMainLoop(Runtime& runtime) {
    g_runtime = &runtime;
    // 0: the browser's refresh rate; true: this call does not return, so the caller's
    // stack (the runtime lives there) stays as it is for the life of the page.
    emscripten_set_main_loop_arg(step, nullptr, 0, true);
    __builtin_unreachable();
}

} // namespace engine

// Entry points the page's script calls.
extern "C" {

// The game's state as JSON, the same as the headless driver's `dump` command writes.
EMSCRIPTEN_KEEPALIVE const char* quintaro_dump() {
    if (!engine::g_runtime) return "null";
    engine::g_reply =
        engine::dumpState(*engine::g_runtime).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return engine::g_reply.c_str();
}

// The browser's back gesture: the phone's back key, which the game reads as Escape.
EMSCRIPTEN_KEEPALIVE void quintaro_back() {
    if (!engine::g_runtime) return;
    engine::InputEvent down;
    down.type = engine::InputEvent::Type::KeyDown;
    down.key = engine::Key::Escape;
    engine::InputEvent up = down;
    up.type = engine::InputEvent::Type::KeyUp;
    engine::g_runtime->input().queue(down);
    engine::g_runtime->input().queue(up);
}

// Where the named object of the scene is on screen, as the driver's `tap-object` finds it
// (the centre of a UI rectangle, else the camera's view of the world position): {"x", "y"}
// in canvas pixels with the origin at the bottom left; null when there is no such object.
EMSCRIPTEN_KEEPALIVE const char* quintaro_screen_point(const char* name) {
    using namespace engine;
    GameObject* object = g_runtime ? g_runtime->scene().find(name) : nullptr;
    if (!object) return "null";
    Vec2 point;
    if (auto* rect = object->getComponent<UIRect>()) {
        point = rect->screenRect().center();
    } else if (Camera* camera = g_runtime->scene().mainCamera()) {
        point = Vec2(camera->worldToScreenPoint(object->transform().position()));
    } else {
        return "null";
    }
    g_reply = nlohmann::json{{"x", point.x}, {"y", point.y}}.dump();
    return g_reply.c_str();
}

// Frame times as JSON: see FrameClock::toJson.
EMSCRIPTEN_KEEPALIVE const char* quintaro_stats() {
    engine::g_reply = engine::g_clock.toJson().dump();
    return engine::g_reply.c_str();
}

// The page could not write the data folder to IndexedDB: logged as any failed store is.
EMSCRIPTEN_KEEPALIVE void quintaro_store_failed(const char* why) {
    const std::string line = std::string("storage: cannot save the data folder: ") + why;
    if (engine::g_runtime) engine::g_runtime->log().error(line);
    else std::fprintf(stderr, "error: %s\n", line.c_str());
}
}
