// Names that come from outside the assets and become part of a resource path: a layout's
// file name from the stored catalogue ("Levels/" + name) and the language from --lang
// ("Localization/" + name + ".xml"). Each road end to end, through the built game.

#include "GameProcess.h"

#include "board/MahjongLevels.h"
#include "services/Localization.h"
#include "services/SettingsEditor.h"

namespace app_test {
namespace {

std::string englishText(const std::string& key) {
    const auto table = Tavren::Localization::ParseTable(
        engine::readWholeFile(fs::path(QUINTARO_ASSETS_DIR) / "Localization/English.xml").value_or(""));
    return table ? table.value().at(key) : "";
}

// A settings file whose first double-sided entry, and the selection, name `fileName`.
std::string settingsNaming(const std::string& fileName) {
    GameSettings::FormattedSetting record;
    record.levels = std::make_shared<levels::MahjongLevels>();
    record.levels->DualLevels.push_back({false, 0.0f, "planted", fileName, 1.0f});
    record.levels->DualLevels.push_back({false, 0.0f, "second", "d2", 1.0f});
    record.SelectedDualLevelFile = fileName;
    record.SelectedDualLevelNumber = 0;
    const auto bytes = GameSettings::SettingsEditor::SettingsToBytes(record);
    return {bytes.begin(), bytes.end()};
}

class StoredLayoutName : public ::testing::TestWithParam<std::string> {};

TEST_P(StoredLayoutName, IsRefusedByThePreviewAndThePlaySceneAndTheGameGoesOn) {
    const std::string& name = GetParam();
    GameProcess game;
    game.placeData("game.settings", settingsNaming(name));
    const GameRun run = game.run("scene newGame\nframes 5\ntap-object gui_pushGameButton\nwait 1.5\nframes 5\ndump " +
                                 game.dumpFile() + "\n");
    ASSERT_TRUE(run.child.exited(0)) << run.child.err;
    ASSERT_TRUE(run.dump);
    // Treated as a missing layout: no level from elsewhere is played (the NUL one read
    // "Levels/d1"), and the play scene leaves for the new-game screen.
    EXPECT_EQ(run.dump->at("scene"), "newGame");
    int refused = 0;
    for (const std::string& line : run.errors) {
        if (line.find("is refused") != std::string::npos) ++refused;
        else EXPECT_NE(line.find("cannot play this level"), std::string::npos) << line;
        EXPECT_EQ(line.find('\x1b'), std::string::npos) << "a control character reached the log";
    }
    EXPECT_GE(refused, 2) << "the preview and the play scene each refuse it\n" << joined(run.errors);
    EXPECT_TRUE(fs::exists(game.data() / "game.settings")) << "the settings file stays";
}

INSTANTIATE_TEST_SUITE_P(Game, StoredLayoutName,
                         ::testing::Values(std::string("d1\0x", 4), "../Levels/d1", "d2/../d1", "d\x1b[31m1", "d1\n"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return "name" + std::to_string(info.index);
                         });

class LanguageName : public ::testing::TestWithParam<std::string> {};

TEST_P(LanguageName, FromTheCommandLineIsRefusedOnceAndTheEnglishTableIsUsed) {
    GameProcess game;
    const GameRun run = game.run("scene mainmenu\nframes 3\ndump " + game.dumpFile() + "\n", {"--lang", GetParam()});
    ASSERT_TRUE(run.child.exited(0)) << run.child.err;
    ASSERT_EQ(run.errors.size(), 1u) << joined(run.errors);
    EXPECT_NE(run.errors[0].find("language name"), std::string::npos) << run.errors[0];
    EXPECT_NE(run.errors[0].find("is refused"), std::string::npos) << run.errors[0];
    ASSERT_TRUE(run.dump);
    EXPECT_EQ(dumpedText(*run.dump, "AllPyramidsText"), englishText("allpyramid"));
}

INSTANTIATE_TEST_SUITE_P(Game, LanguageName,
                         ::testing::Values("../Localization/Russian", "Russian/..", "Rus\x01sian", "..\\Russian"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return "name" + std::to_string(info.index);
                         });

TEST(LanguageName, AKnownLanguageOrLocaleFromTheCommandLineIsNoError) {
    for (const char* lang : {"Russian", "ru_RU", "German"}) {
        GameProcess game;
        const GameRun run = game.run("scene mainmenu\nframes 3\ndump " + game.dumpFile() + "\n", {"--lang", lang});
        ASSERT_TRUE(run.child.exited(0)) << run.child.err;
        EXPECT_TRUE(run.errors.empty()) << lang << ": " << joined(run.errors);
    }
}

} // namespace
} // namespace app_test
