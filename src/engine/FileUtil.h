#pragma once

#include "engine/Result.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The most bytes each kind of outside file may hold, checked before a byte is read.
namespace fileCap {
inline constexpr std::size_t kLayout = std::size_t{1} << 20;   // a layout text
inline constexpr std::size_t kDataFile = std::size_t{8} << 20; // settings, prefs, statistics, the kept game
inline constexpr std::size_t kTable = std::size_t{8} << 20;    // string tables, the atlas index, scripts
inline constexpr std::size_t kAsset = std::size_t{64} << 20;   // textures and sounds
} // namespace fileCap

// Reads a regular file of at most `cap` bytes. A pipe, a device or a folder in its place is
// refused without waiting on it, and a file over the cap without reading it.
Result<std::string> readBoundedFile(const std::filesystem::path& path, std::size_t cap);

// readBoundedFile with the largest cap (assets), for callers that only need the text or nothing.
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

// Writes a temporary file of a unique name beside the target (created new, never through a
// link planted there), flushes it to disk, renames it over the target and flushes the
// folder, so a crash or a full disk never leaves a torn file. On failure the old file stays
// as it was.
Result<void> writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Moves a file that cannot be used out of the way as "<file>.bad", or "<file>.bad2",
// "<file>.bad3", ... when earlier ones are there, so that no kept-aside file is ever
// overwritten. Gives the new name, or why the file could not be moved (it then stays).
Result<std::filesystem::path> keepAside(const std::filesystem::path& file);

} // namespace engine
