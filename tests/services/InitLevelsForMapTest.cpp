/*
 * Opens a map scene whose one object carries InitLevelsForMap and checks the catalogue it leaves
 * in CurrentState. The component builds the lists from the layout files in a temporary folder and,
 * when the settings editor finds a stored file, puts the stored catalogue in their place with
 * newer layouts added. CurrentState is static, so it is reset around each test, and a reset
 * followed by a new editor stands for a new process on the same data folder.
 */
#include "services/InitLevelsForMap.h"

#include "board/MahjongLevels.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "services/CurrentState.h"
#include "services/SettingsEditor.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using GameSettings::CurrentState;
using GameSettings::SettingsEditor;
using testing_support::TempDir;
using testing_support::TestRuntime;

// Two layers, the first of 2 rows by 4 columns: scale 1.455.
const char* const kLayout = "Example\n2\n2\n4\n4\n1111\n1111\n1\n2\n3\n11\n";

// A map scene holding only the set-up component, on layout files of the test's own.
class MapSetUp : public ::testing::Test {
protected:
    MapSetUp() : game_(data_.path(), options(levels_.path())) {
        game_.runtime().scenes().registerScene(
            "Map", [](engine::Scene& scene) { scene.createObject("levels").addComponent<InitLevelsForMap>(); });
    }
    void SetUp() override {
        CurrentState::reset();
        // Two d files and one s file give the list sizes the tests expect: two double-sided
        // levels, one single-sided.
        writeLevel("d1");
        writeLevel("d2");
        writeLevel("s1");
    }
    void TearDown() override { CurrentState::reset(); }

    void writeLevel(const std::string& name) {
        std::ofstream(levels_.path() / (name + ".txt"), std::ios::binary) << kLayout;
    }
    void openMap() { game_.run("scene Map"); }

    static testing_support::TestRuntimeOptions options(const std::filesystem::path& levels) {
        testing_support::TestRuntimeOptions o;
        o.levelsDir = levels;
        return o;
    }

    TempDir data_;
    TempDir levels_;
    // Declared last: it is built from the paths of both folders and is destroyed before they are.
    TestRuntime game_;
};

TEST_F(MapSetUp, FirstRunBuildsTheCatalogueFromTheLayouts) {
    CurrentState::editor = std::make_shared<SettingsEditor>(game_.runtime().app().dataPath(), game_.runtime().log());
    CurrentState::SelectedDualLevelFile = "d2";
    openMap();
    ASSERT_TRUE(CurrentState::levels);
    ASSERT_EQ(CurrentState::levels->DualLevels.size(), 2u);
    ASSERT_EQ(CurrentState::levels->SingleLevels.size(), 1u);
    EXPECT_EQ(CurrentState::levels->DualLevels[1].fileName, "d2");
    EXPECT_FLOAT_EQ(CurrentState::levels->SingleLevels[0].size, 1.455f);
    EXPECT_EQ(CurrentState::SelectedDualLevelFile, "d2") << "no file: nothing else changes";
    // Settings stays empty because no settings file was there to load.
    EXPECT_FALSE(CurrentState::editor->Settings);
}

TEST_F(MapSetUp, StoredCatalogueTakesThePlaceOfTheBuiltOne) {
    CurrentState::editor = std::make_shared<SettingsEditor>(game_.runtime().app().dataPath(), game_.runtime().log());
    openMap();
    // Changed only in memory, so the mark and the switch reach the second opening through the save
    // below and no other way.
    CurrentState::levels->DualLevels[0].solved = true;
    CurrentState::gui_switcher1 = true;
    CurrentState::editor->SaveSettingsToDisk();

    // A level added to the resources after the file was written appears after the stored
    // ones, which keep their marks.
    writeLevel("d3");
    // Without this reset the checks below could pass on values left in memory instead of values
    // read from disk.
    CurrentState::reset();
    CurrentState::editor = std::make_shared<SettingsEditor>(game_.runtime().app().dataPath(), game_.runtime().log());
    openMap();
    ASSERT_EQ(CurrentState::levels->DualLevels.size(), 3u);
    EXPECT_EQ(CurrentState::levels->DualLevels[2].fileName, "d3");
    EXPECT_FALSE(CurrentState::levels->DualLevels[2].solved);
    EXPECT_TRUE(CurrentState::levels->DualLevels[0].solved);
    EXPECT_TRUE(CurrentState::gui_switcher1);
    // This compares pointers: the loaded settings and the current state must share one catalogue,
    // so that a mark set through one shows in the other.
    EXPECT_EQ(CurrentState::editor->Settings->levels, CurrentState::levels);
}

TEST_F(MapSetUp, MapOpenedWithoutTheMainMenuStillLoads) {
    // No editor is set here, unlike in the tests above, so the scene has to provide one.
    openMap();
    ASSERT_TRUE(CurrentState::editor);
    ASSERT_TRUE(CurrentState::levels);
    EXPECT_EQ(CurrentState::levels->DualLevels.size(), 2u);
}

} // namespace
