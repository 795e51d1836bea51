#include "board/EngineRandom.h"

#include <gtest/gtest.h>

#include "board/model/FaceDeal.h"
#include "board/model/SeededRandom.h"
#include "engine/Random.h"

namespace levels {
namespace {

// Tools and tests deal with SeededRandom, the game with its engine::Random: one seed must
// give both the same draws, or a tool's win rates would be of other deals than the game's.
// Both wrap the same generator; this holds the wrappers to drawing alike.
TEST(SeededRandom, DrawsWhatTheGamesGeneratorDraws) {
    for (std::uint64_t seed : {0ull, 1ull, 7ull, 0xDEADBEEFull}) {
        engine::Random game(seed);
        SeededRandom tool(seed);
        for (int i = 0; i < 200; ++i) {
            ASSERT_EQ(tool.next(), game.next()) << "seed " << seed << " draw " << i;
            ASSERT_EQ(tool.range(0, i + 1), game.range(0, i + 1)) << "seed " << seed << " draw " << i;
            ASSERT_EQ(tool.range(-5, 3), game.range(-5, 3));
            ASSERT_EQ(tool.range(4, 4), game.range(4, 4)) << "an empty range";
        }
    }
}

TEST(EngineRandom, DealsTheGamesDealFromTheGamesGenerator) {
    engine::Random game(42);
    EngineRandom draws(game);
    SeededRandom twin(42);
    EXPECT_EQ(dealFaces(40, PlayMode::DoubleSided, draws), dealFaces(40, PlayMode::DoubleSided, twin));
    EXPECT_EQ(game.next(), twin.next()) << "the deal drew from the game's generator";
}

} // namespace
} // namespace levels
