#include "GameProcess.h"

namespace app_test {
namespace {

struct BrokenAssets {
    const char* what;
    // Files of the assets folder to replace: with these bytes, or with a folder.
    std::vector<std::pair<std::string, std::optional<std::string>>> replaced;
    bool noFolder; // --assets names a folder that is not there
    const char* message;
};

void PrintTo(const BrokenAssets& c, std::ostream* os) { *os << c.what; }

class StartChecks : public ::testing::TestWithParam<BrokenAssets> {};

// The game used to open on a blank screen of "Unknown string" and end with status 0.
TEST_P(StartChecks, AnAssetsFolderThatCannotStartTheGameStopsItWithOneMessage) {
    const BrokenAssets& c = GetParam();
    GameProcess game;
    for (const auto& [file, bytes] : c.replaced) game.replaceAsset(file, bytes);
    const fs::path assets = c.noFolder ? game.assets() / "nowhere" : game.assets();
    // Windowed, with a video driver that does not exist: the message comes before any
    // window is asked for, or the run would end with "cannot open a window".
    std::vector<std::string> args = {"--assets", assets.string(), "--data-dir", game.data().string(), "--frames", "5"};
    testing_support::ChildOptions options;
    options.environment = {{"SDL_VIDEODRIVER", "none-such"}};
    const auto run = testing_support::runChild(QUINTARO_GAME, args, options);
    EXPECT_TRUE(run.exited(1)) << run.err;
    const auto messages = testing_support::linesStartingWith(run.err, "quintaro: ");
    ASSERT_EQ(messages.size(), 1u) << run.err;
    EXPECT_NE(messages[0].find(c.message), std::string::npos) << messages[0];
    EXPECT_EQ(run.err, messages[0] + "\n") << "one message and nothing else";
    EXPECT_FALSE(fs::exists(game.data())) << "the data folder is not touched";
}

INSTANTIATE_TEST_SUITE_P(
    Game, StartChecks,
    ::testing::Values(
        BrokenAssets{"no assets folder", {}, true, "no such folder"},
        BrokenAssets{"no string tables", {{"Localization", std::nullopt}}, false, "no string table"},
        BrokenAssets{"no English table", {{"Localization/English.xml", std::nullopt}}, false, "no string table"},
        BrokenAssets{
            "English table broken", {{"Localization/English.xml", "<t><s>no name</s></t>"}}, false, "cannot be read"},
        BrokenAssets{"start scene textures missing",
                     {{"ui/splash_bg.png", std::nullopt}, {"ui/button_ok.png", std::nullopt}},
                     false,
                     "lacks textures of the start scene"}),
    [](const ::testing::TestParamInfo<BrokenAssets>& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(StartChecks, TheShippedAssetsStartTheGame) {
    GameProcess game;
    const GameRun run = game.run("frames 2\ndump " + game.dumpFile() + "\n");
    EXPECT_TRUE(run.child.exited(0)) << run.child.err;
    EXPECT_TRUE(run.messages.empty()) << joined(run.messages);
    EXPECT_TRUE(run.errors.empty()) << joined(run.errors);
    ASSERT_TRUE(run.dump);
}

} // namespace
} // namespace app_test
