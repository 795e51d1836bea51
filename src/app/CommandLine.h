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
    bool version = false;
};

// The options, or what is wrong with the first bad argument.
engine::Result<CommandLine> parseCommandLine(const std::vector<std::string>& args);
// The two lines shown after a bad option.
const char* usageText();
// --help: what the program is, every option, where its files are, its exit statuses.
// The manual page is made from this text.
const char* helpText();
// --version: "quintaro VERSION".
const char* versionText();

} // namespace app
