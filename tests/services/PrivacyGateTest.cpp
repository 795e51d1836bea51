// The privacy gate at start-up: waiting for consent, consenting, the policy link and the
// launches after consent.

#include "GameFixture.h"

#include "engine/Application.h"
#include "scenes/GateScene.h"

namespace services_test {
namespace {

class PrivacyGateTest : public GameTest {
protected:
    // The app's start: the scene at list position 0, as main() loads it.
    void launch() { ASSERT_TRUE(runtime().loadSceneNow(runtime().scenes().nameAt(0).value_or(""))); }
    // The button is looked up on each call, so the answer is that of the current scene.
    bool consentButtonTakesPresses() { return component<engine::UIButton>("ppB").interactable; }
};

TEST_F(PrivacyGateTest, FirstLaunchStoresNoConsentAndWaits) {
    start();
    launch();
    // The first frame writes the 0, so "asked but not consented" is stored before the player does
    // anything.
    run("frames 1");
    EXPECT_TRUE(hasPref("Accepted"));
    EXPECT_EQ(prefInt("Accepted"), 0);
    // Neither waiting, nor the back key, nor a tap beside the button gets past the gate.
    run("wait 5\nkey Escape\ntap 540 200");
    EXPECT_EQ(sceneName(), "gate");
    EXPECT_TRUE(active("PP"));
    EXPECT_TRUE(consentButtonTakesPresses());
}

TEST_F(PrivacyGateTest, ConsentIsStoredAtOnceAndTheSplashFollowsASecondLater) {
    start();
    launch();
    run("frames 1\ntap-object ppB");
    EXPECT_EQ(prefInt("Accepted"), 1);
    EXPECT_FALSE(consentButtonTakesPresses()) << "greyed out";
    // Together with the next wait this brackets the delay: still the gate after 0.9 seconds, the
    // splash after one.
    run("wait 0.9");
    EXPECT_EQ(sceneName(), "gate");
    run("wait 0.1");
    EXPECT_EQ(sceneName(), "splash");

    // The next launch passes the gate at once, without the panel.
    restart();
    launch();
    game().scene().startPending(); // the set-up step of the first frame
    EXPECT_FALSE(active("PP"));
    // The set-up only asks for the next scene; the change itself comes with the following frame.
    EXPECT_EQ(runtime().scenes().loadPending(), true);
    run("frames 1");
    EXPECT_EQ(sceneName(), "splash");
}

TEST_F(PrivacyGateTest, AnyStoredValueButOneShowsThePanelAgain) {
    // Only exactly 1 counts as consent, so a test for "not zero" would wrongly accept 2 and -1.
    for (const int stored : {0, 2, -1}) {
        SCOPED_TRACE(stored);
        restart().runtime().prefs().setInt("Accepted", stored);
        launch();
        run("frames 2");
        EXPECT_EQ(sceneName(), "gate");
        EXPECT_TRUE(active("PP"));
        // The first 0 is written only where no value exists; one that is already there stays
        // untouched.
        EXPECT_EQ(prefInt("Accepted"), stored);
    }
}

TEST_F(PrivacyGateTest, PolicyLinkOpensThePageThroughTheApplicationAndChangesNothing) {
    const std::string url = scenes::kPrivacyPolicyUrl;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(url.rfind("https://", 0), 0u);
    EXPECT_EQ(url.substr(url.size() - std::string("/privacypolicy.php").size()), "/privacypolicy.php");

    start();
    launch();
    run("frames 1\ntap-object PPLink\nwait 2");
    // Comparing the whole list also shows that one tap opens the page once.
    EXPECT_EQ(runtime().app().openedUrls(), std::vector<std::string>{url});
    EXPECT_TRUE(logged("open URL: " + url));
    EXPECT_EQ(prefInt("Accepted"), 0);
    EXPECT_EQ(sceneName(), "gate");
    EXPECT_TRUE(active("PP"));
}

TEST_F(PrivacyGateTest, PanelSpeaksThePlayersLanguage) {
    struct Case {
        const char* language;
        const char* accept;
    };
    // Finnish stands for a language without a text of its own, which gets the English one.
    for (const Case c : {Case{"English", "Accept"}, Case{"Russian", "Принять"}, Case{"German", "Akzeptieren"},
                         Case{"Japanese", "同意する"}, Case{"Finnish", "Accept"}}) {
        SCOPED_TRACE(c.language);
        restart(c.language);
        launch();
        // No frame has run since the launch, so the texts have to be in place as soon as the scene
        // is loaded.
        EXPECT_EQ(uiText("ppBText"), c.accept);
        EXPECT_FALSE(uiText("PPText").empty());
        EXPECT_FALSE(uiText("PPLinkText").empty());
    }
}

} // namespace
} // namespace services_test
