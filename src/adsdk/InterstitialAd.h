#pragma once

#include "adsdk/AdTypes.h"
#include "engine/GameObject.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Runtime;
}

namespace adsdk {

class Sdk;

// A full-screen advert. It is loaded by unit, shown once over everything (in the
// runtime's overlay, which then takes every tap and key until the advert is closed with
// its close button or the back key) and released with destroy(). Handlers run on the
// game's main thread once the SDK is switched to it, and never after destroy().
class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
    struct Token {};

public:
    // Runs once: with the advert and no error, or with no advert and the error.
    using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error)>;
    static void load(engine::Runtime& runtime, const std::string& adUnitId, const AdRequest& request,
                     LoadCallback onLoaded);

    InterstitialAd(Token, std::weak_ptr<Sdk> sdk, std::string adUnitId, ResponseInfo response, AdValue value);
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;
    ~InterstitialAd();

    std::function<void()> onAdFullScreenContentOpened;
    std::function<void()> onAdFullScreenContentClosed;
    std::function<void(const AdError&)> onAdFullScreenContentFailed;
    std::function<void()> onAdImpressionRecorded;
    std::function<void()> onAdClicked;
    std::function<void(const AdValue&)> onAdPaid;

    // Loaded, not shown yet and not destroyed: an advert is shown once.
    bool canShowAd() const { return !shown_ && !destroyed_; }
    void show();
    // Releases the advert. One that is on screen stays there until the player closes it;
    // its events then go nowhere.
    void destroy();
    bool destroyed() const { return destroyed_; }
    // Whether its full-screen panel is up.
    bool showing() const;

    std::optional<ResponseInfo> getResponseInfo() const { return response_; }
    const std::string& adUnitId() const { return adUnitId_; }

    static constexpr const char* kPanelName = "adInterstitial";

private:
    void open();
    template <class F, class... Args>
    void raise(F InterstitialAd::*handler, Args... args);

    std::weak_ptr<Sdk> sdk_;
    std::string adUnitId_;
    ResponseInfo response_;
    AdValue value_;
    engine::ObjectRef panel_;
    bool shown_ = false;
    bool destroyed_ = false;
};

} // namespace adsdk
