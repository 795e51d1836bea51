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

// A banner view: a strip along the top or bottom edge of the screen that shows one advert
// at a time. The view belongs to the SDK, not to a scene: it lies in the runtime's overlay
// and stays on screen across scene loads until it is destroyed. Handlers run on the game's
// main thread once the SDK is switched to it, and never after the view was destroyed.
class BannerView : public std::enable_shared_from_this<BannerView> {
    struct Token {};

public:
    static std::shared_ptr<BannerView> create(engine::Runtime& runtime, std::string adUnitId, AdSize size,
                                              AdPosition position);
    BannerView(Token, std::weak_ptr<Sdk> sdk, std::string adUnitId, AdSize size, AdPosition position);
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;
    // A view nobody holds any more is destroyed.
    ~BannerView();

    std::function<void()> onBannerAdLoaded;
    std::function<void(const AdError&)> onBannerAdLoadFailed;
    std::function<void(const AdValue&)> onAdPaid;
    std::function<void()> onAdImpressionRecorded;
    std::function<void()> onAdClicked;
    std::function<void()> onAdFullScreenContentOpened;
    std::function<void()> onAdFullScreenContentClosed;

    void show();
    void hide();
    void destroy();
    // Fetches an advert; a later load replaces the one shown.
    void loadAd(const AdRequest& request);

    // The answer the shown advert came from; empty before an advert has loaded.
    std::optional<ResponseInfo> getResponseInfo() const { return response_; }

    const std::string& adUnitId() const { return adUnitId_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    bool visible() const { return visible_; }
    bool destroyed() const { return destroyed_; }
    bool loaded() const { return response_.has_value(); }
    float heightInPixels() const;
    float widthInPixels() const;

    static constexpr const char* kRootName = "adBanner";
    static constexpr const char* kViewName = "adBannerView";

private:
    void build();
    void answer(int generation, const std::optional<AdError>& error, const ResponseInfo& response, AdValue value);
    void recordImpression();
    void click();
    // Posts a call of one of the handlers; it finds the handler when it runs.
    template <class F, class... Args>
    void raise(F BannerView::*handler, Args... args);

    std::weak_ptr<Sdk> sdk_;
    std::string adUnitId_;
    AdSize size_;
    AdPosition position_;
    engine::ObjectRef root_;
    engine::ObjectRef view_;
    bool visible_ = false;
    bool destroyed_ = false;
    bool impressed_ = false;
    int generation_ = 0;
    std::optional<ResponseInfo> response_;
    AdValue value_;
};

} // namespace adsdk
