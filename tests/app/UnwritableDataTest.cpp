// A data folder the game cannot write to: read-only, or a full disk. The game plays on,
// logs one error for each store that fails, and never loses the last good file.

#include "GameProcess.h"

#include "engine/Prefs.h"

#include <unistd.h>

namespace app_test {
namespace {

enum class Unwritable { ReadOnlyFolder, FullDisk };

struct UnwritableCase {
    const char* what;
    Unwritable how;
};

void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.what; }

// Into a level through the menu: the sound button stores "Sound", the skin switch and the
// play button each save the settings file.
const char* const kScript =
    "scene mainmenu\nframes 5\ntap-object mainmenu_soundbutton\nframes 5\ntap-object mainmenu_playbutton2\n"
    "wait 1\ntap-object gui_switcher1\nframes 3\ntap-object gui_pushGameButton\nwait 1.5\nframes 5\ndump -\n";

class UnwritableData : public ::testing::TestWithParam<UnwritableCase> {};

TEST_P(UnwritableData, TheGamePlaysOnWithOneErrorPerFailedStoreAndKeepsTheLastGoodFiles) {
    const UnwritableCase& c = GetParam();
    if (c.how == Unwritable::ReadOnlyFolder && ::geteuid() == 0)
        GTEST_SKIP() << "running as root: a read-only folder does not keep root from writing";

    GameProcess game;
    // The last good files: prefs well past the rate prompt's counts, with enough other keys
    // to be larger than the full disk's room, and the settings the game itself saves.
    engine::Prefs::Values values = {{"Sound", 1}, {"GameLaunch", 100}, {"Accepted", 1}};
    for (int i = 0; i < 60; ++i) values["SomeOtherKey" + std::to_string(i)] = i;
    game.placeData("prefs.json", engine::Prefs::format(values));
    const GameRun first = game.run(kScript);
    ASSERT_TRUE(first.child.exited(0)) << first.child.err;
    ASSERT_TRUE(first.errors.empty()) << joined(first.errors);
    const auto settings = engine::readWholeFile(game.data() / "game.settings");
    const auto prefs = engine::readWholeFile(game.data() / "prefs.json");
    ASSERT_TRUE(settings && prefs);
    ASSERT_GT(settings->size(), 1024u);
    ASSERT_GT(prefs->size(), 1024u);

    switch (c.how) {
    case Unwritable::ReadOnlyFolder:
        fs::permissions(game.data(), fs::perms::owner_read | fs::perms::owner_exec);
        break;
    case Unwritable::FullDisk:
        game.fileSizeLimit = 1024;
        break;
    }
    const GameRun run = game.run(kScript);
    fs::permissions(game.data(), fs::perms::owner_all);

    ASSERT_FALSE(run.child.hung);
    ASSERT_TRUE(run.child.exited(0)) << run.child.err;
    ASSERT_TRUE(run.dump);
    EXPECT_EQ(run.dump->at("scene"), "dualSideGame") << "the game plays on";
    int settingsFailures = 0, prefsFailures = 0, statsFailures = 0;
    for (const std::string& line : run.errors) {
        if (line.find("settings not saved, the previous file stays") != std::string::npos) ++settingsFailures;
        else if (line.find("prefs: cannot write") != std::string::npos) ++prefsFailures;
        else if (line.find("statistics not saved, the previous file stays") != std::string::npos) ++statsFailures;
        else ADD_FAILURE() << "an error that is no failed store: " << line;
    }
    EXPECT_EQ(settingsFailures, 2) << "the skin switch and the play button"
                                   << "\n"
                                   << joined(run.errors);
    EXPECT_EQ(prefsFailures, 1) << "the sound button"
                                << "\n"
                                << joined(run.errors);
    // The start of the level is counted in a file of its own, small enough for the full disk.
    EXPECT_EQ(statsFailures, c.how == Unwritable::ReadOnlyFolder ? 1 : 0) << "the level's start"
                                                                          << "\n"
                                                                          << joined(run.errors);
    EXPECT_EQ(engine::readWholeFile(game.data() / "game.settings"), settings) << "the last good file is kept";
    EXPECT_EQ(engine::readWholeFile(game.data() / "prefs.json"), prefs) << "the last good file is kept";
}

INSTANTIATE_TEST_SUITE_P(Game, UnwritableData,
                         ::testing::Values(UnwritableCase{"read-only folder", Unwritable::ReadOnlyFolder},
                                           UnwritableCase{"full disk", Unwritable::FullDisk}),
                         [](const ::testing::TestParamInfo<UnwritableCase>& info) {
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

} // namespace
} // namespace app_test
