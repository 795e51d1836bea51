/*
 * Loads one full-screen advert at start, holds it and shows it on request. The load ends in a
 * callback that passes the advert to onLoaded(), which keeps it or logs the failure; until one is
 * held, ShowInterstitialAd() does nothing. release() destroys the held advert and is used before a
 * new load, after a failed one and at teardown.
 */
#include "services/InterstitialAdShow.h"

#include "engine/Log.h"
#include "services/AdInitialize.h"

void InterstitialAdShow::start() {
    if (AdInitialize::IsTestMode) interstitialID = testID;
    LoadInterstitialAd();
}

void InterstitialAdShow::onDestroy() {
    alive_.reset();
    release();
}

void InterstitialAdShow::release() {
    if (!interstitialAd) return;
    interstitialAd->destroy();
    interstitialAd.reset();
}

void InterstitialAdShow::LoadInterstitialAd() {
    release();
    log().info("Loading the interstitial ad.");
    adsdk::AdRequest request;
    request.keywords.insert(kKeyword);
    // The callback carries a raw `this`, so it must test the weak token before it touches the
    // component.
    adsdk::InterstitialAd::load(
        runtime(), interstitialID, request,
        [this, alive = std::weak_ptr<char>(alive_)](std::shared_ptr<adsdk::InterstitialAd> ad,
                                                    const std::optional<adsdk::AdError>& error) {
            if (alive.expired()) return;
            onLoaded(std::move(ad), error);
        });
}

void InterstitialAdShow::onLoaded(std::shared_ptr<adsdk::InterstitialAd> ad,
                                  const std::optional<adsdk::AdError>& error) {
    if (!ad || error) {
        log().error("interstitial ad failed to load an ad with error : " + (error ? error->toString() : ""));
        release();
        return;
    }
    const auto response = ad->getResponseInfo();
    log().info("Interstitial ad loaded with response : " + (response ? response->toString() : ""));
    // Skipped for the same object, which release() would destroy just before it is stored. A
    // different advert still held is destroyed before it is replaced.
    if (interstitialAd != ad) release();
    interstitialAd = std::move(ad);
}

void InterstitialAdShow::ShowInterstitialAd() {
    if (!interstitialAd || !interstitialAd->canShowAd()) return;
    log().info("Ad is show!");
    interstitialAd->show();
}
