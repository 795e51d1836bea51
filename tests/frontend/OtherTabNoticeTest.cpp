// The notice of a second instance that does not hold the data folder: it covers every
// scene, keeps the player's taps from the scene below, speaks the language in use and
// hands the take-over to the platform once.

#include "FrontendFixture.h"

#include "engine/Application.h"
#include "engine/UI.h"
#include "frontend/otherTabNotice.h"

namespace frontend_test {
namespace {

class OtherTabNoticeTest : public FrontendTest {
protected:
    engine::GameObject* notice() { return game().runtime().overlay().find(otherTabNotice::kObjectName); }
    bool shown() {
        engine::GameObject* panel = notice();
        return panel && panel->activeInHierarchy();
    }
    std::string overlayText(const char* name) {
        engine::GameObject* label = game().runtime().overlay().find(name);
        return label ? label->getComponent<engine::UIText>()->text : "<no " + std::string(name) + ">";
    }
};

TEST_F(OtherTabNoticeTest, CoversTheSceneAndAsksForTheFolderOnce) {
    writeLevels(2, 0);
    start().run("scene mainmenu\nframes 2");
    int asked = 0;
    game().runtime().app().setDataTakeOver([&asked] { ++asked; });
    EXPECT_FALSE(shown()) << "the notice is up while this instance holds the folder";

    game().runtime().app().setDataElsewhere(true);
    game().run("frames 2");
    ASSERT_TRUE(shown());
    EXPECT_TRUE(logged("other tab notice shown"));
    // A tap on the menu's play button lands on the notice: the menu stays.
    game().run("tap-object mainmenu_playbutton2\nwait 0.4");
    EXPECT_EQ(game().scene().name(), "mainmenu") << "a tap went through the notice";

    game().run("tap-object otherTabTakeOver\nframes 2\ntap-object otherTabTakeOver\nframes 2");
    EXPECT_EQ(asked, 1) << "the take-over was asked for " << asked << " times";
    EXPECT_TRUE(logged("data folder: taking it over"));

    // The folder is this instance's again: the notice goes and the menu plays.
    game().runtime().app().setDataElsewhere(false);
    game().run("frames 2");
    EXPECT_FALSE(shown());
    game().run("tap-object mainmenu_playbutton2\nwait 0.4");
    EXPECT_EQ(game().scene().name(), "newGame");

    // Shown again later, the button asks again.
    game().runtime().app().setDataElsewhere(true);
    game().run("frames 2\ntap-object otherTabTakeOver\nframes 2");
    EXPECT_TRUE(shown()) << "the notice left the new-game screen";
    EXPECT_EQ(asked, 2);
}

TEST_F(OtherTabNoticeTest, SpeaksTheLanguageInUse) {
    for (const char* language : {"English", "Russian", "Japanese", "German"}) {
        SCOPED_TRACE(language);
        restart(language).run("scene mainmenu\nframes 2");
        game().runtime().app().setDataElsewhere(true);
        game().run("frames 2");
        ASSERT_TRUE(shown());
        EXPECT_EQ(overlayText(otherTabNotice::kTextName), tableText(language, "otherTabNotice"));
        EXPECT_EQ(overlayText(otherTabNotice::kButtonTextName), tableText(language, "otherTabTakeOver"));
    }
}

TEST_F(OtherTabNoticeTest, NoTakeOverWithoutAPlatformThatOffersIt) {
    start().run("scene mainmenu\nframes 2");
    EXPECT_FALSE(game().runtime().app().takeOverData());
    game().runtime().app().setDataElsewhere(true);
    game().run("frames 2\ntap-object otherTabTakeOver\nframes 2");
    EXPECT_TRUE(shown());
    // A platform that learns to take over later is asked at the next tap.
    int asked = 0;
    game().runtime().app().setDataTakeOver([&asked] { ++asked; });
    game().run("tap-object otherTabTakeOver\nframes 2");
    EXPECT_EQ(asked, 1);
}

} // namespace
} // namespace frontend_test
