#pragma once

// A headless game for tests: a runtime on a fresh data folder, driven the way a player
// (or the script driver) drives it.

#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/ScriptDriver.h"
#include "engine/StateDump.h"
#include "engine/backend/headless/HeadlessPlatform.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace testing_support {

struct TestRuntimeOptions {
    std::filesystem::path assetsDir = QUINTARO_ASSETS_DIR;
    // Layout files of the test's own, served as the game's "Levels/" resources.
    std::optional<std::filesystem::path> levelsDir;
    // The "--lang" of the run; empty: the device's language, from `locales`.
    std::string language = "English";
    std::vector<std::string> locales;
    std::uint64_t seed = 1;
    glm::ivec2 screen{1080, 1920};
};

class TestRuntime {
public:
    explicit TestRuntime(const std::filesystem::path& dataDir, TestRuntimeOptions options = {}) {
        engine::RuntimeConfig config;
        config.assetsDir = options.assetsDir;
        if (options.levelsDir) config.mounts.push_back({"Levels/", *options.levelsDir});
        config.dataDir = dataDir;
        config.language = options.language;
        config.seed = options.seed;
        auto platform = engine::createHeadlessPlatform(options.screen, &parts_);
        parts_.services->setPreferredLocales(options.locales);
        runtime_ = std::make_unique<engine::Runtime>(config, std::move(platform));
    }

    engine::Runtime& runtime() { return *runtime_; }
    engine::Scene& scene() { return runtime_->scene(); }
    // The headless platform's parts: the screen and the trips to the background, the text
    // language, the sounds, and what the device was told (in play, screen kept on).
    engine::HeadlessWindow& window() { return *parts_.window; }
    engine::HeadlessGraphics& graphics() { return *parts_.graphics; }
    engine::HeadlessAudio& audio() { return *parts_.audio; }
    engine::HeadlessServices& services() { return *parts_.services; }

    // Runs script commands ("tap 540 960", "wait 0.5", "scene newGame", ...); fails the
    // test on a bad line.
    void run(const std::string& script) {
        std::ostringstream out;
        engine::ScriptDriver driver(*runtime_, out);
        const auto result = driver.run(script);
        ASSERT_TRUE(result.ok()) << engine::ScriptDriver::describe(result.error());
    }
    void frames(int n) { run("frames " + std::to_string(n)); }
    void tapObject(const std::string& name) { run("tap-object " + name); }

    engine::GameObject* find(const std::string& name) { return scene().find(name); }
    nlohmann::json dump() { return engine::dumpState(*runtime_); }

private:
    engine::HeadlessParts parts_;
    std::unique_ptr<engine::Runtime> runtime_;
};

} // namespace testing_support
