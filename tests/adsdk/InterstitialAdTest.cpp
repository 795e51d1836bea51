// Interstitials: shown once, on a full-screen panel that takes every tap and key from the
// scene, closes with its close button or the back key, and opens its link through the
// engine's Application.

#include "adsdk/InterstitialAd.h"
#include "SdkFixture.h"
#include "engine/UI.h"

#include <set>
#include <string>

namespace adsdk_test {
namespace {

using adsdk::InterstitialAd;

class InterstitialTest : public SdkTest {
protected:
    // A loaded advert whose events are written down in `events`.
    std::shared_ptr<InterstitialAd> loaded() {
        // Starts the SDK too, so a test needs no start() of its own before calling this.
        start();
        std::shared_ptr<InterstitialAd> ad;
        // The callback holds a reference to the local `ad`, so the answer has to arrive in the
        // frames run below, before this function returns.
        InterstitialAd::load(game.runtime(), adsdk::kTestInterstitialUnitId, {},
                             [&ad](std::shared_ptr<InterstitialAd> a, auto) { ad = std::move(a); });
        frames(kLatency);
        EXPECT_TRUE(ad);
        // EXPECT does not stop the function, and ASSERT cannot be used in one that returns a
        // value. Null goes back to the caller, whose own ASSERT_TRUE ends the test before `ad` is
        // used.
        if (!ad) return ad;
        ad->onAdFullScreenContentOpened = [this] { events.push_back("opened"); };
        ad->onAdFullScreenContentClosed = [this] { events.push_back("closed"); };
        ad->onAdFullScreenContentFailed = [this](const adsdk::AdError& e) { events.push_back("failed " + e.message); };
        ad->onAdImpressionRecorded = [this] { events.push_back("impression"); };
        ad->onAdClicked = [this] { events.push_back("clicked"); };
        ad->onAdPaid = [this](const adsdk::AdValue& v) {
            events.push_back("paid " + std::to_string(v.valueMicros) + " " + v.currencyCode);
        };
        return ad;
    }
    // A button over the whole screen in the scene below.
    int& sceneButton() {
        // Each call adds another canvas and button to the scene, all counting into the same
        // member. The reference returned lets a test both read the count and set it back to zero.
        auto& canvas = game.scene().createObject("canvas");
        canvas.addComponent<engine::Canvas>();
        auto& button = game.scene().createObject("under", &canvas.transform());
        auto& rect = button.addComponent<engine::UIRect>();
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 1};
        rect.sizeDelta = {0, 0};
        button.addComponent<engine::UIButton>().onPress = [this] { ++scenePresses; };
        return scenePresses;
    }
    int scenePresses = 0;
};

TEST_F(InterstitialTest, IsShownOnce) {
    auto ad = loaded();
    ASSERT_TRUE(ad);
    EXPECT_TRUE(ad->canShowAd());
    EXPECT_EQ(overlayObject(InterstitialAd::kPanelName), nullptr) << "nothing on screen before the show";
    ad->show();
    EXPECT_FALSE(ad->canShowAd()) << "as soon as it is shown";
    // The second show() must neither raise another "opened" nor build a second panel; it adds just
    // the failure that ends the list below.
    ad->show();
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression", "paid 0 USD",
                                                "failed The ad has already been shown."}));
    int panels = 0;
    for (const auto& o : game.runtime().overlay().objects())
        if (o->name() == InterstitialAd::kPanelName) ++panels;
    EXPECT_EQ(panels, 1);
}

TEST_F(InterstitialTest, PanelTakesEveryTapAndKeyAndClosesWithItsButtonOrTheBackKey) {
    for (const char* closing : {"tap-object adInterstitialClose", "key Escape"}) {
        SCOPED_TRACE(closing);
        events.clear();
        // Both passes share one scene, so the second puts another button beside the first. The
        // single press expected at the end also shows that one tap presses one button, not both.
        int& presses = sceneButton();
        presses = 0;
        auto ad = loaded();
        ASSERT_TRUE(ad);
        ad->show();
        frames(1);
        // Forgets the events of the showing, so the later compare finds "closed" alone. It would
        // also catch a tap on the advert that counted as a click.
        events.clear();
        // Tries the middle of the screen, a spot near a corner and a swipe across, so a panel that
        // covered just part of the screen would let a press through.
        game.run("tap 540 960\ntap 100 1800\nswipe 100 900 900 900\nframes 2");
        EXPECT_EQ(presses, 0) << "the scene below gets none of it";
        EXPECT_NE(overlayObject("adInterstitial"), nullptr) << "a tap on the advert does not close it";

        game.run(closing);
        game.frames(1);
        EXPECT_EQ(overlayObject("adInterstitial"), nullptr);
        EXPECT_EQ(events, std::vector<std::string>{"closed"});
        game.run("tap 540 960");
        EXPECT_EQ(presses, 1) << "taps reach the scene again";
    }
}

