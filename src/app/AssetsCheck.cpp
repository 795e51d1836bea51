/*
 * Tries out an assets folder by starting the game's first scene in a throwaway headless runtime
 * and reading the result from that runtime's log. The cheap tests run first: the folder, then its
 * fallback string table, and only then the scene. The first failing step returns its error, while
 * textures are gathered so that one message names them all.
 */
#include "app/AssetsCheck.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/backend/headless/HeadlessPlatform.h"
#include "scenes/GameScenes.h"
#include "services/Localization.h"

#include <filesystem>
#include <string_view>
#include <unistd.h>

namespace app {

namespace {

// Only log lines that begin with exactly this text count as missing textures, so it has to match
// the logged wording character for character.
constexpr std::string_view kMissingTexture = "missing texture: ";
constexpr const char* kFallbackTable = "Localization/English.xml";

// A data folder of its own for the check, removed afterwards.
class ScratchFolder {
public:
    // The process id keeps two games started together apart: process 4321 uses
    // "quintaro-assets-check-4321".
    ScratchFolder() : path_(base() / ("quintaro-assets-check-" + std::to_string(::getpid()))) {}
    ~ScratchFolder() {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would remove the same folder a second time, possibly while the first is still in use.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    static std::filesystem::path base() {
        std::error_code ec;
        std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
        return ec ? std::filesystem::path("/tmp") : temp;
    }

    std::filesystem::path path_;
};

} // namespace

engine::Result<void> checkAssets(const engine::RuntimeConfig& config) {
    const std::string folder = config.assetsDir.string();
    std::error_code ec;
    if (!std::filesystem::is_directory(config.assetsDir, ec))
        return engine::Error{"the assets folder " + folder + " is not there"};

    // Declared before the runtime, so it is destroyed after it and the folder outlives everything
    // the runtime does there.
    const ScratchFolder scratch;
    engine::RuntimeConfig scratchConfig = config;
    scratchConfig.dataDir = scratch.path();
    scratchConfig.echoLog = false;
    engine::Runtime runtime(scratchConfig, engine::createHeadlessPlatform(glm::ivec2(1080, 1920)));

    const std::optional<std::string> table = runtime.resources().loadText(kFallbackTable);
    if (!table) return engine::Error{"the assets folder " + folder + " has no string table " + kFallbackTable};
    if (auto read = Tavren::Localization::ParseTable(*table); !read)
        return engine::Error{"the string table " + (config.assetsDir / kFallbackTable).string() +
                             " cannot be read: " + read.error().message};

    scenes::registerGameScenes(runtime);
    // Taken after registration, so only lines logged while the scene loads are searched.
    const std::size_t before = runtime.log().lines().size();
    const std::string start = runtime.scenes().nameAt(0).value_or("");
    if (!runtime.loadSceneNow(start)) return engine::Error{"no start scene is registered"};
    std::string missing;
    const auto& lines = runtime.log().lines();
    for (std::size_t i = before; i < lines.size(); ++i) {
        const std::string& text = lines[i].text;
        if (text.rfind(kMissingTexture, 0) != 0) continue;
        missing += (missing.empty() ? "" : ", ") + text.substr(kMissingTexture.size());
    }
    if (!missing.empty())
        return engine::Error{"the assets folder " + folder + " lacks textures of the start scene \"" + start +
                             "\": " + missing};
    return {};
}

} // namespace app
