#pragma once

#include <functional>
#include <string>

namespace engine {
class GameObject;
class Scene;
} // namespace engine

namespace adsdk {

// Our own advert, which the simulated network serves to every unit: the publisher's
// games. Its texts follow the device's language (English unless it is Russian).
struct HouseAdvert {
    static constexpr const char* kLink = "market://search?q=pub:Tavren";

    std::string headline; // the banner's line
    std::string title;
    std::string pitch;
    std::string action;    // the button's label
    std::string testBadge; // shown on adverts of the SDK's test units
    std::string link = kLink;

    static HouseAdvert forLanguage(const std::string& language);
};

// Canvas orders of the SDK's views: over everything a scene draws, the full-screen advert
// over the banner.
inline constexpr int kBannerCanvasOrder = 1000;
inline constexpr int kInterstitialCanvasOrder = 2000;

// The banner's advert, drawn inside its strip `view`: a face picture, the headline and
// an action label, all under one child "adBannerCreative".
void buildBannerCreative(engine::GameObject& view, const HouseAdvert& advert, bool test);

struct PanelActions {
    std::function<void()> closed; // after the panel has gone
    std::function<void()> open;
};
// The full-screen advert, a canvas of its own in `overlay` named "adInterstitial": the
// picture, the texts, a button that opens the link ("adInterstitialOpen") and a close
// button ("adInterstitialClose"). The back key closes it too.
engine::GameObject& buildInterstitialPanel(engine::Scene& overlay, const HouseAdvert& advert, bool test,
                                           PanelActions actions);

} // namespace adsdk
