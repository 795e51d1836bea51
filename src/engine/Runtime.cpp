/*
 * Wires the engine's services together and drives them one frame at a time. Each frame pumps
 * events, settles the time step, runs the overlay and then the current scene, applies a scene
 * change and draws. A closed window, a stop signal or a quit request ends the run, and finish()
 * passes that on to the scene. The destructor takes the scenes down while the services their
 * components may use are still there.
 */
#include "engine/Runtime.h"

#include "engine/AnimationClip.h"
#include "engine/Overlay.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/StopSignal.h"
#include "engine/UI.h"

#include <cassert>

namespace engine {

namespace {

Runtime* g_current = nullptr;

std::string detectLanguage(const RuntimeConfig& config, const Platform& platform) {
    // A configured language wins, then the first preferred locale with a known name, then English:
    // locales that map to "Unknown" and "French" give French.
    if (!config.language.empty()) return config.language;
    for (const std::string& locale : platform.preferredLocales()) {
        std::string name = Application::languageFromLocale(locale);
        if (name != "Unknown") return name;
    }
    return "English";
}

} // namespace

// Members are built in the order of their declaration, so log_ and resources_ exist before audio_
// and scenes_ receive them. prefs_ and app_ are still null at that point and are filled in the
// body.
Runtime::Runtime(RuntimeConfig config, std::unique_ptr<Platform> platform)
    : config_(std::move(config)), platform_(std::move(platform)), random_(config_.seed),
      resources_(config_.assetsDir, log_), audio_(resources_, log_), scenes_(*this, log_) {
    assert(platform_ && "a runtime needs a platform");
    g_current = this;
    log_.setEcho(config_.echoLog);
    platform_->setLog(&log_);
    for (const ResourceMount& m : config_.mounts) resources_.mount(m);
    std::error_code ec;
    // Runs before Prefs gets its path in this folder; the error_code keeps a failure from throwing
    // here.
    std::filesystem::create_directories(config_.dataDir, ec);
    prefs_ = std::make_unique<Prefs>(config_.dataDir / "prefs.json", log_);
    app_ = std::make_unique<Application>(config_.dataDir, detectLanguage(config_, *platform_), log_);
    app_->setPlatform(platform_.get());
    audio_.setPlatform(platform_.get());
}

Runtime::~Runtime() {
    // The scene's components may still release what they hold in the overlay.
    scenes_.unload();
    empty_.reset();
    overlay_.reset();
    // The last registered goes first, so a holder can still use what was registered before it.
    for (auto it = atExit_.rbegin(); it != atExit_.rend(); ++it) (*it)();
    platform_->setLog(nullptr); // the log goes before the platform
    if (g_current == this) g_current = nullptr;
}

Runtime& Runtime::current() {
    assert(g_current && "no runtime exists");
    return *g_current;
}

bool Runtime::exists() { return g_current != nullptr; }

Scene& Runtime::scene() {
    if (Scene* s = scenes_.current()) return *s;
    // Made once and kept, so callers get a usable scene even when nothing is loaded.
    if (!empty_) empty_ = std::make_unique<Scene>(*this, "");
    return *empty_;
}

Scene& Runtime::overlay() {
    if (!overlay_) overlay_ = std::make_unique<Overlay>(*this);
    return overlay_->scene();
}

Scene* Runtime::overlayIfAny() const { return overlay_ ? &overlay_->scene() : nullptr; }

glm::ivec2 Runtime::screenSize() const { return platform_->screenSize(); }

void Runtime::finish() {
    // Each further call of frame() after the end comes through here again, and the scene must not
    // hear of the quit twice.
    if (finished_) return;
    finished_ = true;
    scene().applicationQuit();
}

bool Runtime::frame() {
    // closed_ is never reset: once the window is closed, running() stays false.
    if (!platform_->pumpEvents(input_) || stopSignalled()) closed_ = true;
    if (!running()) {
        finish();
        return false;
    }
    if (const bool suspended = platform_->suspended(); suspended != suspended_) {
        suspended_ = suspended;
        platform_->pauseSounds(suspended);
        scene().applicationPause(suspended);
        // Real time spent away is not game time: the next frame starts afresh.
        lastRealTime_ = -1.0;
    }
    if (suspended_) return true;

    double dt = config_.fixedStep;
    if (dt <= 0.0) {
        const double now = platform_->realTime();
        // The first frame, and the first after a suspension, has no earlier reading to subtract,
        // so it is given a sixtieth of a second.
        if (lastRealTime_ < 0.0) lastRealTime_ = now - 1.0 / 60.0;
        // A stall of 0.5 s counts as 0.1 s, and a clock that steps back counts as 0.
        dt = std::clamp(now - lastRealTime_, 0.0, 0.1); // a stall never makes a huge jump
        lastRealTime_ = now;
    }
    time_.advance(dt);
    input_.snapshot();
    if (overlay_) overlay_->frame(input_, static_cast<float>(dt));

    Scene& s = scene();
    s.startPending();
    dispatchUIPress(s);
    s.updateAll();
    s.resumeRoutines();
    s.advanceAnimations(static_cast<float>(dt));
    s.flushDestroys();
    const bool sceneChanged = scenes_.loadPending();
    scenes_.applyPending();
    // Asked again because this frame's own updates may have requested the quit; the frame then
    // ends without drawing.
    if (!running()) {
        finish();
        return false;
    }
    // A scene that has just been built has not started yet: it is first drawn after the
    // next frame's start(), and the screen keeps the last picture until then.
    if (!sceneChanged) platform_->render(scene(), overlayIfAny());
    return true;
}

bool Runtime::loadSceneNow(const std::string& name) {
    if (!scenes_.load(name)) return false;
    scenes_.applyPending();
    return true;
}

} // namespace engine
