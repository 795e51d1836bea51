// The advert components in a scene of their own: the SDK start, test mode, the
// child-directed tag, the banner's view and events, the interstitial's load and show, and
// their log lines, word for word.

#include "adsdk/MobileAds.h"
#include "adsdk/Sdk.h"
#include "adsdk/SimulatedNetwork.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "services/AdInitialize.h"
#include "services/BannerAd.h"
#include "services/BannerAdLoader.h"
#include "services/InterstitialAdShow.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The delay given to the simulated network, counted in frames: tests that run this many frames
// after a load find its answer in the log.
constexpr int kLatency = 5;

// What load() puts into the scene. isChildDirected is used only when setChildDirected is true;
// otherwise the component keeps its own default. The empty identifiers do no harm in test mode,
// which replaces them, but with isTest false they reach the requests as they are.
struct SceneSetup {
    bool isTest = true;
    bool setChildDirected = false;
    bool isChildDirected = true;
    const char* bannerID = "";
    const char* interstitialID = "";
    bool loadBanner = false;
};

// Builds a game per test, or per case where a test loops and calls fresh() itself. The simulated
// network's settings and AdInitialize::IsTestMode are static, so they outlive a game and are set
// again by hand around each test.
class AdvertsTest : public testing::Test {
protected:
    void SetUp() override {
        adsdk::SimulatedNetwork::set({true, kLatency});
        fresh();
    }
    // A new game on a new data folder, as at a start of the app.
    void fresh() {
        // The old game goes first, while its data folder still exists; replacing dir_ before it
        // would pull the folder away from a live runtime.
        game_.reset();
        dir_ = std::make_unique<testing_support::TempDir>();
        game_ = std::make_unique<testing_support::TestRuntime>(dir_->path());
        // A static flag that an AdInitialize of the previous game may have left true.
        AdInitialize::IsTestMode = false;
        // seen_ is an index into one runtime's log, so it must start again with the new runtime.
        seen_ = 0;
    }
    void TearDown() override {
        // Undoes the set() of SetUp or of a test, so that the fixed fill and latency don't leak
        // into tests outside this fixture.
        adsdk::SimulatedNetwork::useEnvironment();
        AdInitialize::IsTestMode = false;
    }

    // A scene as the play scene holds its adverts: the SDK start first.
    void load(const SceneSetup& setup) {
        engine::Runtime& runtime = game_->runtime();
        // The setup is captured by value because the scene system keeps the builder after this
        // call returns. The creation order shows in the log: the banner's lines come before the
        // interstitial's.
        runtime.scenes().registerScene("ads", [setup](engine::Scene& s) {
            auto& sdk = s.createObject("AdInitialize").addComponent<AdInitialize>();
            sdk.IsTest = setup.isTest;
            if (setup.setChildDirected) sdk.isChildDirected = setup.isChildDirected;
            engine::GameObject& bannerObject = s.createObject("BannerAd");
            bannerObject.addComponent<BannerAd>().bannerID = setup.bannerID;
            if (setup.loadBanner) bannerObject.addComponent<BannerAdLoader>();
            s.createObject("InterstitialAd").addComponent<InterstitialAdShow>().interstitialID = setup.interstitialID;
        });
        // An empty scene to change to, which takes the advert components away.
        runtime.scenes().registerScene("elsewhere", [](engine::Scene&) {});
        game_->run("scene ads");
    }
    // Needs load() first: the result of find() is dereferenced unchecked, and the object is gone
    // once another scene is loaded.
    BannerAd& banner() { return *game().find("BannerAd")->getComponent<BannerAd>(); }
    InterstitialAdShow& interstitial() { return *game().find("InterstitialAd")->getComponent<InterstitialAdShow>(); }
    const std::vector<adsdk::SentRequest>& sent() { return adsdk::Sdk::of(game().runtime()).sentRequests(); }
    // Log lines (errors marked) since the last call.
    std::vector<std::string> newLines() {
        // Moves seen_ to the end of the log, so a call whose result is dropped serves to skip the
        // lines so far. The "error: " prefix makes the level part of every comparison.
        std::vector<std::string> out;
        const auto& lines = game().runtime().log().lines();
        for (; seen_ < lines.size(); ++seen_)
            out.push_back((lines[seen_].level == engine::Log::Level::Error ? "error: " : "") + lines[seen_].text);
        return out;
    }

    testing_support::TestRuntime& game() { return *game_; }

private:
    // Declared before game_ so that it is destroyed after it, the same order as in fresh().
    std::unique_ptr<testing_support::TempDir> dir_;
    std::unique_ptr<testing_support::TestRuntime> game_;
    std::size_t seen_ = 0;
};

using Lines = std::vector<std::string>;

