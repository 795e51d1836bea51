#include "engine/backend/sdl/SdlPlatform.h"

#include "engine/AudioSource.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/StoreLinks.h"
#include "engine/backend/sdl/GlProgram.h"
#include "engine/backend/sdl/ProgramCache.h"
#include "engine/backend/sdl/Renderer.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/backend/sdl/SdlEventTranslator.h"
#include "engine/backend/sdl/SdlFile.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>

#ifdef __EMSCRIPTEN__
#include "engine/backend/web/BrowserServices.h"
#endif

namespace engine {

SdlPlatform::~SdlPlatform() {
    if (const char* report = std::getenv("QUINTARO_GRAPHICS_MEMORY_REPORT"); report && *report) {
        const GraphicsMemory::Figures peak = GraphicsMemory::shared().peak();
        std::ofstream(report) << "textures " << peak.textures << "\nrender-buffers " << peak.renderBuffers << "\n";
    }
    // GL objects go while their context is still current.
    renderer_.reset();
    if (programCache_) GlProgram::setCache(nullptr);
    audio_.reset();
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) {
        IMG_Quit();
        SDL_Quit();
    }
}

Result<void> SdlPlatform::open(const SdlPlatformOptions& options) {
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
    windowPresent_ = WindowPresent::forCurrentEgl();
    if (!options.programCache.empty()) {
        programCache_ = std::make_unique<ProgramCache>(options.programCache);
        GlProgram::setCache(programCache_.get());
    }

    assetsDir_ = options.assetsDir;
    renderer_ = std::make_unique<Renderer>(options.assetsDir, log_);
    renderer_->text().setLanguage(textLanguage_);
    if (auto ready = renderer_->init(); !ready) return ready;
    translator_ = std::make_unique<SdlEventTranslator>();
    updateSizes();
    clock_ = options.clock;
    updateFramePeriod();
    updateDensity();
    // Drivers that have no events of their own to wait for (no display behind them) would
    // have SDL poll its queue every millisecond.
    const char* driver = SDL_GetCurrentVideoDriver();
    pollingWait_ = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (options.sound) audio_ = std::make_unique<SdlAudio>(log_);
    return {};
}

void SdlPlatform::setIcon(const SdlPlatformOptions& options) {
    if (options.icon.empty()) return;
    const std::string file = (options.assetsDir / options.icon).string();
    SDL_Surface* icon = IMG_Load_RW(SDL_RWFromFile(file.c_str(), "rb"), 1);
    if (!icon) return; // the window keeps the desktop's default icon
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

void SdlPlatform::updateSizes() {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    drawable_ = glm::max(glm::ivec2(dw, dh), glm::ivec2(1));
    translator_->setSizes({ww, wh}, drawable_);
}

void SdlPlatform::updateFramePeriod() {
    SDL_DisplayMode mode{};
    const bool known = SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0;
    framePeriod_ = 1.0 / (known ? mode.refresh_rate : 60);
}

void SdlPlatform::updateDensity() {
    float dpi = 0.0f;
#ifndef __EMSCRIPTEN__
    // A page's pixel density is the browser's to scale; its frame keeps its samples.
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &dpi, nullptr, nullptr) != 0) dpi = 0.0f;
    // The memory benchmark stands in for a phone's screen where the driver tells no density.
    if (const char* fixed = std::getenv("QUINTARO_DISPLAY_DPI"); fixed && *fixed) dpi = std::strtof(fixed, nullptr);
#endif
    setDensity(dpi);
}

void SdlPlatform::setDensity(float dotsPerInch) {
    renderer_->setDensity(dotsPerInch);
    needsRedraw_ = true;
}

bool SdlPlatform::pumpEvents(Input& input) {
    updateSizes();
    SdlEventTranslator::Result result;
    SDL_Event event;
    // In the background nothing runs: wait for the next event instead of spinning, a tenth
    // of a second at most so the caller still gets its turn. A browser's page must never
    // block; its loop is paced by the browser.
    auto take = [&](const SDL_Event& e) {
        windowEvent(e);
        translator_->translate(e, result);
    };
#ifndef __EMSCRIPTEN__
    if (translator_->suspended() && SDL_WaitEventTimeout(&event, 100) == 1) take(event);
#endif
    while (SDL_PollEvent(&event)) take(event);
    for (const InputEvent& e : result.events) input.queue(e);
    if (audio_) audio_->settle();
    return !result.quit;
}

