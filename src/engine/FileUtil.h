#pragma once

#include "engine/Result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::optional<std::string> readWholeFile(const std::filesystem::path& path);

// Writes a temporary file beside the target, flushes it to disk and renames it over the
// target, so a crash or a full disk never leaves a torn file. On failure the old file
// stays as it was.
Result<void> writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Moves a file that cannot be used out of the way as "<file>.bad", or "<file>.bad2",
// "<file>.bad3", ... when earlier ones are there, so that no kept-aside file is ever
// overwritten. Gives the new name, or why the file could not be moved (it then stays).
Result<std::filesystem::path> keepAside(const std::filesystem::path& file);

} // namespace engine
