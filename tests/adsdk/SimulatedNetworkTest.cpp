// The simulated network: answers after its latency, fills or not by its switch, refuses
// bad units at once, starts from the environment, and never touches the game's random
// draws.

#include "SdkFixture.h"
#include "adsdk/InterstitialAd.h"
#include "engine/Random.h"

#include <optional>

namespace adsdk_test {
namespace {

using adsdk::AdError;
using adsdk::InterstitialAd;

// What the callback of a load has delivered so far. The count tells no answer yet (0) from one
// answer and from a repeated one, which the advert and the error alone could not show.
struct Outcome {
    int calls = 0;
    std::shared_ptr<InterstitialAd> ad;
    std::optional<AdError> error;
};

class NetworkTest : public SdkTest {
protected:
    // Sends one interstitial request and returns at once, before any answer. The reference is to
    // the fixture's single record, so a test sees the answer there after it has run frames. A
    // second load writes into the same record and adds to the same count.
    Outcome& load(const std::string& unit) {
        adsdk::AdRequest request;
        request.keywords = {"puzzle"};
        InterstitialAd::load(game.runtime(), unit, request, [this](std::shared_ptr<InterstitialAd> ad, auto error) {
            ++outcome.calls;
            outcome.ad = std::move(ad);
            outcome.error = std::move(error);
        });
        return outcome;
    }
    // A member, not a local of load(), because the callback writes to it frames after load() has
    // returned.
    Outcome outcome;
};

// Runs the same load twice on one runtime, first with a filling network and then with one that
// does not fill.
TEST_F(NetworkTest, AnswersAfterItsLatencyWithAnAdvertOrNoFill) {
    for (const bool fill : {true, false}) {
        SCOPED_TRACE(fill ? "fill" : "no fill");
        adsdk::SimulatedNetwork::set({fill, kLatency});
        // Cleared for each pass; otherwise the count left by the first would make the second start
        // at 1 and fail the check for 0.
        outcome = {};
        start();
        load(adsdk::kTestInterstitialUnitId);
        // With a latency of 5, four frames must leave the record untouched and the fifth must
        // bring the answer.
        frames(kLatency - 1);
        EXPECT_EQ(outcome.calls, 0) << "not before the latency has passed";
        frames(1);
        ASSERT_EQ(outcome.calls, 1);
        // Exactly one of the two arrives: an advert without an error when the network fills, an
        // error without an advert when it does not.
        EXPECT_EQ(outcome.ad != nullptr, fill);
        EXPECT_EQ(outcome.error.has_value(), !fill);
        if (!fill) {
            EXPECT_EQ(outcome.error->toString(), "Code 3: No fill.");
        }
        frames(kLatency * 2);
        EXPECT_EQ(outcome.calls, 1) << "the callback runs once";
    }
}

// The fixture sets a latency of 5 frames, so an error that arrives after a single frame shows that
// a refusal does not wait for it.
TEST_F(NetworkTest, RefusesBadUnitsTheNextFrame) {
    // Registered as a banner so that the third case meets a known unit of the wrong format, unlike
    // "tavren/nothing", which is not known at all. The fixture's TearDown clears the added units.
    adsdk::SimulatedNetwork::addUnit("tavren/banner-main", adsdk::AdFormat::Banner, {1500, "USD"});
    const struct {
        const char* unit;
        bool started;
        const char* error;
    } cases[] = {
        {"", true, "Code 1: Invalid request: the ad unit identifier is empty."},
        {"tavren/nothing", true, "Code 1: Invalid request: no ad unit \"tavren/nothing\"."},
        {"tavren/banner-main", true,
         "Code 1: Invalid request: ad unit \"tavren/banner-main\" is for banner adverts, not interstitial adverts."},
        {adsdk::kTestInterstitialUnitId, false,
         "Code 0: Internal error: the SDK was not initialised before the request."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        testing_support::TempDir fresh;
        // Each case gets its own runtime, because the last one needs an SDK that was not
        // initialised, and the fixture's runtime could not be both.
        testing_support::TestRuntime other{fresh.path()};
        if (c.started) {
            adsdk::MobileAds::initialize(other.runtime(), nullptr);
        }
        // Turned on for the uninitialised case too, since callbacks are held back until it is, and
        // the error could not be seen after one frame.
        adsdk::MobileAds::setRaiseAdEventsOnMainThread(other.runtime(), true);
        Outcome got;
        InterstitialAd::load(other.runtime(), c.unit, {}, [&got](std::shared_ptr<InterstitialAd> ad, auto error) {
            ++got.calls;
            got.ad = std::move(ad);
            got.error = std::move(error);
        });
        other.frames(1);
        ASSERT_EQ(got.calls, 1);
        EXPECT_EQ(got.ad, nullptr);
        // Stops here when there is no error, because the next line dereferences it.
        ASSERT_TRUE(got.error);
        EXPECT_EQ(got.error->toString(), c.error);
    }
}

// Initialises by hand instead of calling start(), which would also turn on the raising of events
// that this test needs off at first.
TEST_F(NetworkTest, CallbacksWaitUntilTheyAreRaisedOnTheMainThread) {
    adsdk::MobileAds::initialize(game.runtime(), nullptr);
    load(adsdk::kTestInterstitialUnitId);
    // Fifteen frames are three times the latency, so the answer is long due and only the setting
    // holds it back.
    frames(kLatency * 3);
    EXPECT_EQ(outcome.calls, 0);
    adsdk::MobileAds::setRaiseAdEventsOnMainThread(game.runtime(), true);
    // One frame is enough: the held answer was kept, and the latency does not start again.
    frames(1);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_TRUE(outcome.ad);
}

// The configuration changes between two loads with no frame run in between. The first record must
// keep True although False is in force when it is read, so the value is taken at the time of the
// load.
TEST_F(NetworkTest, RecordsEachRequestWithTheConfigurationInForce) {
    start();
    adsdk::MobileAds::setRequestConfiguration(game.runtime(), {adsdk::TagForChildDirectedTreatment::True});
    load(adsdk::kTestInterstitialUnitId);
    adsdk::MobileAds::setRequestConfiguration(game.runtime(), {adsdk::TagForChildDirectedTreatment::False});
    // An empty unit is refused, yet the request still counts among those sent, which makes two
    // records.
    load("");
    const auto& sent = adsdk::Sdk::of(game.runtime()).sentRequests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].adUnitId, adsdk::kTestInterstitialUnitId);
    EXPECT_EQ(sent[0].keywords, (std::set<std::string>{"puzzle"}));
    EXPECT_EQ(sent[0].tagForChildDirectedTreatment, adsdk::TagForChildDirectedTreatment::True);
    EXPECT_EQ(sent[1].tagForChildDirectedTreatment, adsdk::TagForChildDirectedTreatment::False);
}

TEST_F(NetworkTest, DrawsNothingFromTheGamesRandom) {
    start();
    load(adsdk::kTestInterstitialUnitId);
    // One frame more than the latency, so the advert has arrived and can be shown.
    frames(kLatency + 1);
    ASSERT_TRUE(outcome.ad);
    outcome.ad->show();
    frames(2);
    // A new generator with the same seed gives the first number of the sequence. The game's next
    // number equals it only if loading and showing drew nothing; a single draw would have moved
    // the game on to the second number.
    engine::Random untouched(1); // the game's seed
    EXPECT_EQ(game.runtime().random().next(), untouched.next());
}

// The latency must be a whole number of at least 1 with nothing after it, so "fill:0", "fill:" and
// "fill:3x" are refused whole instead of falling back to the default.
TEST(NetworkSettingsText, ReadsFillOrNoFillWithAnOptionalLatency) {
    const struct {
        const char* text;
        bool valid;
        bool fill;
        int latency;
    } cases[] = {
        {"fill", true, true, adsdk::NetworkSettings::kDefaultLatencyFrames},
        {"no-fill", true, false, adsdk::NetworkSettings::kDefaultLatencyFrames},
        {"fill:3", true, true, 3},
        {"no-fill:120", true, false, 120},
        {"fill:0", false, false, 0},
        {"fill:", false, false, 0},
        {"fill:3x", false, false, 0},
        {"nofill", false, false, 0},
        {"", false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = adsdk::SimulatedNetwork::parse(c.text);
        ASSERT_EQ(parsed.has_value(), c.valid);
        // A refused text has no settings to compare; the last two columns of its row are unused.
        if (!parsed) continue;
        EXPECT_EQ(parsed->fill, c.fill);
        EXPECT_EQ(parsed->latencyFrames, c.latency);
    }
}

// Has no fixture to restore the network, so it starts by dropping settings made by earlier tests
// and ends by removing the variable, which would otherwise reach later ones.
TEST(NetworkSettingsEnvironment, AppliesUntilATestSetsItsOwnAndReportsABadValue) {
    adsdk::SimulatedNetwork::useEnvironment();
    ::setenv(adsdk::SimulatedNetwork::kEnvironmentVariable, "no-fill:7", 1);
    EXPECT_FALSE(adsdk::SimulatedNetwork::settings().fill);
    EXPECT_EQ(adsdk::SimulatedNetwork::settings().latencyFrames, 7);
    adsdk::SimulatedNetwork::set({true, 2});
    EXPECT_TRUE(adsdk::SimulatedNetwork::settings().fill);
    // Drops the settings made by set(), which take precedence over the variable, so that the next
    // value is read.
    adsdk::SimulatedNetwork::useEnvironment();

    ::setenv(adsdk::SimulatedNetwork::kEnvironmentVariable, "sometimes", 1);
    EXPECT_TRUE(adsdk::SimulatedNetwork::settings().fill) << "a bad value leaves the network filling";
    testing_support::TempDir dir;
    testing_support::TestRuntime game{dir.path()};
    // settings() takes no runtime, so the complaint is looked for in the log of a runtime on which
    // the SDK has been initialised.
    adsdk::MobileAds::initialize(game.runtime(), nullptr);
    EXPECT_TRUE(game.runtime().log().contains(
        "QUINTARO_AD_NETWORK is \"sometimes\"; expected fill or no-fill, optionally with :FRAMES. The network fills."));
    ::unsetenv(adsdk::SimulatedNetwork::kEnvironmentVariable);
}

} // namespace
} // namespace adsdk_test
