#pragma once

#include "adsdk/AdTypes.h"
#include "adsdk/InterstitialAd.h"
#include "engine/Component.h"

#include <memory>
#include <string>

// The full-screen advert after a finished game: one is loaded when the component starts
// and shown when the play scene asks, if it has loaded and has not been shown yet. The
// advert goes with the component, and a load that completes after the component has gone
// is dropped.
class InterstitialAdShow : public engine::Component {
public:
    bool isTest = false;
    static constexpr const char* testID = adsdk::kTestInterstitialUnitId;
    // The publisher's unit; empty unless the scene sets it, the test unit in test mode.
    std::string interstitialID;
    std::shared_ptr<adsdk::InterstitialAd> interstitialAd;

    // The one keyword every request carries.
    static constexpr const char* kKeyword = "puzzle";

    void start() override;
    void onDestroy() override;

    void LoadInterstitialAd();
    // Shows the loaded advert if there is one that can be shown; otherwise does nothing.
    void ShowInterstitialAd();

private:
    void onLoaded(std::shared_ptr<adsdk::InterstitialAd> ad, const std::optional<adsdk::AdError>& error);
    void release();

    // The load completion holds this weakly.
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};
