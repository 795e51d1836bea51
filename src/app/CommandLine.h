#pragma once

#include "engine/Result.h"

#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct CommandLine {
    bool headless = false;
    std::optional<std::filesystem::path> assets;
    std::optional<std::filesystem::path> levels;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::string> lang;
    std::optional<std::uint64_t> seed;
    std::optional<glm::ivec2> size;
    std::optional<std::filesystem::path> script;
    std::optional<int> frames;
    std::optional<std::filesystem::path> screenshot;
    bool verbose = false;
    bool help = false;
};

// The options, or what is wrong with the first bad argument.
engine::Result<CommandLine> parseCommandLine(const std::vector<std::string>& args);
const char* usageText();

} // namespace app
