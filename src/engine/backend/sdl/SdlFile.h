#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Reads a whole file through SDL_RWops, which also reaches the APK's assets on Android.
std::optional<std::string> readFileWithSdl(const std::filesystem::path& file);
// Whether SDL_RWops can open the file.
bool fileExistsForSdl(const std::filesystem::path& file);

} // namespace engine
