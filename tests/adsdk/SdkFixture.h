#pragma once

// A game with nothing in its scene but what a test puts there, the SDK started as a game
// starts it, and the simulated network set by the test.

#include "adsdk/MobileAds.h"
#include "adsdk/Sdk.h"
#include "adsdk/SimulatedNetwork.h"
#include "engine/Scene.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace adsdk_test {

constexpr int kLatency = 5;

class SdkTest : public testing::Test {
protected:
    void SetUp() override {
        adsdk::SimulatedNetwork::set({true, kLatency});
        game.runtime().scenes().registerScene("empty", [](engine::Scene&) {});
        game.runtime().loadSceneNow("empty");
    }
    void TearDown() override {
        adsdk::SimulatedNetwork::useEnvironment();
        adsdk::SimulatedNetwork::clearUnits();
    }

    void start() {
        adsdk::MobileAds::initialize(game.runtime(), nullptr);
        adsdk::MobileAds::setRaiseAdEventsOnMainThread(game.runtime(), true);
    }
    void frames(int n) { game.frames(n); }
    engine::GameObject* overlayObject(const std::string& name) {
        engine::Scene* overlay = game.runtime().overlayIfAny();
        engine::GameObject* o = overlay ? overlay->find(name) : nullptr;
        return o && !o->destroyed() ? o : nullptr;
    }

    testing_support::TempDir dir;
    testing_support::TestRuntime game{dir.path()};
    // Events in the order the game received them.
    std::vector<std::string> events;
};

} // namespace adsdk_test
