#pragma once

#include "engine/Component.h"

#include <string>

// The full-screen advert after a finished game. Until the advertising SDK is wired in it
// loads nothing and shows nothing; the play scene already asks it at every decided game.
class InterstitialAdShow : public engine::Component {
public:
    bool isTest = false;
    std::string interstitialID;

    void start() override;
    void LoadInterstitialAd();
    // Shows the loaded advert if there is one that can be shown; otherwise does nothing.
    void ShowInterstitialAd();
};
