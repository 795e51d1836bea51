#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Reads a whole file through SDL_RWops, which also reaches the APK's assets on Android.
// A folder (where the file system can tell) is no file.
std::optional<std::string> readFileWithSdl(const std::filesystem::path& file);
// Whether the path is a file: asked of the file system where it can look, else whether
// SDL_RWops can open it.
bool fileExistsForSdl(const std::filesystem::path& file);

} // namespace engine
