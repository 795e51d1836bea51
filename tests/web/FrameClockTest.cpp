/*
 * Records frames with made-up start and end times in milliseconds and reads the figures back
 * through toJson. First-frame times last for the clock's whole life, while the "recent" figures
 * cover only the current scene and a limited window.
 */
#include "engine/backend/web/FrameClock.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// The menu frames work for 10, 2 and 6 ms, mean 6. Intervals run from start to start: 16 and 24
// ms, mean 20. The 40 ms from the gate's start to the menu's is left out.
TEST(FrameClock, KeepsTheFirstFrameOfEachSceneAndAveragesTheCurrentOne) {
    engine::FrameClock clock;
    clock.record("gate", 100.0, 130.0);
    clock.record("mainmenu", 140.0, 150.0);
    clock.record("mainmenu", 156.0, 158.0);
    clock.record("mainmenu", 180.0, 186.0);
    const nlohmann::json j = clock.toJson();
    EXPECT_EQ(j["frames"], 4);
    EXPECT_DOUBLE_EQ(j["firstFrameMs"].get<double>(), 130.0);
    EXPECT_DOUBLE_EQ(j["sceneFirstFrameMs"]["gate"].get<double>(), 130.0);
    EXPECT_DOUBLE_EQ(j["sceneFirstFrameMs"]["mainmenu"].get<double>(), 150.0);
    // The gate's frame is not part of the menu's figures.
    EXPECT_EQ(j["scene"], "mainmenu");
    EXPECT_EQ(j["recent"]["count"], 3);
    EXPECT_DOUBLE_EQ(j["recent"]["workMeanMs"].get<double>(), 6.0);
    EXPECT_DOUBLE_EQ(j["recent"]["workMaxMs"].get<double>(), 10.0);
    EXPECT_DOUBLE_EQ(j["recent"]["intervalMeanMs"].get<double>(), 20.0);
    EXPECT_DOUBLE_EQ(j["recent"]["intervalMaxMs"].get<double>(), 24.0);
}

// Returning to a scene restarts its recent figures, so only the last frame counts, yet its
// first-frame time stays 5.
TEST(FrameClock, ASceneSeenAgainKeepsItsFirstFrameTime) {
    engine::FrameClock clock;
    clock.record("mainmenu", 0.0, 5.0);
    clock.record("newGame", 10.0, 12.0);
    clock.record("mainmenu", 20.0, 21.0);
    EXPECT_DOUBLE_EQ(clock.toJson()["sceneFirstFrameMs"]["mainmenu"].get<double>(), 5.0);
    EXPECT_EQ(clock.toJson()["recent"]["count"], 1);
}

TEST(FrameClock, AveragesOnlyTheLastWindowOfFrames) {
    engine::FrameClock clock;
    // A slow start followed by a full window of steady 16 ms frames of 2 ms work.
    clock.record("dualSideGame", 0.0, 500.0);
    // Exactly kWindow frames push out the slow one. If it stayed, its 500 ms of work and the 516
    // ms gap after it would spoil both figures.
    for (std::size_t i = 1; i <= engine::FrameClock::kWindow; ++i)
        clock.record("dualSideGame", 500.0 + 16.0 * double(i), 502.0 + 16.0 * double(i));
    const nlohmann::json recent = clock.toJson()["recent"];
    EXPECT_EQ(recent["count"], engine::FrameClock::kWindow);
    EXPECT_DOUBLE_EQ(recent["workMaxMs"].get<double>(), 2.0);
    EXPECT_DOUBLE_EQ(recent["intervalMeanMs"].get<double>(), 16.0);
}

// With no intervals to average, the mean must be a plain 0.
TEST(FrameClock, EmptyBeforeTheFirstFrame) {
    const nlohmann::json j = engine::FrameClock().toJson();
    EXPECT_EQ(j["frames"], 0);
    EXPECT_EQ(j["recent"]["count"], 0);
    EXPECT_DOUBLE_EQ(j["recent"]["intervalMeanMs"].get<double>(), 0.0);
}

} // namespace
