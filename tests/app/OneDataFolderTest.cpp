// One data folder, one game: a second game started on a folder another game holds says so
// in one line, plays, and stores nothing over the first one's files.

#include "GameProcess.h"

#include "engine/DataFolderLock.h"
#include "engine/Prefs.h"

namespace app_test {
namespace {

TEST(OneDataFolder, ASecondGameOnTheFolderPlaysAndStoresNothing) {
    GameProcess game;
    game.placeData("prefs.json", engine::Prefs::format({{"Sound", 1}, {"Accepted", 1}}));
    const auto before = engine::readWholeFile(game.data() / "prefs.json");
    const std::string script = "scene mainmenu\nframes 5\ntap-object mainmenu_soundbutton\nframes 5\n"
                               "tap-object mainmenu_playbutton2\nwait 1\ntap-object gui_pushGameButton\nwait 1.5\n"
                               "dump -\n";
    {
        // The first game, as far as the folder can tell.
        const engine::DataFolderLock first(game.data());
        ASSERT_TRUE(first.held());
        const GameRun second = game.run(script);
        ASSERT_TRUE(second.child.exited(0)) << second.child.err;
        ASSERT_TRUE(second.dump);
        EXPECT_EQ(second.dump->at("scene"), "dualSideGame") << "the second game plays";
        ASSERT_EQ(second.messages.size(), 1u) << second.child.err;
        EXPECT_NE(second.messages[0].find("another game uses the data folder"), std::string::npos)
            << second.messages[0];
        EXPECT_NE(second.messages[0].find("stores nothing"), std::string::npos) << second.messages[0];
        EXPECT_TRUE(second.errors.empty()) << joined(second.errors);
        EXPECT_EQ(engine::readWholeFile(game.data() / "prefs.json"), before) << "the first game's prefs untouched";
        EXPECT_FALSE(fs::exists(game.data() / "game.settings"));
        EXPECT_FALSE(fs::exists(game.data() / "stats.json"));
    }
    // Once the first game is gone the folder is the next one's.
    const GameRun alone = game.run(script);
    ASSERT_TRUE(alone.child.exited(0)) << alone.child.err;
    EXPECT_TRUE(alone.messages.empty()) << alone.child.err;
    EXPECT_NE(engine::readWholeFile(game.data() / "prefs.json"), before) << "the sound button is stored";
    EXPECT_TRUE(fs::exists(game.data() / "game.settings"));
}

TEST(OneDataFolder, TheLockIsHeldByOneHolderAtATime) {
    testing_support::TempDir dir;
    {
        const engine::DataFolderLock first(dir.path());
        const engine::DataFolderLock second(dir.path());
        EXPECT_TRUE(first.held());
        EXPECT_FALSE(second.held());
        EXPECT_NE(second.why().find(dir.path().string()), std::string::npos) << second.why();
    }
    const engine::DataFolderLock again(dir.path());
    EXPECT_TRUE(again.held());
}

} // namespace
} // namespace app_test
