#pragma once

#include "engine/Component.h"

// Starts the advertising SDK for the scene's adverts: it has to start before the banner
// and interstitial components of its scene, which read IsTestMode, so the scene creates
// it first.
class AdInitialize : public engine::Component {
public:
    // Use the SDK's test adverts.
    bool IsTest = false;
    // The process-wide copy of IsTest; false until an AdInitialize has started.
    static bool IsTestMode;
    // Tag every ad request for child-directed treatment.
    bool isChildDirected = true;

    void start() override;
};
