#pragma once

#include "engine/Component.h"

// Binds the banner's LoadAd to the scene's start: put after a BannerAd on the same object,
// it listens to the banner view's events (so a failed request reaches the log) and asks
// for one advert once the view is up.
class BannerAdLoader : public engine::Component {
public:
    void start() override;
};
