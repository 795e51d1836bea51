/*
 * Brings up the mobile ads SDK when the component starts, then hands it the child-directed tag and
 * a callback that builds the house advert from the game's string tables. The instance's IsTest is
 * copied into a static flag on the way.
 */
#include "services/AdInitialize.h"

#include "adsdk/MobileAds.h"
#include "services/Localization.h"

bool AdInitialize::IsTestMode = false;

void AdInitialize::start() {
    adsdk::MobileAds::initialize(runtime(), [](const adsdk::InitializationStatus&) {});
    adsdk::MobileAds::setRaiseAdEventsOnMainThread(runtime(), true);
    // The static flag is overwritten at each start, so the component started last decides the mode
    // for the process.
    IsTestMode = IsTest;
    adsdk::RequestConfiguration configuration;
    configuration.tagForChildDirectedTreatment =
        isChildDirected ? adsdk::TagForChildDirectedTreatment::True : adsdk::TagForChildDirectedTreatment::False;
    adsdk::MobileAds::setRequestConfiguration(runtime(), configuration);
    // Our own advert speaks the game's language, from its string tables.
    adsdk::MobileAds::setHouseAdvertTexts(runtime(), [] {
        using Tavren::Localization;
        adsdk::HouseAdvert advert;
        advert.headline = Localization::GetString("adHeadline");
        advert.title = Localization::GetString("adTitle");
        advert.pitch = Localization::GetString("adPitch");
        advert.action = Localization::GetString("adAction");
        advert.testBadge = Localization::GetString("adTestBadge");
        return advert;
    });
}
