/*
 * Loads a full-screen advert, shows it once in the overlay and raises its events. A request's
 * answer becomes either an advert or an error, handed to the load callback through the SDK's
 * queue; show then builds the panel, whose callbacks lead back here weakly. The shown_ and
 * destroyed_ flags are never cleared, so another showing needs another load.
 */
#include "adsdk/InterstitialAd.h"

#include "adsdk/HouseAdvert.h"
#include "adsdk/Sdk.h"
#include "adsdk/SimulatedNetwork.h"
#include "engine/Application.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace adsdk {

void InterstitialAd::load(engine::Runtime& runtime, const std::string& adUnitId, const AdRequest& request,
                          LoadCallback onLoaded) {
    Sdk& sdk = Sdk::of(runtime);
    sdk.send(AdFormat::Interstitial, adUnitId, request,
             [weakSdk = sdk.weak_from_this(), adUnitId, onLoaded = std::move(onLoaded)](const Sdk::Answer& a) {
                 auto sdk = weakSdk.lock();
                 // With the SDK gone there is no queue to post to, so the callback is not run at
                 // all.
                 if (!sdk || !onLoaded) return;
                 std::shared_ptr<InterstitialAd> ad;
                 if (!a.error) ad = std::make_shared<InterstitialAd>(Token{}, weakSdk, adUnitId, a.response, a.value);
                 // Posted, not called here, so the game's code runs with the other queued
                 // callbacks. The queue's copy of ad keeps the advert alive until then; afterwards
                 // the game must hold it.
                 sdk->post([onLoaded, ad, error = a.error] { onLoaded(ad, error); });
             });
}

InterstitialAd::InterstitialAd(Token, std::weak_ptr<Sdk> sdk, std::string adUnitId, ResponseInfo response,
                               AdValue value)
    : sdk_(std::move(sdk)), adUnitId_(std::move(adUnitId)), response_(std::move(response)), value_(std::move(value)) {}

InterstitialAd::~InterstitialAd() { destroyed_ = true; }

// Asks the panel itself, so it turns false when the player closes it, while shown_ stays true.
bool InterstitialAd::showing() const {
    const engine::GameObject* panel = panel_.get();
    return panel && !panel->destroyed();
}

void InterstitialAd::show() {
    auto sdk = sdk_.lock();
    if (!sdk) return;
    if (!canShowAd()) {
        raise(
            &InterstitialAd::onAdFullScreenContentFailed,
            AdError{AdError::kInternalError, destroyed_ ? "The ad was destroyed." : "The ad has already been shown."});
        return;
    }
    // Set before the panel is built, so a further show fails even after this one is closed.
    shown_ = true;
    const bool test = SimulatedNetwork::unit(adUnitId_).value_or(SimulatedNetwork::Unit{}).test;
    // The panel holds the advert weakly: it may be released while the panel is up, which
    // then still closes.
    PanelActions actions;
    actions.closed = [weak = weak_from_this()] {
        if (auto self = weak.lock()) self->raise(&InterstitialAd::onAdFullScreenContentClosed);
    };
    actions.open = [weak = weak_from_this()] {
        if (auto self = weak.lock()) self->open();
    };
    // The words are fetched now, not at load, so they follow the texts and language current when
    // the advert appears.
    engine::GameObject& panel = buildInterstitialPanel(sdk->overlay(), sdk->houseAdvert(), test, std::move(actions));
    panel_ = &panel;
    raise(&InterstitialAd::onAdFullScreenContentOpened);
    raise(&InterstitialAd::onAdImpressionRecorded);
    raise(&InterstitialAd::onAdPaid, value_);
}

void InterstitialAd::destroy() { destroyed_ = true; }

void InterstitialAd::open() {
    auto sdk = sdk_.lock();
    // A press counts while the panel is up; the link opens without closing it.
    if (!sdk || !showing()) return;
    raise(&InterstitialAd::onAdClicked);
    sdk->runtime().app().openURL(HouseAdvert::kLink);
}

template <class F, class... Args>
void InterstitialAd::raise(F InterstitialAd::*handler, Args... args) {
    if (auto sdk = sdk_.lock()) sdk->postHandler(weak_from_this(), handler, args...);
}

} // namespace adsdk
