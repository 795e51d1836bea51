/*
 * Finds the BannerAd on its own object, makes sure it has a view, and attaches the event handlers
 * before requesting the advert, so an early result is heard.
 */
#include "services/BannerAdLoader.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "services/BannerAd.h"

void BannerAdLoader::start() {
    auto* banner = gameObject().getComponent<BannerAd>();
    if (!banner) {
        log().error("BannerAdLoader on \"" + gameObject().name() + "\" has no BannerAd beside it");
        return;
    }
    if (!banner->_bannerView) banner->CreateBannerView();
    banner->ListenToAdEvents();
    banner->LoadAd();
}
