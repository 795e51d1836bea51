#pragma once

#include "adsdk/AdTypes.h"
#include "adsdk/BannerView.h"
#include "engine/Component.h"

#include <memory>
#include <string>

// The banner view along the edge of the screen. Its start step creates and shows the
// view; an advert is fetched only when something calls LoadAd (BannerAdLoader does, where
// a scene wants one). The view goes with the component, so a scene entered again never
// stacks a second banner.
class BannerAd : public engine::Component {
public:
    bool isTest = false;
    static constexpr const char* testID = adsdk::kTestBannerUnitId;
    // The publisher's unit; empty unless the scene sets it, the test unit in test mode.
    std::string bannerID;
    adsdk::AdSize adSize;
    adsdk::AdPosition adPosition = adsdk::AdPosition::Bottom;
    std::shared_ptr<adsdk::BannerView> _bannerView;

    void start() override;
    void onDestroy() override;

    void CreateBannerView();
    void DestroyBannerView();
    void LoadAd();

private:
    friend class BannerAdLoader;
    void ListenToAdEvents();

    // Handlers hold this weakly: an event that comes after the component has gone is
    // dropped.
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};
