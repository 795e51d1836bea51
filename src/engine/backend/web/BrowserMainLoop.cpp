#include "engine/backend/web/BrowserMainLoop.h"

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/StateDump.h"
#include "engine/StoredFile.h"
#include "engine/UI.h"
#include "engine/backend/web/FrameClock.h"

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_mixer.h>
#include <cstdint>
#include <cstdio>
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <string>

namespace engine {

namespace {

Runtime* g_runtime = nullptr;
FrameClock g_clock;
std::string g_reply; // keeps the text a JavaScript caller reads alive until the next call

// The page's loop runs one pass an animation frame while anything moves. At rest it stops
// and waits for the next timed wake-up, for input or for the page to be shown again, so a
// page at rest does no work at all. Waits shorter than this keep the animation frames
// going: the next one comes about as soon.
constexpr double kSleepAbove = 0.025;

bool g_sleeping = false;     // the browser's loop is paused
int g_timer = 0;             // the pending timed wake-up, 0 when none
bool g_hidden = false;       // the page is hidden, frozen or going away
bool g_graphicsLost = false; // the WebGL context is lost and not yet made again
bool g_away = false;         // the game is on a background trip (hidden or no graphics)
bool g_ended = false;        // the game has quit
bool g_audioIdle = false;    // no sound or music plays

void cancelTimer() {
    if (g_timer) emscripten_clear_timeout(g_timer);
    g_timer = 0;
}

void sleep() {
    if (!g_sleeping) emscripten_pause_main_loop();
    g_sleeping = true;
}

void wake() {
    cancelTimer();
    if (!g_sleeping || g_away || g_ended) return;
    g_sleeping = false;
    emscripten_resume_main_loop();
}

void timerFired(void*) {
    g_timer = 0;
    wake();
}

void ended() {
    g_ended = true;
    cancelTimer();
    emscripten_cancel_main_loop();
    EM_ASM(if (Module.onGameQuit) Module.onGameQuit(););
}

void step(void*) {
    const double begin = emscripten_get_now();
    const std::uint64_t before = g_runtime->time().frameCount();
    const Runtime::LoopPass pass = g_runtime->loopPass();
    const double end = emscripten_get_now();
    if (!pass.running) {
        ended();
        return;
    }
    if (g_runtime->time().frameCount() != before) {
        const bool first = g_clock.frames() == 0;
        g_clock.record(g_runtime->scene().name(), begin, end);
        if (first) {
            EM_ASM(if (Module.onFirstFrame) Module.onFirstFrame();
                   // The data folder could not be read back: the game says so once.
                   if (Module.quintaroStorageProblem)
                       Module.ccall('quintaro_store_failed', null, ['string'], [Module.quintaroStorageProblem]););
        }
    }
    // Sound mixing runs on the page's thread for as long as the audio context runs.
    const bool audioIdle = Mix_Playing(-1) == 0 && Mix_PlayingMusic() == 0;
    if (audioIdle != g_audioIdle) {
        g_audioIdle = audioIdle;
        EM_ASM(
            {
                if (Module.quintaroAudioIdle) Module.quintaroAudioIdle($0);
            },
            audioIdle ? 1 : 0);
    }
    if (pass.waitSeconds > kSleepAbove) {
        sleep();
        cancelTimer();
        g_timer = emscripten_set_timeout(timerFired, pass.waitSeconds * 1000.0, nullptr);
    }
}

// The page hidden or its graphics lost is a trip to the background, as on a phone: game
// time and sounds stop and the game in progress is kept. It happens at once, in the
// page's event, since a hidden page gets no animation frame and may be discarded.
void updateAway() {
    const bool away = g_hidden || g_graphicsLost;
    if (!g_runtime || g_ended || away == g_away) return;
    g_away = away;
    SDL_Event event{};
    event.type = away ? SDL_APP_WILLENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND;
    SDL_PushEvent(&event);
    if (away) {
        cancelTimer();
        sleep();
        if (!g_runtime->frame()) ended();
    } else {
        wake();
    }
}

} // namespace

void runBrowserMainLoop(Runtime& runtime) {
    g_runtime = &runtime;
    // The page learnt before the start whether another tab holds the data folder
    // (web/storage.js); the notice's button asks it to take the folder over.
    const bool elsewhere =
        EM_ASM_INT(return Module.quintaroDataElsewhere && Module.quintaroDataElsewhere() ? 1 : 0;) != 0;
    runtime.app().setDataElsewhere(elsewhere);
    // As a second game on one desktop data folder: it plays on and stores nothing.
    if (elsewhere) StoredFile::setReadOnly(true);
    runtime.app().setDataTakeOver([] { EM_ASM(if (Module.quintaroTakeOver) Module.quintaroTakeOver();); });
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
    if (!g_runtime) return "null";
    // The overlay lies on top, so its objects are found first (as `tap-object` does).
    GameObject* object = g_runtime->overlayIfAny() ? g_runtime->overlayIfAny()->find(name) : nullptr;
    if (!object) object = g_runtime->scene().find(name);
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

// The page could not write the data folder to IndexedDB: logged as any failed store is,
// and the game tells the player that progress cannot be kept. Every later store tries again.
EMSCRIPTEN_KEEPALIVE void quintaro_store_failed(const char* why) {
    const std::string line = std::string("storage: cannot save the data folder: ") + why;
    if (!engine::g_runtime) {
        std::fprintf(stderr, "error: %s\n", line.c_str());
        return;
    }
    engine::g_runtime->log().error(line);
    engine::g_runtime->app().setStorageFailing(true);
    engine::wake();
}

// A write-back reached IndexedDB: after failures, progress is kept again.
EMSCRIPTEN_KEEPALIVE void quintaro_stored() {
    if (!engine::g_runtime || !engine::g_runtime->app().storageFailing()) return;
    engine::g_runtime->log().info("storage: the data folder is kept again");
    engine::g_runtime->app().setStorageFailing(false);
    engine::wake();
}

// Another tab took the data folder over (1): this one keeps nothing from now on and says
// so; or the folder is this tab's again (0).
EMSCRIPTEN_KEEPALIVE void quintaro_data_elsewhere(int elsewhere) {
    if (!engine::g_runtime) return;
    engine::g_runtime->log().info(elsewhere ? "data folder: another tab holds it; nothing is kept here"
                                            : "data folder: this tab holds it");
    engine::g_runtime->app().setDataElsewhere(elsewhere != 0);
    engine::StoredFile::setReadOnly(elsewhere != 0);
    engine::wake();
}

// Input came, the page was resized or shown: the loop runs again if it was resting.
EMSCRIPTEN_KEEPALIVE void quintaro_wake() { engine::wake(); }

// The page was hidden, frozen or is going away (0), or is shown again (1).
EMSCRIPTEN_KEEPALIVE void quintaro_page_shown(int shown) {
    // SDL queues a quit at `beforeunload`. A page going away is a trip to the background
    // here (its game kept), and one that comes back from the browser's back-forward cache
    // did not go away after all: the quit is never read.
    SDL_FlushEvent(SDL_APP_TERMINATING);
    engine::g_hidden = shown == 0;
    engine::updateAway();
}

// The WebGL context was lost (0) or given back (1). Given back, every GL object is made
// again and the game goes on as it was; returns 0 when that failed (the game stays kept,
// and the page offers a reload).
EMSCRIPTEN_KEEPALIVE int quintaro_graphics(int available) {
    if (!engine::g_runtime) return 0;
    if (!available) {
        engine::g_graphicsLost = true;
        engine::updateAway();
        return 1;
    }
    if (!engine::g_runtime->platform().graphics().restoreGraphics()) return 0;
    engine::g_runtime->log().info("graphics: the WebGL context was restored");
    engine::g_graphicsLost = false;
    engine::updateAway();
    return 1;
}

// What became of a link the game opened: `why` is empty when the browser opened it.
EMSCRIPTEN_KEEPALIVE void quintaro_link_opened(const char* url, const char* why) {
    if (!engine::g_runtime) return;
    if (!why || !*why) engine::g_runtime->log().info(std::string("open URL: ") + url);
    else engine::g_runtime->log().error(std::string("open URL failed: ") + url + ": " + why);
}
}
