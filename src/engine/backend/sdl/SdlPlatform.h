#pragma once

#include "engine/Platform.h"
#include "engine/Result.h"

#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class SdlAudioDevice;
class SdlGraphics;
class SdlWindow;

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
    // Whether the frame's samples follow the display's density as SDL reports it (a page's
    // pixel density is the browser's to scale).
    bool readsDisplayDensity = true;
    // Whether pumping the events blocks a little while the app is in the background (a
    // page must never block; the browser paces its loop).
    bool waitsWhileSuspended = true;
};

// The SDL platform's parts, for a test or a benchmark that reads them.
struct SdlParts {
    SdlWindow* window = nullptr;
    SdlGraphics* graphics = nullptr;
    SdlAudioDevice* audio = nullptr;
};

// The SDL window with its OpenGL ES 3 context and input, the SDL renderer and SDL2_mixer
// sound, with `services`; fails (with the reason) when no window or GL context can be had.
// `parts`, when given, learns where the SDL parts are; they live as long as the platform.
Result<std::unique_ptr<Platform>> createSdlPlatform(const SdlPlatformOptions& options,
                                                    std::unique_ptr<DeviceServices> services,
                                                    SdlParts* parts = nullptr);
// The desktop game's platform: the SDL parts with SDL's device services.
Result<std::unique_ptr<Platform>> createSdlPlatform(const SdlPlatformOptions& options, SdlParts* parts = nullptr);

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
