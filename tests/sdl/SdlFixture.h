#pragma once

// A real window (hidden, offscreen by default) with the game's runtime on it, for tests
// that look at the pixels the renderer produces.

#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/backend/sdl/SdlAudioDevice.h"
#include "engine/backend/sdl/SdlGraphics.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "scenes/render/BlockLook.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

namespace sdl_testing {

struct Rgb {
    int r = 0, g = 0, b = 0;
    int distance(Rgb o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

class SdlRenderFixture : public ::testing::Test {
protected:
    virtual glm::ivec2 windowSize() const { return {360, 640}; }
    virtual bool sound() const { return false; }
    virtual std::filesystem::path assetsDir() { return QUINTARO_ASSETS_DIR; }
    // Layout files of the test's own; empty: the shipped ones.
    virtual std::filesystem::path levelsDir() { return {}; }
    // A folder of layout files where `layout` is both free-play levels (d1 and s1), for a
    // levelsDir() of a test's own.
    std::filesystem::path ownLevels(const char* layout) {
        for (const char* name : {"d1.txt", "s1.txt"}) std::ofstream(ownLevels_.path() / name) << layout;
        return ownLevels_.path();
    }
    // The platform's real time; empty: SDL's own clock.
    virtual std::function<double()> clock() { return {}; }

    // Skips the test when no GL context can be had.
    void SetUp() override {
        const glm::ivec2 size = windowSize();
        const std::filesystem::path levels = levelsDir();
        const std::filesystem::path assets = assetsDir();
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::SdlPlatformOptions options;
        options.windowSize = size;
        options.assetsDir = assets;
        options.hiddenWindow = true;
        options.vsync = false;
        options.sound = sound();
        options.clock = clock();
        auto created = engine::createSdlPlatform(options, &parts_);
        if (!created) GTEST_SKIP() << "no OpenGL ES 3 context can be created here: " << created.error().message;
        std::unique_ptr<engine::Platform> platform = std::move(created).value();
        engine::RuntimeConfig config;
        config.assetsDir = assets;
        if (!levels.empty()) config.mounts.push_back({"Levels/", levels});
        config.dataDir = data_.path();
        config.language = "English";
        config.seed = 7;
        runtime_ = std::make_unique<engine::Runtime>(config, std::move(platform));
        // The game's blocks are the renderer's heaviest customers: every test may draw them.
        scenes::registerBlockLook(runtime_->platform(), runtime_->resources(), runtime_->log());
    }

    void TearDown() override { runtime_.reset(); }

    engine::Runtime& runtime() { return *runtime_; }
    engine::SdlWindow& window() { return *parts_.window; }
    engine::SdlGraphics& graphics() { return *parts_.graphics; }
    engine::SdlAudioDevice& audio() { return *parts_.audio; }

    // Registers and loads a scene built by `build`, then runs `frames` frames.
    void show(const std::function<void(engine::Scene&)>& build, int frames = 1) {
        runtime_->scenes().registerScene("fixture", build);
        ASSERT_TRUE(runtime_->loadSceneNow("fixture"));
        run(frames);
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) ASSERT_TRUE(runtime_->frame());
        ASSERT_TRUE(parts_.graphics->readLastFrame(pixels_, size_));
    }

    // Pixel at (x, y) in screen pixels, y up.
    Rgb pixel(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(size_.y - 1 - y) * static_cast<std::size_t>(size_.x) +
                               static_cast<std::size_t>(x)) *
                              4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }
    glm::ivec2 size() const { return size_; }

    // Share of pixels that differ clearly from `reference`.
    double shareDifferentFrom(Rgb reference) const {
        std::size_t n = 0;
        for (int y = 0; y < size_.y; ++y)
            for (int x = 0; x < size_.x; ++x) n += pixel(x, y).distance(reference) > 30;
        return static_cast<double>(n) / static_cast<double>(size_.x * size_.y);
    }

    testing_support::TempDir data_;
    testing_support::TempDir ownLevels_;
    std::unique_ptr<engine::Runtime> runtime_;
    engine::SdlParts parts_;
    std::vector<unsigned char> pixels_;
    glm::ivec2 size_{0, 0};
};

} // namespace sdl_testing
