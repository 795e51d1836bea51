#include "engine/Runtime.h"

#include "engine/AnimationClip.h"
#include "engine/LookHash.h"
#include "engine/Overlay.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/StopSignal.h"
#include "engine/UI.h"

#include <cassert>
#include <utility>

namespace engine {

namespace {

Runtime* g_current = nullptr;

// A resting loop still runs a frame this often, so a component that waits on the clock
// without saying so is late by no more than this.
constexpr double kRestCheck = 0.5;
// Frames keep to a grid of display periods; one may start this much sooner than a period
// after the last (with vsync the swap itself paces them, and waiting out the last fraction
// would miss a refresh), but on average they never come faster than the display.
constexpr double kPaceSlack = 0.002;
// Spare time worth using to prepare later frames' work.
constexpr double kPrepareSlack = 0.02;

std::string detectLanguage(const RuntimeConfig& config, const Platform& platform) {
    if (!config.language.empty()) return config.language;
    for (const std::string& locale : platform.services().preferredLocales()) {
        std::string name = Application::languageFromLocale(locale);
        if (name != "Unknown") return name;
    }
    return "English";
}

} // namespace

Runtime::Runtime(RuntimeConfig config, std::unique_ptr<Platform> platform)
    : config_(std::move(config)), platform_(std::move(platform)), random_(config_.seed),
      resources_(config_.assetsDir, log_), audio_(resources_, log_), scenes_(*this, log_) {
    assert(platform_ && "a runtime needs a platform");
    g_current = this;
    log_.setEcho(config_.echoLog, config_.echoErrorsOnly);
    platform_->setLog(&log_);
    for (const ResourceMount& m : config_.mounts) resources_.mount(m);
    std::error_code ec;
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

glm::ivec2 Runtime::screenSize() const { return platform_->window().screenSize(); }

void Runtime::finish() {
    // Each further call of frame() after the end comes through here again, and the scene must not
    // hear of the quit twice.
    if (finished_) return;
    finished_ = true;
    scene().applicationQuit();
}

bool Runtime::frame() {
    // A loop pass has just taken the events.
    if ((!std::exchange(pumped_, false) && !platform_->pumpEvents(input_)) || stopSignalled()) closed_ = true;
    if (!running()) {
        finish();
        return false;
    }
    if (const bool suspended = platform_->window().suspended(); suspended != suspended_) {
        suspended_ = suspended;
        platform_->audio().pauseSounds(suspended);
        scene().applicationPause(suspended);
        // Real time spent away is not game time: the next frame starts afresh.
        lastRealTime_ = -1.0;
        forceDraw_ = true; // the window may have lost its picture meanwhile
    }
    if (suspended_) {
        busy_ = false; // nothing to draw until the app comes back
        return true;
    }

    double dt = config_.fixedStep;
    if (dt <= 0.0) {
        const double now = platform_->window().realTime();
        if (lastRealTime_ < 0.0) lastRealTime_ = now - 1.0 / 60.0;
        const double elapsed = std::max(now - lastRealTime_, 0.0);
        if (rested_) {
            // Nothing moved while the loop slept, so the clock passes over that time at once
            // and the frame itself takes a normal step.
            dt = std::min(elapsed, platform_->window().framePeriod());
            time_.skip(elapsed - dt);
        } else {
            dt = std::min(elapsed, 0.1); // a stall never makes a huge jump
        }
        lastRealTime_ = now;
    }
    time_.advance(dt);
    if (requestedWake_ && time_.timeExact() + 1e-7 >= *requestedWake_) requestedWake_.reset();
    frameRequested_ = false;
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
    if (!running()) {
        finish();
        return false;
    }
    // A scene that has just been built has not started yet: it is first drawn after the
    // next frame's start(), and the screen keeps the last picture until then.
    bool drew = false;
    if (sceneChanged) forceDraw_ = true;
    else if (platform_->headless())
        platform_->graphics().render(scene(), overlayIfAny()); // draws nothing: no need to ask
    else drew = drawIfChanged();
    busy_ = sceneChanged || drew || frameRequested_ || input_.active() || input_.hasPending() || scene().animating() ||
            (overlay_ && overlay_->scene().animating());
    return true;
}

bool Runtime::drawIfChanged() {
    LookHash look;
    look.add(platform_->window().screenSize());
    LookChanges changes;
    scene().addLook(look, &changes);
    if (overlay_) overlay_->scene().addLook(look, &changes);
    // A frame with input is drawn whole whatever it changed: the player is looking, and a
    // change the look cannot see shows at once.
    const bool whole = forceDraw_ || !drawnOnce_ || platform_->window().screenSize() != lastScreen_ ||
                       changes.removed || input_.active() || platform_->graphics().needsRedraw();
    if (!whole && look.value() == lastLook_) return false;
    if (whole) platform_->graphics().render(scene(), overlayIfAny());
    else platform_->graphics().renderChanged(scene(), overlayIfAny(), changes);
    scene().markLookDrawn();
    if (overlay_) overlay_->scene().markLookDrawn();
    lastLook_ = look.value();
    lastScreen_ = platform_->window().screenSize();
    drawnOnce_ = true;
    forceDraw_ = false;
    return true;
}

void Runtime::requestFrameAt(double gameTime) {
    if (!requestedWake_ || gameTime < *requestedWake_) requestedWake_ = gameTime;
}

double Runtime::restWait() {
    std::optional<double> wake = requestedWake_;
    auto consider = [&](std::optional<double> t) {
        if (t) wake = wake ? std::min(*wake, *t) : *t;
    };
    consider(scene().nextWake());
    if (overlay_) consider(overlay_->scene().nextWake());
    if (!wake) return kRestCheck;
    // A millisecond over, so the clock has surely reached the wake-up when the frame runs.
    return std::clamp(*wake - time_.timeExact() + 0.001, 0.0, kRestCheck);
}

Runtime::LoopPass Runtime::loopPass() {
    if (!platform_->pumpEvents(input_) || stopSignalled()) closed_ = true;
    if (!running()) {
        finish();
        return {false, 0.0};
    }
    const double now = platform_->window().realTime();
    const double period = platform_->window().framePeriod();
    double due = busy_ ? now : restDue_;
    if (input_.hasPending() || platform_->graphics().needsRedraw()) due = now;
    due = std::max(due, nextPaced_);
    if (now < due) {
        if (due - now > kPrepareSlack && platform_->graphics().prepareAhead()) return {true, 0.0};
        return {true, due - now};
    }
    nextPaced_ = std::max(nextPaced_ + period, now + period - kPaceSlack);
    pumped_ = true;
    if (!frame()) return {false, 0.0};
    rested_ = !busy_;
    if (rested_) restDue_ = now + restWait();
    return {true, 0.0};
}

void Runtime::runLoop() {
    for (;;) {
        const LoopPass pass = loopPass();
        if (!pass.running) return;
        if (pass.waitSeconds > 0.0) platform_->window().waitEvents(pass.waitSeconds);
    }
}

bool Runtime::loadSceneNow(const std::string& name) {
    if (!scenes_.load(name)) return false;
    scenes_.applyPending();
    return true;
}

} // namespace engine
