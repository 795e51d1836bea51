#pragma once

#include "engine/Platform.h"
#include "engine/RenderDefs.h"
#include "engine/Result.h"
#include "engine/backend/sdl/BackendLog.h"
#include "engine/backend/sdl/GraphicsMemory.h"
#include "engine/backend/sdl/RenderStats.h"
#include "engine/backend/sdl/WindowPresent.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace engine {

class ProgramCache;
class Renderer;
class SdlAudio;
class SdlEventTranslator;

struct SdlPlatformOptions {
    glm::ivec2 windowSize{540, 960};
    std::string title; // of the window
    // The name the desktop matches to the app's desktop entry and icon (its desktop id);
    // empty: SDL's default, the program's name.
    std::string appId;
    std::string icon; // window icon, a PNG under assetsDir; none when empty
    std::filesystem::path assetsDir;
    bool hiddenWindow = false; // offscreen tests and benchmarks
    bool vsync = true;         // off for benchmarks, which want every frame they can get
    bool sound = true;
    // Where linked programs are kept as the driver's binaries for the next start; none when
    // empty.
    std::filesystem::path programCache;
    // Real time in seconds; empty: SDL's performance counter. Tests drive the main loop on a
    // clock of their own.
    std::function<double()> clock;
};

// The desktop game's platform: an SDL2 window with an OpenGL ES 3 context, SDL2_mixer
// sound, touch, mouse and key input, and the device services SDL offers.
class SdlPlatform : public Platform {
public:
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    bool headless() const override { return false; }
    void setLog(Log* log) override { log_.attach(log); }
    glm::ivec2 screenSize() const override { return drawable_; }
    bool pumpEvents(Input& input) override;
    void render(Scene& scene, Scene* overlay) override;
    void renderChanged(Scene& scene, Scene* overlay, const LookChanges& changes) override;
    void prefetchPictures(const std::vector<Texture>& pictures) override;
    void registerShape(const ShapeDef& shape) override;
    void registerAtlas(const AtlasDef& atlas) override;
    bool saveScreenshot(const std::filesystem::path& file) override;
    double realTime() const override;
    void waitEvents(double seconds) override;
    double framePeriod() const override { return framePeriod_; }
    bool needsRedraw() const override { return needsRedraw_; }
    bool prepareAhead() override;
    bool suspended() const override;

    void playSound(AudioSource& source, const std::filesystem::path& file) override;
    void stopSound(AudioSource& source) override;
    bool soundPlaying(const AudioSource& source) const override;
    void pauseSounds(bool paused) override;

    bool openURL(const std::string& url) override;
    bool logsOpenedLinks() const override;
    void setScreenAwake(bool awake) override;
    void setInPlay(bool inPlay) override;
    bool endsWithoutNotice() const override;
    bool restoreGraphics() override;
    std::vector<std::string> preferredLocales() const override;
    void setTextLanguage(const std::string& language) override;

    // Pictures presented to the window so far.
    std::uint64_t presentedFrames() const { return presented_; }
    // What the last frame cost: draw calls and instanced copies drawn.
    const RenderStats& lastFrameStats() const;
    // RGBA rows of the last frame, top row first; false before the first frame.
    bool readLastFrame(std::vector<unsigned char>& rgba, glm::ivec2& size) const;
    // Multisampling the frame gets (0 where the driver has none or the screen is dense).
    int samples() const;
    // The screen's density in pixels an inch, as SDL tells it when the window opens or
    // moves to another display (0: unknown); a test may give its own. Takes effect with the
    // next frame.
    void setDensity(float dotsPerInch);
    // Whether the sound device runs: it sleeps while nothing plays.
    bool audioAwake() const;
    // The graphics memory the game has asked for: now, and at its highest. When the
    // environment names a file in QUINTARO_GRAPHICS_MEMORY_REPORT, the peak is written
    // there as the window closes ("textures BYTES" and "render-buffers BYTES" lines), for
    // the memory benchmark.
    GraphicsMemory::Figures graphicsMemory() const { return GraphicsMemory::shared().now(); }
    GraphicsMemory::Figures graphicsMemoryPeak() const { return GraphicsMemory::shared().peak(); }

private:
    friend Result<std::unique_ptr<Platform>> createSdlPlatform(const SdlPlatformOptions&);
    SdlPlatform() = default;
    Result<void> open(const SdlPlatformOptions& options);
    void setIcon(const SdlPlatformOptions& options);
    void updateSizes();
    void updateFramePeriod();
    void updateDensity();
    // Notes what a window event means for drawing and pacing.
    void windowEvent(const SDL_Event& event);
    // Copies the frame to the window (only what changed where the platform allows) and swaps.
    void present();

    BackendLog log_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool sdlStarted_ = false;
    glm::ivec2 drawable_{0, 0};
    std::unique_ptr<SdlEventTranslator> translator_;
    std::unique_ptr<ProgramCache> programCache_;
    std::unique_ptr<Renderer> renderer_;
    std::string textLanguage_ = "English";
    std::filesystem::path assetsDir_;
    // Everything registered with the renderer, for a new one after a lost GPU context.
    std::vector<ShapeDef> shapes_;
    std::vector<AtlasDef> atlases_;
    std::unique_ptr<SdlAudio> audio_;
    WindowPresent windowPresent_;
    std::function<double()> clock_;
    double framePeriod_ = 1.0 / 60.0;
    bool needsRedraw_ = true;
    bool pollingWait_ = false; // the video driver has no event wait of its own
    std::uint64_t presented_ = 0;
};

// A window with an OpenGL ES 3 context, SDL2 sound and input; fails (with the reason) when
// no window or GL context can be had.
Result<std::unique_ptr<Platform>> createSdlPlatform(const SdlPlatformOptions& options);

// The data folder SDL gives an app of an organisation ("<prefs>/<organisation>/<app>/").
std::filesystem::path sdlDataFolder(const std::string& organisation, const std::string& app);

// The folder of the running program as SDL finds it; none where SDL cannot tell (Android,
// whose assets live in the APK).
std::optional<std::filesystem::path> sdlBasePath();

// Reads a whole asset file through SDL_RWops (the APK's assets on Android); for
// Resources::setFileReader.
std::optional<std::string> sdlReadFile(const std::filesystem::path& file);
// Whether such an asset file exists; for Resources::setFileProbe.
bool sdlFileExists(const std::filesystem::path& file);

} // namespace engine
