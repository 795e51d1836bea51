// The splash: the logo of the player's language for two seconds that nothing shortens.

#include "GameFixture.h"
#include "scenes/MainMenuScene.h"

namespace services_test {
namespace {

using SplashTest = GameTest;

TEST_F(SplashTest, ShowsTheLogoOfThePlayersLanguageForTwoSeconds) {
    struct Case {
        const char* language;
        bool russian;
    };
    for (const Case c : {Case{"English", false}, Case{"Russian", true}, Case{"German", false}}) {
        SCOPED_TRACE(c.language);
        restart(c.language);
        run("scene 1");
        EXPECT_EQ(sceneName(), "splash");
        EXPECT_EQ(active("LogoRU"), c.russian);
        EXPECT_EQ(active("LogoEN"), !c.russian);
        // Neither the back key nor taps shorten the wait.
        run("key Escape\ntap 540 960\nswipe 100 900 900 900\nwait 1.8");
        EXPECT_EQ(sceneName(), "splash");
        run("wait 0.2");
        EXPECT_EQ(sceneName(), "mainmenu");
    }
}

// The menu's pictures are decoded ahead on worker threads, asked for by the splash and again
// by the menu as it is built, only where the device has such threads.
TEST_F(SplashTest, TheMenusPicturesAreReadAheadOnlyWhereThreadsMayRun) {
    const std::vector<std::string> menu = scenes::mainMenuPictures();
    ASSERT_FALSE(menu.empty());
    for (const bool threads : {true, false}) {
        SCOPED_TRACE(threads ? "threads" : "no threads");
        restart();
        game().services().setThreadsAvailable(threads);
        run("scene 1");
        std::vector<std::string> asked;
        for (const engine::Texture& t : game().graphics().prefetched()) asked.push_back(t.path);
        EXPECT_EQ(asked, threads ? menu : std::vector<std::string>{}) << "the splash asks for the menu's pictures";
        run("wait 2.1");
        ASSERT_EQ(sceneName(), "mainmenu");
        asked.clear();
        for (const engine::Texture& t : game().graphics().prefetched()) asked.push_back(t.path);
        std::vector<std::string> twice = threads ? menu : std::vector<std::string>{};
        if (threads) twice.insert(twice.end(), menu.begin(), menu.end());
        EXPECT_EQ(asked, twice) << "the menu asks again as it is built";
    }
}

} // namespace
} // namespace services_test
