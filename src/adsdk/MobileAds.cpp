/*
 * Forwards the game's calls to the SDK object of the given runtime and keeps no state of its own.
 * Calls that change or read settings create that object on first use.
 */
#include "adsdk/MobileAds.h"

namespace adsdk {

void MobileAds::initialize(engine::Runtime& runtime, std::function<void(const InitializationStatus&)> onComplete) {
    Sdk::of(runtime).initialize([onComplete = std::move(onComplete)] {
        if (onComplete) onComplete(InitializationStatus{});
    });
}

void MobileAds::setRaiseAdEventsOnMainThread(engine::Runtime& runtime, bool on) {
    Sdk::of(runtime).setRaiseEventsOnMainThread(on);
}

void MobileAds::setRequestConfiguration(engine::Runtime& runtime, const RequestConfiguration& configuration) {
    Sdk::of(runtime).setRequestConfiguration(configuration);
}

RequestConfiguration MobileAds::requestConfiguration(engine::Runtime& runtime) {
    return Sdk::of(runtime).requestConfiguration();
}

ScreenInsets MobileAds::bannerInsets(const engine::Runtime& runtime) {
    // Uses find, so asking for the insets never creates the SDK; without one no banner covers
    // anything and the default insets are returned.
    const Sdk* sdk = Sdk::find(runtime);
    return sdk ? sdk->bannerInsets() : ScreenInsets{};
}

void MobileAds::setHouseAdvertTexts(engine::Runtime& runtime, std::function<HouseAdvert()> texts) {
    Sdk::of(runtime).setHouseAdvertTexts(std::move(texts));
}

} // namespace adsdk
