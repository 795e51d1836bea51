/*
 * Initialises the SDK, asks for its ad events on the main thread, copies the test switch into the
 * static the ad components read, and sets the child-directed tag.
 */
#include "services/AdInitialize.h"

#include "adsdk/MobileAds.h"

bool AdInitialize::IsTestMode = false;

void AdInitialize::start() {
    adsdk::MobileAds::initialize(runtime(), [](const adsdk::InitializationStatus&) {});
    adsdk::MobileAds::setRaiseAdEventsOnMainThread(runtime(), true);
    IsTestMode = IsTest;
    adsdk::RequestConfiguration configuration;
    configuration.tagForChildDirectedTreatment =
        isChildDirected ? adsdk::TagForChildDirectedTreatment::True : adsdk::TagForChildDirectedTreatment::False;
    adsdk::MobileAds::setRequestConfiguration(runtime(), configuration);
}