void SdlPlatform::windowEvent(const SDL_Event& event) {
    if (event.type != SDL_WINDOWEVENT) return;
    switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        updateSizes();
        needsRedraw_ = true;
        break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        needsRedraw_ = true;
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

void SdlPlatform::render(Scene& scene, Scene* overlay) {
    renderer_->render(scene, overlay, drawable_);
    present();
    needsRedraw_ = false;
}

void SdlPlatform::renderChanged(Scene& scene, Scene* overlay, const LookChanges& changes) {
    renderer_->render(scene, overlay, drawable_, &changes);
    present();
}

void SdlPlatform::present() {
    const std::optional<Rect>& damage = renderer_->frameClip();
    const std::optional<Rect> copied = windowPresent_.regionToCopy(damage);
    renderer_->target().copyToWindow(copied);
    if (!windowPresent_.swap(copied, damage)) SDL_GL_SwapWindow(window_);
    ++presented_;
}

bool SdlPlatform::prepareAhead() { return renderer_->prepareAhead(); }

void SdlPlatform::prefetchPictures(const std::vector<Texture>& pictures) {
    std::vector<std::filesystem::path> files;
    for (const Texture& t : pictures)
        if (t.valid()) files.push_back(renderer_->textureFile(t));
    renderer_->textures().prefetch(files);
}

void SdlPlatform::registerShape(const ShapeDef& shape) {
    shapes_.push_back(shape);
    renderer_->registerShape(shape);
    needsRedraw_ = true;
}

void SdlPlatform::registerAtlas(const AtlasDef& atlas) {
    atlases_.push_back(atlas);
    renderer_->registerAtlas(atlas);
    needsRedraw_ = true;
}

bool SdlPlatform::saveScreenshot(const std::filesystem::path& file) {
    std::vector<unsigned char> pixels;
    glm::ivec2 size;
    if (!readLastFrame(pixels, size)) return false;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size.x, size.y, 32, size.x * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) return false;
    // The picture is opaque; a stray alpha below 1 must not make the PNG see-through.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    const bool ok = IMG_SavePNG(surface, file.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

double SdlPlatform::realTime() const {
    if (clock_) return clock_();
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlPlatform::waitEvents(double seconds) {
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

void SdlPlatform::playSound(AudioSource& source, const std::filesystem::path& file) {
    if (audio_) audio_->play(source, file);
}

void SdlPlatform::stopSound(AudioSource& source) {
    if (audio_) audio_->stop(source);
}

bool SdlPlatform::suspended() const { return translator_ && translator_->suspended(); }

void SdlPlatform::pauseSounds(bool paused) {
    if (audio_) audio_->pauseAll(paused);
}

bool SdlPlatform::soundPlaying(const AudioSource& source) const { return audio_ && audio_->playing(source); }

bool SdlPlatform::openURL(const std::string& url) {
#ifdef __EMSCRIPTEN__
    return openInBrowserTab(url);
#else
    // xdg-open and the desktop's browser know no market:// link: the store's web page instead.
    return SDL_OpenURL(storeLinkForBrowser(url).c_str()) == 0;
#endif
}

bool SdlPlatform::logsOpenedLinks() const {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return false;
#endif
}

void SdlPlatform::setScreenAwake(bool awake) {
    if (awake) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}

void SdlPlatform::setInPlay([[maybe_unused]] bool inPlay) {
#ifdef __EMSCRIPTEN__
    // A desktop's screen saver already follows setScreenAwake; a browser holds the
    // screen on through a wake lock, during play only.
    keepBrowserScreenOn(inPlay);
#endif
}

bool SdlPlatform::endsWithoutNotice() const {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return false;
#endif
}

bool SdlPlatform::restoreGraphics() {
    // The old renderer's GL names belong to the lost context: deleting them does nothing.
    renderer_.reset();
    renderer_ = std::make_unique<Renderer>(assetsDir_, log_);
    if (auto ready = renderer_->init(); !ready) {
        log_.error("cannot make the graphics again: " + ready.error().message);
        return false;
    }
    for (const ShapeDef& shape : shapes_) renderer_->registerShape(shape);
    for (const AtlasDef& atlas : atlases_) renderer_->registerAtlas(atlas);
    updateDensity();
    needsRedraw_ = true;
    return true;
}

std::vector<std::string> SdlPlatform::preferredLocales() const {
    std::vector<std::string> out;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return out;
    for (const SDL_Locale* l = locales; l->language; ++l) {
        std::string name = l->language;
        if (l->country) name += std::string("_") + l->country;
        out.push_back(std::move(name));
    }
    SDL_free(locales);
    return out;
}

void SdlPlatform::setTextLanguage(const std::string& language) {
    textLanguage_ = language;
    if (renderer_) renderer_->text().setLanguage(language);
}

const RenderStats& SdlPlatform::lastFrameStats() const { return renderer_->stats(); }

bool SdlPlatform::readLastFrame(std::vector<unsigned char>& rgba, glm::ivec2& size) const {
    return renderer_->target().readPixels(rgba, size);
}

int SdlPlatform::samples() const { return renderer_->target().samples(); }

bool SdlPlatform::audioAwake() const { return audio_ && audio_->awake(); }

Result<std::unique_ptr<Platform>> createSdlPlatform(const SdlPlatformOptions& options) {
    std::unique_ptr<SdlPlatform> platform(new SdlPlatform());
    if (auto opened = platform->open(options); !opened) return opened.error();
    return std::unique_ptr<Platform>(std::move(platform));
}

std::filesystem::path sdlDataFolder([[maybe_unused]] const std::string& organisation,
                                    [[maybe_unused]] const std::string& app) {
#ifdef __EMSCRIPTEN__
    // A page's storage is its own already: no folder per publisher and game.
    return browserDataFolder();
#else
    char* path = SDL_GetPrefPath(organisation.c_str(), app.c_str());
    if (!path) return std::filesystem::path(".") / organisation / app;
    std::filesystem::path out(path);
    SDL_free(path);
    return out;
#endif
}

std::optional<std::filesystem::path> sdlBasePath() {
    char* path = SDL_GetBasePath();
    if (!path) return std::nullopt;
    std::filesystem::path out(path);
    SDL_free(path);
    return out;
}

std::optional<std::string> sdlReadFile(const std::filesystem::path& file) { return readFileWithSdl(file); }
bool sdlFileExists(const std::filesystem::path& file) { return fileExistsForSdl(file); }

} // namespace engine
