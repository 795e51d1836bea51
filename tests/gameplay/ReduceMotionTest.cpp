// Reduce motion in the play scene: the board turns at once under a short fade, to the same
// game as the spin gives, and removed tiles shrink without tumbling.

#include "PlaySceneFixture.h"

#include "gameplay/killBlock.h"

#include <gtest/gtest.h>

namespace gameplay_test {
namespace {

// Everything of the game a dump shows: blocks with their places, markers and counters.
std::vector<std::string> gameInDump(const nlohmann::json& dump) {
    std::vector<std::string> seen;
    for (const auto& o : dump.at("objects")) {
        const std::string name = o.at("name");
        if (o.at("tag") == "block" || name == "mark" || name == "select" || name == "hint" || name == "freePairText" ||
            name == "blockCountText" || name == "shuffleCountText")
            seen.push_back(o.dump());
    }
    std::sort(seen.begin(), seen.end());
    return seen;
}

float containerTurn(PlayScene& t) { return t.find("LevelContainer")->transform().eulerAngles().z; }

TEST(ReduceMotion, TurnGivesTheSameGameAsTheSpinAtOnce) {
    // By a swipe, by the T key and by the hint's own turn to the far face.
    const struct {
        const char* name;
        std::function<void(PlayScene&)> turn;
    } cases[] = {
        {"swipe", [](PlayScene& t) { t.swipe("left"); }},
        {"key", [](PlayScene& t) { t.key("T"); }},
        {"twice", [](PlayScene& t) { t.run("swipe 800 600 300 620\nwait 0.6\nswipe 300 600 800 620"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> games[2];
        levels::Side sides[2];
        for (const int reduce : {0, 1}) {
            PlayScene t(Mode::Double);
            t.runtime().prefs().setInt("ReduceMotion", reduce);
            t.startFreePlay(layouts::kSlab);
            t.tapBlock(2);
            c.turn(t);
            if (reduce) {
                EXPECT_FALSE(t.find("LevelContainer")->getComponent<engine::Animation>()->isPlaying()) << "no spin";
                EXPECT_TRUE(t.active("turnFade")) << "the fade shows the change";
                EXPECT_FALSE(t.controller().pyramidRotating && t.controller().boardBusy());
            }
            t.run("wait 0.6");
            EXPECT_FALSE(t.active("turnFade")) << "the fade is short";
            sides[reduce] = t.board().currentSide;
            games[reduce] = gameInDump(t.dump());
            // The turned board takes the partner at once.
            EXPECT_EQ(t.controller().countOfSelection, 1);
        }
        EXPECT_EQ(sides[0], sides[1]);
        EXPECT_EQ(games[0], games[1]) << "the same blocks, places, markers and counters";
    }
}

TEST(ReduceMotion, BoardStandsTurnedInTheFrameOfTheSwipe) {
    PlayScene t(Mode::Double);
    t.runtime().prefs().setInt("ReduceMotion", 1);
    t.startFreePlay(layouts::kTower);
    t.swipe("left");
    EXPECT_EQ(t.board().currentSide, levels::Side::Back);
    EXPECT_NEAR(std::fabs(containerTurn(t)), 180.0f, 0.05f);
    // The lower block, free from the back, is taken by the next tap with no wait.
    t.tapBlock(0);
    EXPECT_EQ(t.controller().countOfSelection, 1);
}

TEST(ReduceMotion, RemovedTilesShrinkWithoutTumbling) {
    for (const int reduce : {0, 1}) {
        PlayScene t(Mode::Single);
        t.runtime().prefs().setInt("ReduceMotion", reduce);
        t.startFreePlay(layouts::kPair);
        engine::GameObject* first = t.block(0);
        const engine::Quat before = first->transform().localRotation();
        t.tapBlock(0);
        t.tapBlock(1);
        t.frames(3);
        ASSERT_NE(first->getComponent<killBlock>(), nullptr);
        const float turned = glm::angle(glm::inverse(before) * first->transform().localRotation());
        if (reduce) {
            EXPECT_NEAR(turned, 0.0f, 1e-4f);
        } else {
            EXPECT_GT(turned, 0.01f);
        }
    }
}

} // namespace
} // namespace gameplay_test