TEST_F(AdvertsTest, StartsTheSdkBeforeTheAdvertsStart) {
    EXPECT_FALSE(AdInitialize::IsTestMode) << "false until an AdInitialize has started";
    // No banner loader here: the banner makes its view but sends nothing, which leaves the
    // interstitial's request as the only one.
    load({});
    const adsdk::Sdk& sdk = adsdk::Sdk::of(game().runtime());
    EXPECT_TRUE(sdk.initialized());
    EXPECT_TRUE(sdk.raisesEventsOnMainThread());
    EXPECT_TRUE(AdInitialize::IsTestMode);
    ASSERT_EQ(sent().size(), 1u) << "the interstitial's request, made after the start";
    EXPECT_EQ(sent()[0].adUnitId, adsdk::kTestInterstitialUnitId);
}

TEST_F(AdvertsTest, TestModeReplacesBothUnitIdentifiersAndOtherwiseTheScenesAreUsedAsTheyAre) {
    const struct {
        const char* what;
        SceneSetup setup;
        const char* banner;
        const char* interstitial;
    } cases[] = {
        {"test mode",
         {.isTest = true, .bannerID = "tavren/b", .interstitialID = "tavren/i"},
         adsdk::kTestBannerUnitId,
         adsdk::kTestInterstitialUnitId},
        {"the scene's units",
         {.isTest = false, .bannerID = "tavren/b", .interstitialID = "tavren/i"},
         "tavren/b",
         "tavren/i"},
        {"the scene's empty units", {.isTest = false}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new runtime has its own SDK with an empty list of requests, so the count of one below
        // holds for each case and not just the first.
        fresh();
        load(c.setup);
        EXPECT_EQ(banner().bannerID, c.banner);
        // Must stop here on null, since the next line goes through the pointer.
        ASSERT_TRUE(banner()._bannerView);
        EXPECT_EQ(banner()._bannerView->adUnitId(), c.banner) << "the view is made for it";
        EXPECT_EQ(interstitial().interstitialID, c.interstitial);
        ASSERT_EQ(sent().size(), 1u);
        EXPECT_EQ(sent()[0].adUnitId, c.interstitial) << "the request is made for it";
    }
}

TEST_F(AdvertsTest, EveryRequestCarriesTheChildDirectedTag) {
    const struct {
        const char* what;
        SceneSetup setup;
        adsdk::TagForChildDirectedTreatment tag;
    } cases[] = {
        {"left as it is", {.loadBanner = true}, adsdk::TagForChildDirectedTreatment::True},
        {"set false",
         {.setChildDirected = true, .isChildDirected = false, .loadBanner = true},
         adsdk::TagForChildDirectedTreatment::False},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        load(c.setup);
        // A request made by hand after the start must carry the tag as well as the two that load()
        // caused, which makes three.
        interstitial().LoadInterstitialAd();
        ASSERT_EQ(sent().size(), 3u) << "interstitial, banner, interstitial again";
        for (const adsdk::SentRequest& r : sent()) EXPECT_EQ(r.tagForChildDirectedTreatment, c.tag) << r.adUnitId;
    }
}

TEST_F(AdvertsTest, InterstitialLogsItsLoadAndShowsOnlyALoadedAdvertOnce) {
    load({});
    EXPECT_EQ(newLines(), (Lines{"Creating banner view", "Loading the interstitial ad."}));
    // The request is out but no frame has passed since, so there is no advert to show yet.
    interstitial().ShowInterstitialAd();
    EXPECT_EQ(newLines(), Lines{}) << "nothing loaded yet: nothing shown, nothing logged";
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].keywords, std::set<std::string>{InterstitialAdShow::kKeyword});

    game().frames(kLatency);
    EXPECT_EQ(newLines(), Lines{"Interstitial ad loaded with response : Response ID: house-1, ad unit: "
                                "adsdk-test/interstitial, source: house advert"});
    ASSERT_TRUE(interstitial().interstitialAd);
    interstitial().ShowInterstitialAd();
    // The second show must add no line, even though the component still holds the advert it has
    // shown.
    interstitial().ShowInterstitialAd();
    EXPECT_EQ(newLines(), Lines{"Ad is show!"});
    EXPECT_TRUE(interstitial().interstitialAd) << "still held after the show";
    EXPECT_TRUE(interstitial().interstitialAd->showing());
}

// Two ways to fail: with no fill the test unit is valid but the network has nothing to give, code
// 3; with isTest false the scene's empty identifier stays and the request is refused, code 1.
TEST_F(AdvertsTest, AFailedInterstitialLoadIsLoggedAndHoldsNothing) {
    const struct {
        const char* what;
        bool fill;
        bool isTest;
        const char* error;
    } cases[] = {
        {"no fill", false, true, "error: interstitial ad failed to load an ad with error : Code 3: No fill."},
        {"empty unit", true, false,
         "error: interstitial ad failed to load an ad with error : Code 1: Invalid request: the ad unit identifier is "
         "empty."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        // Has to come before load(), which sends the request.
        adsdk::SimulatedNetwork::set({c.fill, kLatency});
        load({.isTest = c.isTest});
        game().frames(kLatency);
        const Lines lines = newLines();
        // Searched for instead of compared whole, because the lines of the load itself are in the
        // same batch.
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.error), lines.end()) << testing::PrintToString(lines);
        EXPECT_FALSE(interstitial().interstitialAd);
        // After a failure a show finds no advert and stays silent, just as it does before any
        // load.
        interstitial().ShowInterstitialAd();
        EXPECT_EQ(newLines(), Lines{});
    }
}

