// The play scene hands its board the layout the shared state chose: the campaign's file
// when a map level is played, else the free-play choice, of the current mode.

#include "PlaySceneFixture.h"

namespace gameplay_test {
namespace {

struct ChoiceCase {
    Mode mode;
    bool campaign;
    const char* expected;
};

TEST(LevelChoice, ModeAndCampaignPickTheLayout) {
    for (const ChoiceCase& c : {ChoiceCase{Mode::Double, false, "d1"}, ChoiceCase{Mode::Double, true, "d2"},
                                ChoiceCase{Mode::Single, false, "s1"}, ChoiceCase{Mode::Single, true, "s2"}}) {
        SCOPED_TRACE(c.expected);
        PlayScene game(c.mode);
        for (const char* name : {"d1", "d2", "s1", "s2"})
            game.writeLevel(name, std::string(name) + "\n1\n1\n2\n4\n11\n");
        CurrentState::SelectedDualLevelFile = "d1";
        CurrentState::SelectedSingleLevelFile = "s1";
        CurrentState::editor =
            std::make_shared<GameSettings::SettingsEditor>(game.runtime().app().dataPath(), game.runtime().log());
        StaticSettingsForMap::SelectedDualLevelFile = "d2";
        StaticSettingsForMap::SelectedSingleLevelFile = "s2";
        StaticSettingsForMap::MapGame = c.campaign;
        StaticSettingsForMap::size = 1.0f;
        game.load();
        ASSERT_EQ(game.sceneName(), "dualSideGame");
        EXPECT_EQ(game.board().board().LevelName, c.expected);
        EXPECT_EQ(game.board().choice().mode,
                  c.mode == Mode::Single ? levels::PlayMode::SingleSided : levels::PlayMode::DoubleSided);
    }
}

} // namespace
} // namespace gameplay_test
