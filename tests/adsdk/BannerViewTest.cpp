// Banner views: a strip at the edge that the SDK owns, hidden until shown, its advert
// loaded over the network, its events in order, nothing after destroy(), and the screen
// edge it covers while it is shown.

#include "adsdk/BannerView.h"
#include "SdkFixture.h"
#include "engine/UI.h"

namespace adsdk_test {
namespace {

using adsdk::AdPosition;
using adsdk::AdSize;
using adsdk::BannerView;

// Gives each test a view whose callbacks write one line apiece into the fixture's `events`, so a
// whole vector compare checks which events came and in what order. The callbacks capture the
// fixture, while the returned shared_ptr is the test's own hold on the view.
class BannerTest : public SdkTest {
protected:
    std::shared_ptr<BannerView> view(AdPosition position = AdPosition::Bottom,
                                     const std::string& unit = adsdk::kTestBannerUnitId) {
        auto v = BannerView::create(game.runtime(), unit, AdSize::Banner(), position);
        v->onBannerAdLoaded = [this] { events.push_back("loaded"); };
        v->onBannerAdLoadFailed = [this](const adsdk::AdError& e) { events.push_back("failed " + e.toString()); };
        v->onAdPaid = [this](const adsdk::AdValue& value) {
            events.push_back("paid " + std::to_string(value.valueMicros) + " " + value.currencyCode);
        };
        v->onAdImpressionRecorded = [this] { events.push_back("impression"); };
        v->onAdClicked = [this] { events.push_back("clicked"); };
        v->onAdFullScreenContentOpened = [this] { events.push_back("opened"); };
        v->onAdFullScreenContentClosed = [this] { events.push_back("closed"); };
        return v;
    }
    // False for an object that is missing, destroyed or switched off through a parent, since
    // overlayObject already turns a destroyed object into null.
    bool shown(const std::string& name) {
        engine::GameObject* o = overlayObject(name);
        return o && o->activeInHierarchy();
    }
    // Needs a view on the overlay: the lookup is used without a null check.
    engine::Rect strip() { return overlayObject(BannerView::kViewName)->getComponent<engine::UIRect>()->screenRect(); }
};

TEST_F(BannerTest, LoadsItsAdvertOverTheNetworkAndRaisesItsEventsInOrder) {
    start();
    auto v = view();
    EXPECT_FALSE(shown(BannerView::kViewName)) << "hidden until shown";
    v->show();
    v->loadAd({});
    // With kLatency at 5 this stops after four frames, one short of the answer, so the checks
    // below see the view while its request is still under way.
    frames(kLatency - 1);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(v->getResponseInfo());
    EXPECT_EQ(overlayObject("adBannerCreative"), nullptr) << "an empty view shows nothing";
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "impression", "paid 0 USD"}));
    // ASSERT, because the next check dereferences the response info.
    ASSERT_TRUE(v->getResponseInfo());
    EXPECT_EQ(v->getResponseInfo()->toString(),
              "Response ID: house-1, ad unit: adsdk-test/banner, source: house advert");
    EXPECT_TRUE(shown("adBannerCreative"));
    EXPECT_TRUE(shown("adBannerBadge")) << "test adverts say so";
    const auto rectOf = [&](const char* name) {
        return overlayObject(name)->getComponent<engine::UIRect>()->screenRect();
    };
    // Screen y grows upward, so the badge's lower edge above the button's upper edge means the two
    // do not overlap.
    EXPECT_GT(rectOf("adBannerBadge").min.y, rectOf("adBannerAction").max.y) << "the badge clears its button";

    v->loadAd({});
    frames(kLatency + 1);
    int creatives = 0;
    // Destroyed objects can still be in the overlay's list, so they are left out of the count.
    for (const auto& o : game.runtime().overlay().objects())
        if (o->name() == "adBannerCreative" && !o->destroyed()) ++creatives;
    EXPECT_EQ(creatives, 1) << "a later load replaces the advert";
}

TEST_F(BannerTest, AFailedLoadReportsTheErrorAndShowsNothing) {
    start();
    // An empty unit id fails the request itself: the error is expected after a single frame, not
    // after the five of the simulated network.
    auto v = view(AdPosition::Bottom, "");
    v->show();
    v->loadAd({});
    frames(1);
    EXPECT_EQ(events, std::vector<std::string>{"failed Code 1: Invalid request: the ad unit identifier is empty."});
    EXPECT_FALSE(v->loaded());
    EXPECT_EQ(overlayObject("adBannerCreative"), nullptr);
}

