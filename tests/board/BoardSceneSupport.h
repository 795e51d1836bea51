#pragma once

// A headless scene for the board's scene side: block templates registered, an empty
// "pyramid" board container, layout files written into a folder of the test's own, and the
// shared state back at its process-start values.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../support/TestRuntime.h"
#include "BoardFixtures.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "scenes/BlockTemplates.h"
#include "services/CurrentState.h"

namespace levels::test {

// A position rounded to a thousandth, so placements compare equal despite float noise.
inline engine::Vec3 near(engine::Vec3 v) { return glm::round(v * 1000.0f) / 1000.0f; }

class BoardScene {
public:
    BoardScene() : runtime_(data_.path(), options(levels_.path())) {
        GameSettings::CurrentState::reset();
        GameSettings::StaticSettingsForMap::reset();
        scenes::registerBlockTemplates(runtime_.runtime());
        runtime_.runtime().scenes().registerScene("board", [](engine::Scene& s) { s.createObject("pyramid"); });
        runtime_.runtime().loadSceneNow("board");
        // Start with an empty log: the art may be missing from a fresh checkout.
        log().clear();
    }
    ~BoardScene() {
        GameSettings::CurrentState::reset();
        GameSettings::StaticSettingsForMap::reset();
    }

    void writeLevel(const std::string& name, const std::string& text) {
        std::ofstream(levels_.path() / (name + ".txt"), std::ios::binary) << text;
    }
    void removeLevel(const std::string& name) { std::filesystem::remove(levels_.path() / (name + ".txt")); }

    engine::Runtime& runtime() { return runtime_.runtime(); }
    engine::Scene& scene() { return runtime_.scene(); }
    engine::Log& log() { return runtime().log(); }
    engine::GameObject& pyramid() { return *scene().find("pyramid"); }
    void frames(int n) { runtime_.frames(n); }

    int errorLines() {
        int n = 0;
        for (const auto& line : log().lines())
            if (line.level == engine::Log::Level::Error) ++n;
        return n;
    }

    // Direct children of `parent` named `name`.
    static int childrenNamed(const engine::GameObject& parent, const std::string& name) {
        int n = 0;
        for (engine::Transform* child : parent.transform().children())
            if (child->gameObject().name() == name) ++n;
        return n;
    }

private:
    static testing_support::TestRuntimeOptions options(const std::filesystem::path& levelsDir) {
        testing_support::TestRuntimeOptions o;
        o.levelsDir = levelsDir;
        return o;
    }

    testing_support::TempDir data_;
    testing_support::TempDir levels_;
    testing_support::TestRuntime runtime_;
};

} // namespace levels::test
