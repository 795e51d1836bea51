#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using testing_support::TempDir;

// Notes, at every draw, the scene drawn and whether any of its components had not yet
// started: a frame of a scene before its set-up.
class DrawRecorder : public engine::HeadlessPlatform {
public:
    struct Draw {
        std::string scene;
        bool allStarted = true;
    };
    void render(engine::Scene& scene, engine::Scene*) override {
        Draw draw{scene.name()};
        for (const auto& object : scene.objects())
            for (const auto& component : object->components())
                if (!component->started()) draw.allStarted = false;
        draws.push_back(draw);
    }
    std::vector<Draw> draws;
};

// Loads "next" from its first update, as a button would.
struct Leaver : engine::Component {
    void update() override { scenes().load("next"); }
};
struct Waiting : engine::Component {};

TEST(Runtime, NoSceneIsDrawnBeforeItsComponentsHaveStarted) {
    TempDir dir;
    engine::RuntimeConfig config;
    config.assetsDir = QUINTARO_ASSETS_DIR;
    config.dataDir = dir.path();
    auto platform = std::make_unique<DrawRecorder>();
    DrawRecorder& recorder = *platform;
    engine::Runtime runtime(config, std::move(platform));
    runtime.scenes().registerScene("first", [](engine::Scene& s) { s.createObject("leaver").addComponent<Leaver>(); });
    runtime.scenes().registerScene("next", [](engine::Scene& s) { s.createObject("setup").addComponent<Waiting>(); });
    ASSERT_TRUE(runtime.loadSceneNow("first"));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(runtime.frame());

    ASSERT_FALSE(recorder.draws.empty());
    EXPECT_EQ(recorder.draws.back().scene, "next");
    for (std::size_t i = 0; i < recorder.draws.size(); ++i)
        EXPECT_TRUE(recorder.draws[i].allStarted) << "draw " << i << " of \"" << recorder.draws[i].scene << "\"";
}

} // namespace