TEST_F(BannerTest, ADestroyedViewLeavesTheScreenAndRaisesNothingMore) {
    start();
    auto v = view();
    v->show();
    v->loadAd({});
    // Destroys the view after three of the five frames, with the request still open. The five
    // frames that follow carry the run to frame eight, well past the moment the answer was due.
    frames(kLatency - 2);
    v->destroy();
    frames(kLatency);
    EXPECT_TRUE(events.empty()) << "the answer to a destroyed view is dropped";
    EXPECT_EQ(overlayObject(BannerView::kRootName), nullptr);
    EXPECT_EQ(adsdk::MobileAds::bannerInsets(game.runtime()).bottom, 0.0f);

    // A view nobody holds goes too.
    auto other = view();
    other->show();
    // Drops the test's only pointer without calling destroy(). The root must be gone one frame
    // later, so nothing else may keep the view alive.
    other.reset();
    frames(1);
    EXPECT_EQ(overlayObject(BannerView::kRootName), nullptr);
}

TEST_F(BannerTest, IsAStripAtItsEdgeThatStaysAcrossScenesAndCoversThatEdgeWhileShown) {
    game.runtime().scenes().registerScene("next", [](engine::Scene&) {});
    start();
    for (const AdPosition position : {AdPosition::Bottom, AdPosition::Top}) {
        SCOPED_TRACE(position == AdPosition::Top ? "top" : "bottom");
        auto v = view(position);
        EXPECT_EQ(adsdk::MobileAds::bannerInsets(game.runtime()).top, 0.0f);
        v->show();
        // The scene changes between show() and the measuring, so the strip and insets read below
        // belong to a banner that has outlived its scene.
        game.run("scene next");
        // 50 dp at three pixels a dp on a 1080x1920 screen.
        const engine::Rect r = strip();
        EXPECT_FLOAT_EQ(r.size().y, 150.0f);
        EXPECT_FLOAT_EQ(r.size().x, 1080.0f);
        // The gap between the strip and its own edge: from the top of the 1920-pixel screen for
        // Top, from y = 0 for Bottom.
        EXPECT_FLOAT_EQ(position == AdPosition::Top ? 1920.0f - r.max.y : r.min.y, 0.0f);
        const adsdk::ScreenInsets insets = adsdk::MobileAds::bannerInsets(game.runtime());
        EXPECT_FLOAT_EQ(position == AdPosition::Top ? insets.top : insets.bottom, 150.0f);
        EXPECT_FLOAT_EQ(position == AdPosition::Top ? insets.bottom : insets.top, 0.0f);
        v->hide();
        // The sum covers both edges at once. The view still exists here, so hiding alone must give
        // the edge back.
        EXPECT_EQ(adsdk::MobileAds::bannerInsets(game.runtime()).top +
                      adsdk::MobileAds::bannerInsets(game.runtime()).bottom,
                  0.0f);
        // Clears the screen for the next position, whose pass begins by expecting no inset at the
        // top.
        v->destroy();
    }
}

TEST_F(BannerTest, ATapOnTheAdvertOpensItsLinkAndNeverReachesTheScene) {
    start();
    auto v = view();
    v->show();
    v->loadAd({});
    frames(kLatency);
    // Drops the events of loading and showing, which leaves just those of the tap to compare.
    events.clear();
    int scenePresses = 0;
    auto& canvas = game.scene().createObject("canvas");
    canvas.addComponent<engine::Canvas>();
    auto& under = game.scene().createObject("under", &canvas.transform());
    auto& rect = under.addComponent<engine::UIRect>();
    // Anchors from 0 to 1 with no size delta stretch the button over its whole canvas, so it also
    // lies beneath the banner and would count a tap that fell through.
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    under.addComponent<engine::UIButton>().onPress = [&] { ++scenePresses; };

    game.run("tap-object adBannerView");
    EXPECT_EQ(events, (std::vector<std::string>{"clicked", "opened", "closed"}));
    EXPECT_EQ(game.runtime().app().openedUrls(), std::vector<std::string>{"market://search?q=pub:Tavren"});
    EXPECT_EQ(scenePresses, 0);
    // The middle of the 1080x1920 screen, far above the 150-pixel strip. This press proves that
    // the button works, without which the zero above would mean little.
    game.run("tap 540 960");
    EXPECT_EQ(scenePresses, 1);
}

} // namespace
} // namespace adsdk_test