TEST_F(AdvertsTest, BannerLogsItsViewAndEveryEventOfTheRequestedAdvert) {
    load({.loadBanner = true});
    EXPECT_EQ(newLines(), (Lines{"Creating banner view", "Loading banner ad.", "Loading the interstitial ad."}));
    game().frames(kLatency);
    const Lines loaded = newLines();
    // Only the first three lines belong to the banner; the interstitial was requested in the same
    // load, so its answer can follow within these frames.
    EXPECT_EQ(Lines(loaded.begin(), loaded.begin() + 3),
              (Lines{"Banner view loaded an ad with response : Response ID: house-1, ad unit: adsdk-test/banner, "
                     "source: house advert",
                     "Banner view recorded an impression.", "Banner view paid 0 USD."}));
    // One tap must give the whole chain in order: the link opened, the click, then the full screen
    // content opening and closing.
    game().run("tap-object adBannerView");
    EXPECT_EQ(newLines(),
              (Lines{"open URL: market://search?q=pub:Tavren", "Banner view was clicked.",
                     "Banner view full screen content opened.", "Banner view full screen content closed."}));
}

TEST_F(AdvertsTest, BannerLogsAFailedRequestAsAnError) {
    // With isTest false and no bannerID the banner asks for an empty unit.
    load({.isTest = false, .loadBanner = true});
    newLines();
    // One frame is enough here, where a filled request is given kLatency frames: the refusal
    // doesn't wait for the network's delay.
    game().frames(1);
    const Lines lines = newLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "error: Banner view failed to load an ad with error : Code 1: Invalid request: the ad unit "
                        "identifier is empty."),
              lines.end())
        << testing::PrintToString(lines);
}

TEST_F(AdvertsTest, BannerHoldsOneViewAndDestroyingWithoutOneLogsNothing) {
    load({});
    newLines();
    // The scene already made a view at its start, so this call has one to replace. The log puts
    // the creating line before the destroying one.
    banner().CreateBannerView();
    EXPECT_EQ(newLines(), (Lines{"Creating banner view", "Destroying banner view."}));
    int roots = 0;
    // Destroyed objects can still be in the overlay's list, so they are left out of the count;
    // otherwise the old view's root could be counted next to the new one.
    for (const auto& o : game().runtime().overlay().objects())
        if (o->name() == adsdk::BannerView::kRootName && !o->destroyed()) ++roots;
    EXPECT_EQ(roots, 1) << "the new view replaces the old";

    banner().DestroyBannerView();
    EXPECT_EQ(newLines(), Lines{"Destroying banner view."});
    // The pointer is cleared along with the view, and that is how the second call knows there is
    // nothing to destroy or log.
    EXPECT_FALSE(banner()._bannerView);
    banner().DestroyBannerView();
    EXPECT_EQ(newLines(), Lines{}) << "without a view it logs nothing";
    banner().LoadAd();
    EXPECT_EQ(newLines(), (Lines{"Creating banner view", "Loading banner ad."})) << "a load makes a view first";
}

TEST_F(AdvertsTest, ComponentsThatGoTakeTheirAdvertsAndMissWhatArrivesLater) {
    load({.loadBanner = true});
    game().frames(kLatency);
    // Weak pointers, so that the test itself doesn't keep the advert and the view alive and
    // expired() tells whether their owners let go.
    std::weak_ptr<adsdk::InterstitialAd> ad = interstitial().interstitialAd;
    std::weak_ptr<adsdk::BannerView> view = banner()._bannerView;
    ASSERT_FALSE(ad.expired());
    ASSERT_FALSE(view.expired());
    // A second load in flight when the scene goes.
    interstitial().LoadInterstitialAd();
    banner().LoadAd();
    // Drops the lines of both loads, so that the next check sees only what the scene change logs.
    newLines();
    game().run("scene elsewhere");
    EXPECT_TRUE(ad.expired()) << "the interstitial is released";
    EXPECT_TRUE(view.expired()) << "the banner view is destroyed";
    // With its view gone, the banner must no longer reserve space at the bottom of the screen.
    EXPECT_EQ(adsdk::MobileAds::bannerInsets(game().runtime()).bottom, 0.0f);
    // Only the banner reports its end; the interstitial is released without a line.
    EXPECT_EQ(newLines(), Lines{"Destroying banner view."});
    // Ten frames against a latency of five: both pending answers would have arrived by now, so an
    // empty log means they were dropped and not merely late.
    game().frames(kLatency * 2);
    EXPECT_EQ(newLines(), Lines{}) << "answers for the components that went are dropped";
}

} // namespace
