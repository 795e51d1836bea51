// The campaign map: its set-up from the stored progress and scroll position, its node
// table, scrolling, and the ways back to the main menu.

#include "GameFixture.h"

#include "board/DifficultyTable.h"
#include "board/MahjongLevels.h"
#include "services/CampaignLevelScale.h"
#include "services/Level.h"
#include "services/MapLevelManager.h"

namespace services_test {
namespace {

using GameSettings::LevelTypes;
using GameSettings::MapSkins;
using GameSettings::StaticSettingsForMap;

// The manager and the scrolled rectangle sit on the same object, "Content". The helpers look them
// up on each call instead of keeping them, so they follow the scene through reloads and restarts;
// a reference taken from them should not be kept across a scene change.
class MapTest : public GameTest {
protected:
    MapLevelManager& manager() { return component<MapLevelManager>("Content"); }
    engine::UIRect& content() { return component<engine::UIRect>("Content"); }
    // The index counts from 0 while object names and labels count from 1, so node(11) is
    // "Level12". An index past the end throws.
    Level& node(std::size_t index) { return *manager().MapLevels.at(index)->getComponent<Level>(); }
    std::size_t nodeCount() { return manager().MapLevels.size(); }

    // Scrolls the map so that the node stands in the middle of the screen.
    void scrollTo(std::size_t index) {
        const float y = node(index).gameObject().getComponent<engine::UIRect>()->anchoredPosition.y;
        // Makes the sum of the content's and the node's y equal 960: a node at 1500 puts the
        // content at -540. The frame afterwards lets the game take up the new position before a
        // test taps.
        content().anchoredPosition.y = 960.0f - y;
        game().frames(1);
    }
};

// A missing look counts as not shown. Only the object's own switch is asked, not those of its
// parents.
bool shown(const engine::ObjectRef& look) { return look && look->activeSelf(); }

TEST_F(MapTest, FirstVisitOpensNodeOneAndNumbersTheNodesInMapOrder) {
    start().run("scene Map");
    // Stops the test here if the map is nearly empty, since the loop below would pass without
    // checking anything.
    ASSERT_GE(nodeCount(), 40u);
    for (std::size_t i = 0; i < nodeCount(); ++i) {
        SCOPED_TRACE("node " + std::to_string(i + 1));
        Level& level = node(i);
        EXPECT_EQ(level.LevelNumber, static_cast<int>(i + 1));
        EXPECT_EQ(level.Text->getComponent<engine::UIText>()->text, std::to_string(i + 1));
        // With no stored progress the first node is open and the others are closed. Each node
        // shows exactly one of its three looks.
        EXPECT_EQ(shown(level.LevelOpened), i == 0);
        EXPECT_EQ(shown(level.LevelClosed), i != 0);
        EXPECT_FALSE(shown(level.LevelCompleted));
        const engine::Vec3 scale = level.transform().localScale();
        // The open node alone has the scale 0.7, which sets it apart from the others.
        if (i == 0) EXPECT_EQ(scale, engine::Vec3(0.7f));
        else EXPECT_NE(scale.x, 0.7f);
    }
    // The second node has the label 2 but the LevelName 1, so the two numbers must not be mixed
    // up.
    EXPECT_EQ(node(1).LevelName, 1) << "the labels count the map, not the layout files";
    EXPECT_EQ(content().anchoredPosition, engine::Vec2(-3.0f, 0.0f));
}

TEST_F(MapTest, ProgressShowsWonNodesCompletedAndOpensTheNextOne) {
    struct Case {
        int stored;
        int completed; // nodes shown completed
        int open;      // node shown open, 0 for none
    };
    // This first visit only serves to learn the number of nodes, on which most of the cases
    // depend.
    start().run("scene Map");
    const int count = static_cast<int>(nodeCount());
    // Stored 3 completes nodes 1 to 3 and opens node 4. One less than the count opens the last
    // node, and the full count or more leaves none open. A negative value counts as no progress,
    // so node 1 is open.
    for (const Case c : {Case{3, 3, 4}, Case{count - 1, count - 1, count}, Case{count, count, 0},
                         Case{count + 5, count, 0}, Case{-2, 0, 1}}) {
        SCOPED_TRACE("CompletedLevels " + std::to_string(c.stored));
        // The value has to be stored between the restart and the scene, because the map takes its
        // progress from the preferences when it is set up.
        restart().runtime().prefs().setInt("CompletedLevels", c.stored);
        run("scene Map");
        for (std::size_t i = 0; i < nodeCount(); ++i) {
            const int number = static_cast<int>(i) + 1;
            SCOPED_TRACE("node " + std::to_string(number));
            EXPECT_EQ(shown(node(i).LevelCompleted), number <= c.completed);
            EXPECT_EQ(shown(node(i).LevelOpened), number == c.open);
            // A node is closed when it is neither completed nor open, so the three checks together
            // cover each node exactly once.
            EXPECT_EQ(shown(node(i).LevelClosed), number > c.completed && number != c.open);
            // Comparing the two truths checks both ways: the open node has the scale, and no other
            // node has it.
            EXPECT_EQ(node(i).transform().localScale().x == 0.7f, number == c.open);
        }
    }
}

TEST_F(MapTest, NodeTableCopiesTheNodesWithTheirCatalogueScales) {
    start().run("scene Map");
    const auto& catalogue = *GameSettings::CurrentState::levels;
    // The sizes have to match before the loop, which indexes the table without a range check.
    ASSERT_EQ(StaticSettingsForMap::MapLevelsArr.size(), nodeCount());
    for (std::size_t i = 0; i < nodeCount(); ++i) {
        SCOPED_TRACE("node " + std::to_string(i + 1));
        const GameSettings::MapLevelsArr& record = StaticSettingsForMap::MapLevelsArr[i];
        const Level& level = node(i);
        EXPECT_EQ(record.LevelName, level.LevelName);
        EXPECT_EQ(record.Type, level.LevelType);
        EXPECT_EQ(record.Skin, level.MapSkin);
        // LevelName counts from 1 and the lists from 0. A LevelName of 0 would wrap to a huge
        // index, which at() answers with an exception.
        const auto index = static_cast<std::size_t>(level.LevelName - 1);
        // The node's mode decides which list its LevelName points into; the same number means
        // different levels in the two lists.
        EXPECT_EQ(record.size, level.LevelType == LevelTypes::Dubleside ? catalogue.DualLevels.at(index).size
                                                                        : catalogue.SingleLevels.at(index).size);
    }
}

// Each node shows its layout's difficulty marks from the shipped table.
TEST_F(MapTest, EveryNodeShowsItsLayoutsDifficulty) {
    start().run("scene Map");
    // Loaded afresh through the game's own resources, so the expected marks do not come from the
    // nodes under test.
    const levels::DifficultyTable table =
        levels::DifficultyTable::load(game().runtime().resources(), game().runtime().log());
    ASSERT_FALSE(table.empty());
    for (std::size_t i = 0; i < nodeCount(); ++i) {
        SCOPED_TRACE("node " + std::to_string(i + 1));
        const Level& level = node(i);
        // Marks are found by the layout file, which follows from mode and LevelName, not by the
        // node's place on the map.
        const auto marks = table.marks(GameSettings::campaignLevelFile(level.LevelType, level.LevelName));
        ASSERT_TRUE(marks);
        ASSERT_TRUE(level.Difficulty);
        EXPECT_EQ(level.Difficulty->getComponent<engine::UIText>()->text, levels::DifficultyTable::markText(marks));
        // Checks the parents as well, so the marks must really be visible, also on the closed
        // nodes that make up most of a first visit.
        EXPECT_TRUE(level.Difficulty->activeInHierarchy());
    }
}

// What players get: every node plays a level of the shipped lists, and the map mixes
// both modes and both skins.
TEST_F(MapTest, EveryNodeIsAShippedLevel) {
    start().run("scene Map");
    const auto& catalogue = *GameSettings::CurrentState::levels;
    ASSERT_FALSE(catalogue.DualLevels.empty());
    ASSERT_FALSE(catalogue.SingleLevels.empty());
    // Indexed by the value of the enum, so mode and skin must each be 0 or 1.
    int types[2] = {0, 0};
    int skins[2] = {0, 0};
    for (std::size_t i = 0; i < nodeCount(); ++i) {
        const Level& level = node(i);
        const std::size_t listed =
            level.LevelType == LevelTypes::Dubleside ? catalogue.DualLevels.size() : catalogue.SingleLevels.size();
        EXPECT_GE(level.LevelName, 1) << "node " << i + 1;
        // The cast turns a negative LevelName into a huge number, which fails here as well.
        EXPECT_LE(static_cast<std::size_t>(level.LevelName), listed) << "node " << i + 1;
        ++types[static_cast<int>(level.LevelType)];
        ++skins[static_cast<int>(level.MapSkin)];
    }
    EXPECT_GE(nodeCount(), 40u);
    EXPECT_GT(types[0], 0);
    EXPECT_GT(types[1], 0);
    EXPECT_GT(skins[0], 0);
    EXPECT_GT(skins[1], 0);
    // The first level is the easiest layout of its list.
    EXPECT_EQ(node(0).LevelName, 1);
}

TEST_F(MapTest, ScrollPositionIsStoredAtALevelStartAndRestoredAtTheNextVisit) {
    // Eleven completed levels make node 12 the open one, which is the node scrolled to and tapped
    // below.
    start().runtime().prefs().setInt("CompletedLevels", 11);
    run("scene Map");
    scrollTo(11);
    const float y = content().anchoredPosition.y;
    // Makes sure that the map has really moved, so that the stored value can be told from an
    // unscrolled map.
    ASSERT_LT(y, -500.0f);
    game().tapObject("Level12");
    ASSERT_EQ(sceneName(), "dualSideGame");
    EXPECT_FLOAT_EQ(runtime().prefs().getFloat("MapPosition"), y);

    restart().run("scene Map");
    // Only y comes from the preferences; x is set to -3.
    EXPECT_EQ(content().anchoredPosition, engine::Vec2(-3.0f, y));
}

// The set-up alone, on a content rectangle that the restore would move.
TEST_F(MapTest, StoredPositionZeroLeavesTheMapWhereTheScenePutsIt) {
    for (const float stored : {0.0f, -250.5f}) {
        SCOPED_TRACE(stored);
        // The scene has nothing but the rectangle and the manager, so whatever moves the rectangle
        // is the manager's set-up.
        restart().runtime().scenes().registerScene("bareMap", [](engine::Scene& scene) {
            auto& rect = scene.createObject("Content").addComponent<engine::UIRect>();
            rect.anchoredPosition = {5.0f, 7.0f};
            rect.gameObject().addComponent<MapLevelManager>();
        });
        runtime().prefs().setFloat("MapPosition", stored);
        run("scene bareMap");
        // Zero is taken as "nothing stored" and leaves even x alone at 5. Any other value is
        // restored with x at -3; -250.5 has an exact float form, so comparing for equality is
        // fine.
        EXPECT_EQ(content().anchoredPosition, stored == 0.0f ? engine::Vec2(5.0f, 7.0f) : engine::Vec2(-3.0f, stored));
    }
}

TEST_F(MapTest, ADragThatScrollsTheMapStartsNoLevel) {
    start().run("scene Map");
    // The swipe begins in the middle of the open first node, where a plain tap would start its
    // level.
    const engine::Vec2 at = component<engine::UIRect>("Level1").screenRect().center();
    run("swipe " + std::to_string(at.x) + " " + std::to_string(at.y) + " " + std::to_string(at.x) + " " +
        std::to_string(at.y + 400));
    EXPECT_EQ(sceneName(), "Map");
    EXPECT_GT(content().anchoredPosition.y, -1.0f) << "the map's bottom edge stays on the screen's";
    run("swipe 540 1400 540 600");
    EXPECT_EQ(sceneName(), "Map");
    // The finger travels 800 units, of which more than 700 must reach the map.
    EXPECT_LT(content().anchoredPosition.y, -700.0f);
    // Scrolling alone stores nothing; the position is written when a level starts.
    EXPECT_FALSE(hasPref("MapPosition"));
    EXPECT_FALSE(StaticSettingsForMap::MapGame);
}

TEST_F(MapTest, BackKeyLeavesAtOnceAndTheBackButtonAfterItsClip) {
    start().run("scene Map\nkey Escape");
    EXPECT_EQ(sceneName(), "mainmenu");

    run("scene Map\ntap-object mapBackButton");
    EXPECT_TRUE(component<engine::Animation>("mapBackButton").isPlaying("PushButton"));
    // The two waits bracket the change of scene: still on the map after 0.25 seconds, gone after
    // 0.3.
    run("wait 0.25");
    EXPECT_EQ(sceneName(), "Map");
    run("wait 0.05");
    EXPECT_EQ(sceneName(), "mainmenu");
    EXPECT_FALSE(StaticSettingsForMap::MapGame);
}

// The headless driver, or a test, may open the map before the main menu ever ran; a
// settings file that cannot be read is set aside by the load. Either way the map opens.
TEST_F(MapTest, OpensWithoutTheMainMenuAndWithAnUnreadableSettingsFile) {
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the game starts.
    std::ofstream(dataDir() / "game.settings", std::ios::binary) << "not a settings file";
    start();
    // Shows that nothing has loaded the settings yet, so it is the map that has to do it.
    ASSERT_FALSE(GameSettings::CurrentState::editor);
    run("scene Map");
    EXPECT_TRUE(GameSettings::CurrentState::editor);
    ASSERT_TRUE(GameSettings::CurrentState::levels);
    EXPECT_FALSE(GameSettings::CurrentState::levels->DualLevels.empty());
    EXPECT_TRUE(logged("cannot be decoded"));
    EXPECT_EQ(uiText("Level1Text"), "1");
    EXPECT_TRUE(shown(node(0).LevelOpened));
    // The map must not only open but be playable, so a level is started from it.
    game().tapObject("Level1");
    EXPECT_EQ(sceneName(), "dualSideGame");
}

} // namespace
} // namespace services_test
