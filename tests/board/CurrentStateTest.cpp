/*
 * Checks that the process-wide statics of CurrentState and StaticSettingsForMap return to their
 * start values, and that the catalogue is held by shared pointer. The statics outlive a test, so
 * both tests leave the fields they wrote reset.
 */
#include "services/CurrentState.h"

#include <gtest/gtest.h>

#include "board/MahjongLevels.h"

namespace GameSettings {
namespace {

// Every field checked below except editor first gets a value other than its start value, so a
// field left out of a reset fails here.
TEST(CurrentStateTest, ResetRestoresTheValuesOfProcessStart) {
    CurrentState::SelectedDualLevelNumber = 3;
    CurrentState::SelectedDualLevelFile = "d4";
    CurrentState::SelectedSingleLevelNumber = 1;
    CurrentState::SelectedSingleLevelFile = "s2";
    CurrentState::gui_switcher2 = true;
    CurrentState::gui_switcher1 = true;
    CurrentState::levels = std::make_shared<levels::MahjongLevels>();
    StaticSettingsForMap::MapGame = true;
    StaticSettingsForMap::CurrentLevelNumber = 7;
    StaticSettingsForMap::SelectedDualLevelFile = "d7";
    StaticSettingsForMap::SelectedSingleLevelFile = "s7";
    StaticSettingsForMap::MapLevelsArr.push_back({MapSkins::Inside, LevelTypes::Singleside, 7, 0.9f});
    StaticSettingsForMap::size = 0.9f;

    CurrentState::reset();
    StaticSettingsForMap::reset();

    EXPECT_EQ(CurrentState::SelectedDualLevelNumber, 0);
    EXPECT_EQ(CurrentState::SelectedDualLevelFile, "");
    EXPECT_EQ(CurrentState::SelectedSingleLevelNumber, 0);
    EXPECT_EQ(CurrentState::SelectedSingleLevelFile, "");
    EXPECT_FALSE(CurrentState::gui_switcher2);
    EXPECT_FALSE(CurrentState::gui_switcher1);
    EXPECT_EQ(CurrentState::levels, nullptr);
    EXPECT_EQ(CurrentState::editor, nullptr);
    EXPECT_FALSE(StaticSettingsForMap::MapGame);
    EXPECT_EQ(StaticSettingsForMap::CurrentLevelNumber, 0);
    EXPECT_EQ(StaticSettingsForMap::SelectedDualLevelFile, "");
    EXPECT_EQ(StaticSettingsForMap::SelectedSingleLevelFile, "");
    EXPECT_TRUE(StaticSettingsForMap::MapLevelsArr.empty());
    EXPECT_EQ(StaticSettingsForMap::size, 0.0f);
}

TEST(CurrentStateTest, CatalogueIsSharedNotCopied) {
    auto catalogue = std::make_shared<levels::MahjongLevels>();
    catalogue->DualLevels.push_back({});
    CurrentState::levels = catalogue;
    CurrentState::levels->DualLevels[0].solved = true;
    // Written through CurrentState's pointer and read through the local one; a copied catalogue
    // would still show false.
    EXPECT_TRUE(catalogue->DualLevels[0].solved);
    // Drops the shared pointer so that later tests start without a catalogue.
    CurrentState::reset();
}

} // namespace
} // namespace GameSettings
