#pragma once

#include "engine/Platform.h"

#include <filesystem>
#include <glm/vec2.hpp>
#include <memory>
#include <string>

namespace engine {

struct SdlPlatformOptions {
    glm::ivec2 windowSize{540, 960};
    std::string title = "Quintaro";
    std::filesystem::path assetsDir;
    bool hiddenWindow = false; // offscreen tests and benchmarks
};

// A window with an OpenGL ES 3 context, SDL2 sound and input. Returns null (with the
// reason in `error`) when no window or GL context can be had.
std::unique_ptr<Platform> createSdlPlatform(const SdlPlatformOptions& options, std::string& error);

// The data folder SDL gives the app ("<prefs>/Tavren/Quintaro/").
std::filesystem::path sdlDataFolder();

} // namespace engine
