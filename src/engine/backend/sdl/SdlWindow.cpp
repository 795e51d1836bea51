#include "engine/backend/sdl/SdlWindow.h"

#include "engine/Input.h"
#include "engine/backend/sdl/SdlEventTranslator.h"
#include "engine/backend/sdl/SdlPlatform.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

Result<std::unique_ptr<SdlWindow>> SdlWindow::open(const SdlPlatformOptions& options) {
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    if (auto started = window->start(options); !started) return started.error();
    return window;
}

SdlWindow::~SdlWindow() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) {
        IMG_Quit();
        SDL_Quit();
    }
}

Result<void> SdlWindow::start(const SdlPlatformOptions& options) {
    // One input path per device: fingers stay fingers and the mouse stays the mouse; the
    // translator turns the mouse into a finger itself.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");
    // X11 and Wayland desktops find the window's desktop entry (menu name, icon) by its
    // class; a class set from outside wins.
    if (!options.appId.empty()) {
        SDL_setenv("SDL_VIDEO_X11_WMCLASS", options.appId.c_str(), 0);
        SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.appId.c_str(), 0);
    }
    if (!options.title.empty()) SDL_SetHint(SDL_HINT_APP_NAME, options.title.c_str());
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return Error{std::string("SDL_Init: ") + SDL_GetError()};
    sdlStarted_ = true;
    IMG_Init(IMG_INIT_PNG);

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The frame is drawn (and multisampled) off screen and copied in: the window itself
    // needs neither depth nor samples.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hiddenWindow) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.windowSize.x, options.windowSize.y, flags);
    if (!window_) return Error{std::string("SDL_CreateWindow: ") + SDL_GetError()};
    setIcon(options);
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) return Error{std::string("no OpenGL ES 3.0 context: ") + SDL_GetError()};
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);

    readsDensity_ = options.readsDisplayDensity;
    waitsWhileSuspended_ = options.waitsWhileSuspended;
    translator_ = std::make_unique<SdlEventTranslator>();
    updateSizes();
    clock_ = options.clock;
    updateFramePeriod();
    updateDensity();
    // Drivers that have no events of their own to wait for (no display behind them) would
    // have SDL poll its queue every millisecond.
    const char* driver = SDL_GetCurrentVideoDriver();
    pollingWait_ = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    return {};
}

void SdlWindow::setIcon(const SdlPlatformOptions& options) {
    if (options.icon.empty()) return;
    const std::string file = (options.assetsDir / options.icon).string();
    SDL_Surface* icon = IMG_Load_RW(SDL_RWFromFile(file.c_str(), "rb"), 1);
    if (!icon) return; // the window keeps the desktop's default icon
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

void SdlWindow::updateSizes() {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    drawable_ = glm::max(glm::ivec2(dw, dh), glm::ivec2(1));
    translator_->setSizes({ww, wh}, drawable_);
}

void SdlWindow::updateFramePeriod() {
    SDL_DisplayMode mode{};
    const bool known = SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0;
    framePeriod_ = 1.0 / (known ? mode.refresh_rate : 60);
}

void SdlWindow::updateDensity() {
    float dpi = 0.0f;
    if (readsDensity_ && SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &dpi, nullptr, nullptr) != 0) dpi = 0.0f;
    setDensity(dpi);
}

void SdlWindow::setDensity(float dotsPerInch) {
    density_ = dotsPerInch;
    ++densityChanges_;
    pictureLost_ = true;
}

bool SdlWindow::pumpEvents(Input& input) {
    updateSizes();
    SdlEventTranslator::Result result;
    SDL_Event event;
    // In the background nothing runs: wait for the next event instead of spinning, a tenth
    // of a second at most so the caller still gets its turn (where the loop may block).
    auto take = [&](const SDL_Event& e) {
        windowEvent(e);
        translator_->translate(e, result);
    };
    if (waitsWhileSuspended_ && translator_->suspended() && SDL_WaitEventTimeout(&event, 100) == 1) take(event);
    while (SDL_PollEvent(&event)) take(event);
    for (const InputEvent& e : result.events) input.queue(e);
    return !result.quit;
}

void SdlWindow::windowEvent(const SDL_Event& event) {
    if (event.type != SDL_WINDOWEVENT) return;
    switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        updateSizes();
        pictureLost_ = true;
        break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        pictureLost_ = true;
        break;
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        updateFramePeriod();
        updateDensity();
        break;
    default:
        break;
    }
}

double SdlWindow::realTime() const {
    if (clock_) return clock_();
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

bool SdlWindow::suspended() const { return translator_ && translator_->suspended(); }

void SdlWindow::waitEvents(double seconds) {
    const auto ms = static_cast<Sint32>(std::ceil(std::clamp(seconds, 0.0, 3600.0) * 1000.0));
    if (!pollingWait_) {
        // The event stays queued for the next pumpEvents.
        SDL_WaitEventTimeout(nullptr, ms);
        return;
    }
    // Nothing but SDL itself (a quit on SIGTERM, say) queues events here: looking every
    // few milliseconds is plenty and costs nothing.
    const Uint32 until = SDL_GetTicks() + static_cast<Uint32>(ms);
    for (;;) {
        SDL_PumpEvents();
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
        const auto left = static_cast<Sint32>(until - SDL_GetTicks());
        if (left <= 0) return;
        SDL_Delay(static_cast<Uint32>(std::min<Sint32>(left, 10)));
    }
}

} // namespace engine
