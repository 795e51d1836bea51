// The splash: the logo of the player's language for two seconds that nothing shortens.

#include "GameFixture.h"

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

} // namespace
} // namespace services_test
