// Starting a level from a map node: what it hands the play scene, what it stores and what
// it leaves alone, and nodes whose layout lies outside the catalogue.

#include "GameFixture.h"

#include "board/MahjongLevels.h"
#include "services/Level.h"
#include "services/MapLevelManager.h"

#include <algorithm>

namespace services_test {
namespace {

using GameSettings::CurrentState;
using GameSettings::LevelTypes;
using GameSettings::MapSkins;
using GameSettings::StaticSettingsForMap;

class LevelTest : public GameTest {
protected:
    MapLevelManager& manager() { return component<MapLevelManager>("Content"); }

    // The first node that plays that layout file.
    Level& nodeFor(LevelTypes type, int levelName) {
        for (const engine::ObjectRef& o : manager().MapLevels) {
            Level* level = o->getComponent<Level>();
            if (level->LevelType == type && level->LevelName == levelName) return *level;
        }
        throw std::runtime_error("no map node plays that layout");
    }

    // A tap on the node, once the map is scrolled to show it.
    void tap(Level& level) {
        auto& content = component<engine::UIRect>("Content");
        content.anchoredPosition.y = 960.0f - level.gameObject().getComponent<engine::UIRect>()->anchoredPosition.y;
        game().frames(1);
        game().tapObject(level.gameObject().name());
    }
};

TEST_F(LevelTest, StartHandsThePlaySceneTheNodesFileScaleModeAndSkin) {
    struct Case {
        LevelTypes type;
        int levelName;
        const char* file;
    };
    for (const Case c : {Case{LevelTypes::Dubleside, 7, "d7"}, Case{LevelTypes::Singleside, 12, "s12"}}) {
        SCOPED_TRACE(c.file);
        restart().runtime().prefs().setInt("Sound", 1);
        runtime().prefs().setInt("CompletedLevels", 100);
        run("scene Map");
        Level& level = nodeFor(c.type, c.levelName);
        const int number = level.LevelNumber;
        const bool inside = level.MapSkin == MapSkins::Inside;
        // List position levelName - 1; its neighbours have other scales, so a wrong
        // position would show.
        const auto& catalogue = *CurrentState::levels;
        const auto at = static_cast<std::size_t>(c.levelName - 1);
        auto scaleAt = [&](std::size_t i) {
            return c.type == LevelTypes::Dubleside ? catalogue.DualLevels.at(i).size
                                                   : catalogue.SingleLevels.at(i).size;
        };
        const float scale = scaleAt(at);
        ASSERT_NE(scaleAt(at - 1), scale);
        ASSERT_NE(scaleAt(at + 1), scale);
        CurrentState::gui_switcher1 = !inside;
        CurrentState::gui_switcher2 = c.type == LevelTypes::Dubleside;
        sounds();

        tap(level);
        EXPECT_EQ(sceneName(), "dualSideGame");
        EXPECT_TRUE(StaticSettingsForMap::MapGame);
        EXPECT_EQ(StaticSettingsForMap::CurrentLevelNumber, number);
        EXPECT_EQ(c.type == LevelTypes::Dubleside ? StaticSettingsForMap::SelectedDualLevelFile
                                                  : StaticSettingsForMap::SelectedSingleLevelFile,
                  c.file);
        EXPECT_EQ(StaticSettingsForMap::size, scale);
        EXPECT_EQ(CurrentState::gui_switcher2, c.type == LevelTypes::Singleside);
        EXPECT_EQ(CurrentState::gui_switcher1, inside);
        const auto played = sounds();
        EXPECT_NE(std::find(played.begin(), played.end(), "ButtonClickSound"), played.end());
        // The free-play choice and the settings file stay as free play left them.
        EXPECT_EQ(CurrentState::SelectedDualLevelFile, "");
        EXPECT_EQ(CurrentState::SelectedSingleLevelFile, "");
        EXPECT_FALSE(std::filesystem::exists(dataDir() / "game.settings"));
    }
}

TEST_F(LevelTest, StartHidesTheMapAndShowsTheLoadingIndicatorSilentlyWhenSoundIsOff) {
    start().runtime().prefs().setInt("Sound", 0);
    run("scene Map");
    Level& level = nodeFor(LevelTypes::Dubleside, 1);
    sounds();
    level.StartLevel();
    EXPECT_FALSE(object("Content").activeSelf());
    EXPECT_TRUE(object("Loading").activeSelf());
    EXPECT_TRUE(runtime().scenes().loadPending());
    game().frames(1);
    EXPECT_EQ(sceneName(), "dualSideGame");
    EXPECT_TRUE(sounds().empty());
}

// A node beyond its catalogue list (a settings file older than the map keeps its stored
// catalogue whole) takes its scale from its layout file's head; a node whose file does
// not exist does nothing but say so.
TEST_F(LevelTest, NodeOutsideTheCatalogueTakesItsScaleFromItsFileOrDoesNotStart) {
    const std::string small = "small\n1\n1\n2\n4\n11\n";
    for (const char* name : {"d1", "d2", "d3", "s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8"}) writeLevel(name, small);
    // Four rows of five: the catalogue's scale for one layer is 1.2. d4 to d6 are missing,
    // so the double-sided list ends at d3.
    writeLevel("d7", "beyond\n1\n4\n5\n4\n11111\n11111\n11111\n11111\n");
    start().runtime().prefs().setInt("CompletedLevels", 100);
    run("scene Map");
    ASSERT_EQ(CurrentState::levels->DualLevels.size(), 3u);

    Level& beyond = nodeFor(LevelTypes::Dubleside, 7);
    const std::size_t beyondAt = static_cast<std::size_t>(beyond.LevelNumber - 1);
    EXPECT_FLOAT_EQ(StaticSettingsForMap::MapLevelsArr.at(beyondAt).size, 1.2f);

    Level& missing = nodeFor(LevelTypes::Dubleside, 4);
    const int errors = errorLines();
    tap(missing);
    EXPECT_EQ(sceneName(), "Map");
    EXPECT_EQ(errorLines(), errors + 1);
    EXPECT_TRUE(logged("Levels/d4"));
    EXPECT_FALSE(StaticSettingsForMap::MapGame);
    EXPECT_FALSE(hasPref("MapPosition"));
    EXPECT_TRUE(active("Content"));

    tap(beyond);
    EXPECT_EQ(sceneName(), "dualSideGame");
    EXPECT_EQ(StaticSettingsForMap::SelectedDualLevelFile, "d7");
    EXPECT_FLOAT_EQ(StaticSettingsForMap::size, 1.2f);
}

TEST_F(LevelTest, ClosedNodesDoNotStart) {
    start().runtime().prefs().setInt("CompletedLevels", 2);
    run("scene Map\ntap-object Level4");
    EXPECT_EQ(sceneName(), "Map");
    EXPECT_FALSE(StaticSettingsForMap::MapGame);
    EXPECT_FALSE(hasPref("MapPosition"));
    for (const char* node : {"Level2", "Level3"}) {
        SCOPED_TRACE(node);
        restart().runtime().prefs().setInt("CompletedLevels", 2);
        run(std::string("scene Map\ntap-object ") + node);
        EXPECT_EQ(sceneName(), "dualSideGame") << "completed and open nodes play";
    }
}

// The whole round: node 1 from the map, won, and back on the map with node 2 open where
// the map was left.
TEST_F(LevelTest, WinningNodeOneOpensNodeTwo) {
    writeLevel("s1", "pair\n1\n1\n2\n4\n11\n");
    for (const char* name : {"d1", "d2", "s2"}) writeLevel(name, "square\n1\n2\n2\n4\n11\n11\n");
    start().run("scene Map");
    component<engine::UIRect>("Content").anchoredPosition.y = -120.0f;
    run("frames 1\ntap-object Level1\nwait 0.6");
    ASSERT_EQ(sceneName(), "dualSideGame");
    EXPECT_EQ(StaticSettingsForMap::CurrentLevelNumber, 1);

    std::vector<std::string> blocks;
    for (const engine::GameObject* block : game().scene().findAllWithTag("block")) blocks.push_back(block->name());
    ASSERT_EQ(blocks.size(), 2u);
    for (const std::string& block : blocks) game().tapObject(block);
    run("frames 3");
    ASSERT_TRUE(game().find("winOnMapMessage"));
    EXPECT_EQ(prefInt("CompletedLevels"), 1);
    game().tapObject("messageMapButton");
    run("frames 1");

    ASSERT_EQ(sceneName(), "Map");
    EXPECT_EQ(component<engine::UIRect>("Content").anchoredPosition, engine::Vec2(-3.0f, -120.0f));
    auto& nodes = manager().MapLevels;
    EXPECT_TRUE(nodes[0]->getComponent<Level>()->LevelCompleted->activeSelf());
    EXPECT_TRUE(nodes[1]->getComponent<Level>()->LevelOpened->activeSelf());
    EXPECT_EQ(nodes[1]->transform().localScale(), engine::Vec3(0.7f));
    EXPECT_FALSE(nodes[2]->getComponent<Level>()->LevelOpened->activeSelf());
}

} // namespace
} // namespace services_test
