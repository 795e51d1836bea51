#include "services/InterstitialAdShow.h"

void InterstitialAdShow::start() { LoadInterstitialAd(); }

// No SDK yet: nothing to load.
void InterstitialAdShow::LoadInterstitialAd() {}

// Nothing is ever loaded, so there is never an advert to show.
void InterstitialAdShow::ShowInterstitialAd() {}
