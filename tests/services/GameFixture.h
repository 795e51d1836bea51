#pragma once

// The real scenes, headless, on a data folder of the test's own and either the shipped
// layouts or a layout folder of the test's own; restart() is a new process on the same
// data folder.

#include "adsdk/SimulatedNetwork.h"
#include "engine/Animation.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/UI.h"
#include "scenes/GameScenes.h"
#include "services/CurrentState.h"
#include "services/Localization.h"
#include "services/StaticSettingsForMap.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace services_test {

class GameTest : public ::testing::Test {
protected:
    // These tests are about the scenes around the board: the network answers no advert
    // request while they last, so no advert covers a dialog (the adverts have tests of
    // their own).
    void SetUp() override {
        resetProcess();
        adsdk::SimulatedNetwork::set({.fill = true, .latencyFrames = 1 << 30});
    }
    void TearDown() override {
        game_.reset();
        resetProcess();
        adsdk::SimulatedNetwork::useEnvironment();
    }

    // Layouts of the test's own instead of the shipped ones, from the first start on.
    void writeLevel(const std::string& name, const std::string& text) {
        if (!levels_) levels_.emplace();
        std::ofstream(levels_->path() / (name + ".txt"), std::ios::binary) << text;
    }

    testing_support::TestRuntime& start(const std::string& language = "English") {
        game_.reset();
        testing_support::TestRuntimeOptions options;
        if (levels_) options.levelsDir = levels_->path();
        options.language = language;
        game_ = std::make_unique<testing_support::TestRuntime>(data_.path(), options);
        scenes::registerGameScenes(game_->runtime());
        return *game_;
    }

    // Ends the process and starts a new one on the same data folder.
    testing_support::TestRuntime& restart(const std::string& language = "English") {
        game_.reset();
        resetProcess();
        return start(language);
    }

    testing_support::TestRuntime& game() { return *game_; }
    engine::Runtime& runtime() { return game_->runtime(); }
    void run(const std::string& script) { game_->run(script); }
    std::string sceneName() { return game_->scene().name(); }

    engine::GameObject& object(const std::string& name) {
        engine::GameObject* o = game_->find(name);
        if (!o) throw std::runtime_error("no object named " + name + " in scene " + sceneName());
        return *o;
    }
    bool active(const std::string& name) { return object(name).activeInHierarchy(); }
    template <class T>
    T& component(const std::string& objectName) {
        T* c = object(objectName).getComponent<T>();
        if (!c) throw std::runtime_error(objectName + " lacks the component asked for");
        return *c;
    }
    std::string uiText(const std::string& name) { return component<engine::UIText>(name).text; }

    int prefInt(const char* key) { return runtime().prefs().getInt(key); }
    bool hasPref(const char* key) { return runtime().prefs().hasKey(key); }
    bool logged(const std::string& text) { return runtime().log().contains(text); }
    // The lines logged exactly so, in order.
    std::vector<std::string> linesLike(const std::string& prefix) {
        std::vector<std::string> out;
        for (const auto& line : runtime().log().lines())
            if (line.text.rfind(prefix, 0) == 0) out.push_back(line.text);
        return out;
    }
    int errorLines() {
        int n = 0;
        for (const auto& line : runtime().log().lines()) n += line.level == engine::Log::Level::Error;
        return n;
    }
    std::vector<std::string> sounds() { return runtime().audio().takeSinceLastDump(); }

    static void resetProcess() {
        GameSettings::CurrentState::reset();
        GameSettings::StaticSettingsForMap::reset();
        Tavren::Localization::resetForTests();
    }

    const std::filesystem::path& dataDir() const { return data_.path(); }

private:
    testing_support::TempDir data_;
    std::optional<testing_support::TempDir> levels_;
    std::unique_ptr<testing_support::TestRuntime> game_;
};

} // namespace services_test