TEST_F(InterstitialTest, LinkOpensThroughTheApplicationAndTheAdvertStaysUp) {
    auto ad = loaded();
    ASSERT_TRUE(ad);
    ad->show();
    frames(1);
    events.clear();
    game.run("tap-object adInterstitialOpen");
    EXPECT_EQ(game.runtime().app().openedUrls(), std::vector<std::string>{"market://search?q=pub:Tavren"});
    // A tap on a banner's link also raises "opened" and "closed"; here the panel is already open
    // and stays open, so the click stands alone.
    EXPECT_EQ(events, std::vector<std::string>{"clicked"});
    EXPECT_NE(overlayObject("adInterstitial"), nullptr);
}

TEST_F(InterstitialTest, PanelOfAReleasedAdvertStillClosesAndRaisesNothing) {
    auto ad = loaded();
    ASSERT_TRUE(ad);
    ad->show();
    // No frame runs between show() and destroy(), so even the events of the showing itself must
    // not come through. Releasing the pointer as well leaves the panel to work without its advert.
    ad->destroy();
    ad.reset();
    frames(1);
    EXPECT_TRUE(events.empty()) << "no event after destroy()";
    ASSERT_NE(overlayObject("adInterstitial"), nullptr) << "the player still sees it until closing it";
    game.run("key Escape\nframes 1");
    EXPECT_EQ(overlayObject("adInterstitial"), nullptr);
    // Checked again after the closing, because the panel's "closed" must not reach the callbacks
    // of a destroyed advert either.
    EXPECT_TRUE(events.empty());
}

TEST_F(InterstitialTest, TextsFollowTheDevicesLanguage) {
    const struct {
        const char* language;
        const char* action;
        const char* badge;
    } cases[] = {{"English", "See the games", "Test ad"}, {"Russian", "Смотреть игры", "Тестовая реклама"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        testing_support::TempDir fresh;
        testing_support::TestRuntimeOptions options;
        options.language = c.language;
        // The language is an option given when the runtime is built, so each case needs a runtime
        // and data folder of its own. The fixture's start() works on `game`, which is why the two
        // SDK calls are repeated here for `other`.
        testing_support::TestRuntime other{fresh.path(), options};
        adsdk::MobileAds::initialize(other.runtime(), nullptr);
        adsdk::MobileAds::setRaiseAdEventsOnMainThread(other.runtime(), true);
        std::shared_ptr<InterstitialAd> ad;
        InterstitialAd::load(other.runtime(), adsdk::kTestInterstitialUnitId, {},
                             [&ad](std::shared_ptr<InterstitialAd> a, auto) { ad = std::move(a); });
        // The latency set in SetUp belongs to the simulated network, not to a runtime, so the same
        // five frames bring the answer here.
        other.frames(kLatency);
        ASSERT_TRUE(ad);
        ad->show();
        const nlohmann::json dump = other.dump();
        std::map<std::string, std::string> texts;
        for (const auto& o : dump["objects"])
            if (o.contains("text")) texts[o["name"]] = o["text"];
        // Indexing the map gives an empty string for a name the dump lacks, so a missing label
        // fails the compare instead of throwing.
        EXPECT_EQ(texts["adInterstitialOpenLabel"], c.action);
        EXPECT_EQ(texts["adInterstitialBadge"], c.badge);
    }
}

} // namespace
} // namespace adsdk_test

namespace adsdk_test {
namespace {

// A long session asks for an advert at every level: the SDK keeps only its newest requests,
// so its memory stays flat, and the newest is always there for a test to read.
TEST_F(SdkTest, KeepsOnlyTheNewestRequestsItSent) {
    start();
    // Goes well past the limit so that old requests are dropped several times over: a limit of 10
    // would mean 37 loads.
    const std::size_t many = 3 * adsdk::Sdk::kKeptRequests + 7;
    for (std::size_t i = 0; i < many; ++i) {
        adsdk::AdRequest request;
        // A different keyword for each request makes the last one recognisable among those kept.
        request.keywords = {"level " + std::to_string(i)};
        adsdk::InterstitialAd::load(game.runtime(), adsdk::kTestInterstitialUnitId, request, nullptr);
    }
    const auto& sent = adsdk::Sdk::of(game.runtime()).sentRequests();
    EXPECT_LE(sent.size(), adsdk::Sdk::kKeptRequests);
    // The lower bound leaves room for dropping old requests in batches, but not for emptying most
    // of the list.
    EXPECT_GE(sent.size(), adsdk::Sdk::kKeptRequests / 2);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().keywords, std::set<std::string>{"level " + std::to_string(many - 1)});
    // Lets the open requests be answered before TearDown changes the network settings; their
    // callbacks are null, so this also runs the case of an answer nobody waits for.
    frames(kLatency);
}

} // namespace
} // namespace adsdk_test
