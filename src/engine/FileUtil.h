#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::optional<std::string> readWholeFile(const std::filesystem::path& path);

// Writes a temporary file beside the target, flushes it to disk and renames it over the
// target, so a crash or a full disk never leaves a torn file. Returns an error text on
// failure; the old file then stays as it was.
std::optional<std::string> writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

} // namespace engine
