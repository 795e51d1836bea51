#pragma once

#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class LookHash;
class Overlay;
class Platform;
class Scene;
struct LookChanges;

struct RuntimeConfig {
    std::filesystem::path assetsDir;
    std::vector<ResourceMount> mounts; // parts of the resource paths served from other folders
    std::filesystem::path dataDir;
    std::string language; // empty: from the platform's locale
    std::uint64_t seed = 0;
    double fixedStep = 1.0 / 60.0; // 0: real time from the platform
    bool echoLog = false;
    // With echoLog, only error lines go to standard error; the rest stays in the log.
    bool echoErrorsOnly = false;
};

// Owns the services and the scene manager and runs frames in the engine's fixed order:
// input snapshot -> the overlay's frame -> start() of new components -> UI presses ->
// update() -> routines -> clips -> deferred destroys -> scene change -> draw. A frame that
// changes the scene draws nothing: no scene is drawn before its components have started.
//
// A window is drawn on demand: a frame draws only when what it would show differs from
// the last picture (the scenes' draw lists, DrawList.h), when input came, or when the window
// lost its picture. Between frames a window's main loop (loopPass) sleeps until input
// arrives or the next timed wake-up: at the display's pace while anything moves, else
// when a routine's wait or a delayed destroy ends or a component asked to be woken.
class Runtime {
public:
    Runtime(RuntimeConfig config, std::unique_ptr<Platform> platform);
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    ~Runtime();

    Time& time() { return time_; }
    Input& input() { return input_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    Prefs& prefs() { return *prefs_; }
    Resources& resources() { return resources_; }
    Application& app() { return *app_; }
    Audio& audio() { return audio_; }
    SceneManager& scenes() { return scenes_; }
    Platform& platform() { return *platform_; }
    const RuntimeConfig& config() const { return config_; }
    // The step of game time per frame from here on; 0: real time from the platform.
    void setFixedStep(double step) { config_.fixedStep = step; }

    // The loaded scene; an empty one before the first load.
    Scene& scene();
    // The scene over every scene (Overlay.h), made on first use; overlayIfAny() is null
    // until then.
    Scene& overlay();
    Scene* overlayIfAny() const;
    glm::ivec2 screenSize() const;
    // Reads the scene and the overlay (its UI) into their draw lists, which the platform
    // draws; the loop does it before each frame it draws. With `look` and `changes`, also
    // their hash and what differs from the last picture.
    void buildDrawLists(LookHash* look = nullptr, LookChanges* changes = nullptr);

    // Runs one frame. Returns false once the app has quit, the window was closed or the
    // process was told to stop (StopSignal.h); the scene hears onApplicationQuit once, then.
    // While the platform is suspended (in the background, minimised) a frame runs nothing:
    // game time, routines and clips stand still and sounds are paused.
    bool frame();

    // One pass of a window's main loop on real time (fixed step 0): takes the input that
    // came, runs a frame when one is due, and tells how long the caller may sleep before
    // the next pass; Platform::waitEvents sleeps so, waking early on input. A browser's
    // loop calls it once per animation frame and ignores the wait.
    struct LoopPass {
        bool running = true;
        double waitSeconds = 0.0;
    };
    LoopPass loopPass();
    // Passes until the app quits or the window closes, sleeping between them.
    void runLoop();
    // For a component whose changes no clip or routine announces: the next frame comes at
    // the display's pace (it counts frames, say)...
    void requestFrame() { frameRequested_ = true; }
    // ...or once game time reaches `gameTime` (a clock label's next second).
    void requestFrameAt(double gameTime);
    bool suspended() const { return suspended_; }
    // Loads a scene now, as if at the end of a frame.
    bool loadSceneNow(const std::string& name);
    // Runs when the runtime goes, after its last scene and before its services: for
    // holders outside it (the game's static ones) that were handed its services.
    void atExit(std::function<void()> leave) { atExit_.push_back(std::move(leave)); }
    bool running() const { return !app_->quitRequested() && !closed_; }

private:
    RuntimeConfig config_;
    std::unique_ptr<Platform> platform_;
    Log log_;
    Time time_;
    Input input_;
    Random random_;
    Resources resources_;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<Application> app_;
    Audio audio_;
    SceneManager scenes_;
    std::unique_ptr<Scene> empty_;
    std::unique_ptr<Overlay> overlay_;
    std::vector<std::function<void()>> atExit_;
    // Tells the scene that the app is closing, once.
    void finish();

    bool closed_ = false;
    bool finished_ = false;
    bool suspended_ = false;
    double lastRealTime_ = -1.0;

    // Drawing on demand and the loop's schedule.
    bool drawIfChanged();
    double restWait();
    std::uint64_t lastLook_ = 0;
    glm::ivec2 lastScreen_{0, 0};
    bool drawnOnce_ = false;
    bool forceDraw_ = true;
    bool busy_ = true;    // the last frame moved something: the next one follows at the display's pace
    bool rested_ = false; // the loop slept after the last frame: the clock passes over that time
    bool frameRequested_ = false;
    bool pumped_ = false;
    std::optional<double> requestedWake_; // game time
    double nextPaced_ = -1e9;             // real time before which no frame starts
    double restDue_ = 0.0;                // real time the next frame is due while nothing moves
};

} // namespace engine
