#pragma once

// A headless game with the real scenes on a data folder and a layout folder of the test's
// own; restart() is a new process on the same data folder.

#include "engine/Animation.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Rendering.h"
#include "scenes/GameScenes.h"
#include "services/CurrentState.h"
#include "services/Localization.h"
#include "services/SettingsEditor.h"
#include "services/StaticSettingsForMap.h"
#include "support/TestRuntime.h"

#include <pugixml.hpp>

#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace frontend_test {

using testing_support::TempDir;
using testing_support::TestRuntime;
using testing_support::TestRuntimeOptions;

// A one-layer layout of `pairs` rows of two blocks: level dN of a fixture folder has N
// pairs, so the number of blocks of a preview tells which level it shows.
inline std::string rowLayout(int pairs) {
    std::string text = "Rows of " + std::to_string(pairs) + "\n1\n" + std::to_string(pairs) + "\n2\n4\n";
    for (int r = 0; r < pairs; ++r) text += "11\n";
    return text;
}

// The text of a key as the shipped table of that language writes it.
inline std::string tableText(const std::string& language, const std::string& key) {
    pugi::xml_document doc;
    const std::string path = std::string(QUINTARO_ASSETS_DIR) + "/Localization/" + language + ".xml";
    if (!doc.load_file(path.c_str(), pugi::parse_default | pugi::parse_ws_pcdata)) return "<no table " + path + ">";
    for (pugi::xml_node entry : doc.document_element().children())
        if (key == entry.attribute("name").value()) return entry.text().get();
    return "<no key " + key + ">";
}

class FrontendTest : public ::testing::Test {
protected:
    void SetUp() override { resetProcess(); }
    void TearDown() override {
        game_.reset();
        resetProcess();
    }

    // Layout files "d1" .. "dN" and "s1" .. "sM" in the test's layout folder.
    void writeLevels(int dual, int single) {
        for (int n = 1; n <= dual; ++n) writeFile(levels_.path() / ("d" + std::to_string(n) + ".txt"), rowLayout(n));
        for (int n = 1; n <= single; ++n) writeFile(levels_.path() / ("s" + std::to_string(n) + ".txt"), rowLayout(n));
    }

    // The shipped layouts instead of the fixture's own, for checks of what players see.
    void useShippedLevels() {
        for (const auto& entry : std::filesystem::directory_iterator(std::string(QUINTARO_ASSETS_DIR) + "/Levels"))
            std::filesystem::copy_file(entry.path(), levels_.path() / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
    }

    TestRuntime& start(const std::string& language = "English", glm::ivec2 screen = {1080, 1920}) {
        game_.reset();
        TestRuntimeOptions options;
        options.levelsDir = levels_.path();
        options.language = language;
        options.screen = screen;
        game_ = std::make_unique<TestRuntime>(data_.path(), options);
        scenes::registerGameScenes(game_->runtime());
        // A stand-in play scene, so that the way into play can be followed.
        game_->runtime().scenes().registerScene("dualSideGame", [](engine::Scene&) {});
        return *game_;
    }

    // Ends the process and starts a new one on the same data folder.
    TestRuntime& restart(const std::string& language = "English") {
        game_.reset();
        resetProcess();
        return start(language);
    }

    TestRuntime& game() { return *game_; }

    static void resetProcess() {
        GameSettings::CurrentState::reset();
        GameSettings::StaticSettingsForMap::reset();
        Tavren::Localization::resetForTests();
    }

    std::filesystem::path settingsFile() const { return data_.path() / "game.settings"; }

    // The settings file as the game would read it; fails the test when there is none.
    GameSettings::FormattedSetting storedSettings() const {
        std::ifstream in(settingsFile(), std::ios::binary);
        EXPECT_TRUE(in.good()) << "no settings file";
        const GameSettings::SettingsEditor::Bytes bytes((std::istreambuf_iterator<char>(in)),
                                                        std::istreambuf_iterator<char>());
        auto decoded = GameSettings::SettingsEditor::BytesToSettings(bytes);
        if (!decoded) {
            ADD_FAILURE() << decoded.error().message;
            return {};
        }
        return std::move(decoded).value();
    }

    engine::GameObject& object(const std::string& name) {
        engine::GameObject* o = game_->find(name);
        if (!o) throw std::runtime_error("no object named " + name + " in scene " + game_->scene().name());
        return *o;
    }
    std::string text(const std::string& name) { return object(name).getComponent<engine::TextMesh>()->text; }
    bool active(const std::string& name) { return object(name).activeInHierarchy(); }
    int countNamed(const std::string& name) {
        int n = 0;
        for (const auto& o : game_->scene().objects())
            if (o->name() == name && !o->destroyed()) ++n;
        return n;
    }
    // Sounds played since the last call, by the names of their objects.
    std::vector<std::string> sounds() { return game_->runtime().audio().takeSinceLastDump(); }
    static bool contains(const std::vector<std::string>& list, const std::string& item) {
        return std::find(list.begin(), list.end(), item) != list.end();
    }
    bool logged(const std::string& text) { return game_->runtime().log().contains(text); }

    // A tap at a screen point, as a finger down in one frame and up in the next.
    void tapAt(engine::Vec2 p) { game_->run("tap " + std::to_string(p.x) + " " + std::to_string(p.y)); }
    engine::Vec2 screenPointOf(const std::string& name) {
        return engine::Vec2(game_->scene().mainCamera()->worldToScreenPoint(object(name).transform().position()));
    }

    static void writeFile(const std::filesystem::path& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }

    TempDir data_;
    TempDir levels_;

private:
    std::unique_ptr<TestRuntime> game_;
};

} // namespace frontend_test
