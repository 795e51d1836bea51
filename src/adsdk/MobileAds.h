#pragma once

#include "adsdk/AdTypes.h"
#include "adsdk/Sdk.h"

#include <functional>

namespace engine {
class Runtime;
}

namespace adsdk {

struct InitializationStatus {
    bool ready = true;
};

// The SDK's entry points for a running game (its engine runtime): start, where its
// events are raised, and the settings every later request carries. Banner views and
// interstitials are made with BannerView::create and InterstitialAd::load.
class MobileAds {
public:
    // Requests are accepted from this call on; `onComplete` runs once the SDK is ready.
    static void initialize(engine::Runtime& runtime, std::function<void(const InitializationStatus&)> onComplete);
    static void setRaiseAdEventsOnMainThread(engine::Runtime& runtime, bool on);
    static void setRequestConfiguration(engine::Runtime& runtime, const RequestConfiguration& configuration);
    static RequestConfiguration requestConfiguration(engine::Runtime& runtime);
    // The words of the publisher's own advert, asked each time one is shown.
    static void setHouseAdvertTexts(engine::Runtime& runtime, std::function<HouseAdvert()> texts);
    // The screen's edges that shown banner views cover, for layouts that keep clear of them.
    static ScreenInsets bannerInsets(const engine::Runtime& runtime);
};

} // namespace adsdk
