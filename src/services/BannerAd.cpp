/*
 * Owns one banner view and takes it through create, show, load and destroy. start() picks the unit
 * id and puts up a view without requesting an advert; LoadAd() makes the request.
 * ListenToAdEvents() attaches its handlers to the view that exists at that moment, so a view
 * created later has none until it is called again.
 */
#include "services/BannerAd.h"

#include "engine/Log.h"
#include "services/AdInitialize.h"

#include <string>

void BannerAd::start() {
    if (AdInitialize::IsTestMode) bannerID = testID;
    adSize = adsdk::AdSize::Banner();
    CreateBannerView();
}

void BannerAd::onDestroy() {
    // Expired before the view is destroyed, so an event raised during the teardown is already
    // ignored.
    alive_.reset();
    DestroyBannerView();
}

void BannerAd::CreateBannerView() {
    log().info("Creating banner view");
    if (_bannerView) DestroyBannerView();
    _bannerView = adsdk::BannerView::create(runtime(), bannerID, adSize, adPosition);
    _bannerView->show();
}

void BannerAd::DestroyBannerView() {
    if (!_bannerView) return;
    log().info("Destroying banner view.");
    _bannerView->destroy();
    _bannerView.reset();
}

void BannerAd::LoadAd() {
    if (!_bannerView) CreateBannerView();
    const adsdk::AdRequest request;
    log().info("Loading banner ad.");
    _bannerView->loadAd(request);
}

void BannerAd::ListenToAdEvents() {
    if (!_bannerView) return;
    const std::weak_ptr<char> alive = alive_;
    // Held weakly because the handler is stored in the view itself: a shared pointer here would
    // form a cycle and keep the view alive.
    const std::weak_ptr<adsdk::BannerView> view = _bannerView;
    engine::Log* out = &log();
    // Every handler first checks that this component still exists.
    auto guarded = [alive](auto body) {
        // Generic arguments let one wrapper serve handlers that take nothing, an error or a paid
        // value.
        return [alive, body](auto&&... args) {
            if (!alive.expired()) body(args...);
        };
    };
    _bannerView->onBannerAdLoaded = guarded([out, view] {
        const auto shown = view.lock();
        // The view may be gone or have no response; either way the line is logged with empty text.
        const auto response = shown ? shown->getResponseInfo() : std::nullopt;
        out->info("Banner view loaded an ad with response : " + (response ? response->toString() : std::string()));
    });
    _bannerView->onBannerAdLoadFailed = guarded([out](const adsdk::AdError& error) {
        out->error("Banner view failed to load an ad with error : " + error.toString());
    });
    _bannerView->onAdPaid = guarded([out](const adsdk::AdValue& value) {
        out->info("Banner view paid " + std::to_string(value.valueMicros) + " " + value.currencyCode + ".");
    });
    _bannerView->onAdImpressionRecorded = guarded([out] { out->info("Banner view recorded an impression."); });
    _bannerView->onAdClicked = guarded([out] { out->info("Banner view was clicked."); });
    _bannerView->onAdFullScreenContentOpened = guarded([out] { out->info("Banner view full screen content opened."); });
    _bannerView->onAdFullScreenContentClosed = guarded([out] { out->info("Banner view full screen content closed."); });
}
