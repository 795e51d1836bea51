// The built programs run as their own processes: the options every desktop tool knows,
// where the game finds its assets from wherever it is started, and a start without sound.

#include "support/RunProgram.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace {

namespace fs = std::filesystem;
using testing_support::ProgramOptions;
using testing_support::runProgram;
using testing_support::TempDir;

const fs::path kGame = QUINTARO_GAME;
const fs::path kLevels = QUINTARO_LEVELS_TOOL;

// Searching backwards from position 0 can match only at index 0, so the rest of the text is not
// scanned. An empty prefix matches every text, which is why the cases below treat an empty
// expectation separately.
bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

TEST(Programs, AnswerHelpVersionAndBadOptionsAsDesktopToolsDo) {
    struct Case {
        // A reference to one of the two paths above, which outlive the table.
        const fs::path& program;
        std::vector<std::string> args;
        // Three outcomes are told apart: 0 for a question answered, 2 for a command line that is
        // wrong or incomplete, and 1 for a well-formed option whose folder does not exist.
        int status;
        std::string outStart; // what standard output starts with ("" : prints nothing)
        std::string errHas;   // what standard error holds ("" : prints nothing)
    } cases[] = {
        {kGame, {"--help"}, 0, "Usage: quintaro [OPTION]...\n", ""},
        {kGame, {"-h"}, 0, "Usage: quintaro [OPTION]...\n", ""},
        {kGame, {"--version"}, 0, "quintaro " QUINTARO_VERSION "\n", ""},
        {kGame,
         {"--fly"},
         2,
         "",
         "quintaro: unknown option \"--fly\"\nUsage: quintaro [OPTION]...\nTry 'quintaro --help'"},
        {kGame, {"--seed"}, 2, "", "quintaro: --seed needs a value\n"},
        {kGame, {"--assets", "/no/such/folder"}, 1, "", "quintaro: --assets: no such folder /no/such/folder\n"},
        {kLevels, {"--help"}, 0, "Usage: quintaro-levels check FILE...\n", ""},
        {kLevels, {"-h"}, 0, "Usage: quintaro-levels check FILE...\n", ""},
        {kLevels, {"--version"}, 0, "quintaro-levels " QUINTARO_VERSION "\n", ""},
        {kLevels, {}, 2, "", "Try 'quintaro-levels --help'"},
        {kLevels, {"frobnicate"}, 2, "", "quintaro-levels: unknown command frobnicate\n"},
    };
    for (const Case& c : cases) {
        // Only the first argument goes into the label. The test for an empty list guards args[0],
        // since quintaro-levels is also run with no arguments.
        const std::string what = c.program.filename().string() + (c.args.empty() ? "" : " " + c.args[0]);
        const auto run = runProgram(c.program, c.args);
        EXPECT_EQ(run.status, c.status) << what << "\n" << run.err;
        // Silence needs an exact comparison: every text starts with "", so the prefix check would
        // pass whatever was printed.
        if (c.outStart.empty()) EXPECT_EQ(run.out, "") << what;
        else EXPECT_TRUE(startsWith(run.out, c.outStart)) << what << "\n" << run.out;
        // The same holds for errors, because find("") succeeds at position 0 in any text.
        if (c.errHas.empty()) EXPECT_EQ(run.err, "") << what;
        else EXPECT_NE(run.err.find(c.errHas), std::string::npos) << what << "\n" << run.err;
    }
}

TEST(Programs, VersionIsOneLineAndHelpNamesEveryOption) {
    // Equality is stricter than the prefix check of the table above: a second line after the
    // version would pass there and fails here.
    EXPECT_EQ(runProgram(kGame, {"--version"}).out, "quintaro " QUINTARO_VERSION "\n");
    const std::string help = runProgram(kGame, {"--help"}).out;
    // The space before and the two spaces after tie the match to the column of terms. A mention of
    // "--seed N" inside a sentence, followed by one space or a full stop, does not count.
    for (const char* option :
         {"--headless", "--assets DIR", "--levels DIR", "--data-dir DIR", "--lang NAME", "--seed N", "--size WxH",
          "--script FILE", "--frames N", "--screenshot FILE", "--verbose", "--help", "--version"})
        EXPECT_NE(help.find(" " + std::string(option) + "  "), std::string::npos) << option; // an entry's term
}

// A copy of the game in a folder of its own, laid out as an installed program.
class RelocatedGame : public testing::Test {
protected:
    // Builds prefix/bin/quintaro and, if asked, prefix/share/quintaro, and returns the path of the
    // program to run. The program is copied, not linked, so that resolving its own path leads into
    // the prefix and not back to the build tree. The assets are only linked, which spares copying
    // them for each test.
    fs::path install(const fs::path& prefix, bool withAssets) {
        fs::create_directories(prefix / "bin");
        fs::copy_file(kGame, prefix / "bin" / "quintaro");
        if (withAssets) {
            fs::create_directories(prefix / "share");
            fs::create_directory_symlink(QUINTARO_ASSETS_DIR, prefix / "share" / "quintaro");
        }
        return prefix / "bin" / "quintaro";
    }

    // Runs a short headless script from a folder far from the program and the sources.
    testing_support::ProgramRun play(const fs::path& program, const std::string& script,
                                     std::vector<std::string> extra = {}) {
        // The unnamed stream is destroyed at the end of this statement, so the script is flushed
        // and closed before the game opens it.
        std::ofstream(root_.path() / "script.txt") << script;
        std::vector<std::string> args{"--headless",
                                      "--seed",
                                      "1",
                                      "--data-dir",
                                      (root_.path() / "data").string(),
                                      "--script",
                                      (root_.path() / "script.txt").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        // The working folder must exist before the run. It holds no assets, so a lookup relative
        // to the current folder cannot make a test pass by chance.
        fs::create_directories(root_.path() / "elsewhere");
        return runProgram(program, args, ProgramOptions{{}, root_.path() / "elsewhere"});
    }

    // Holds the installed copy, the script, the data folder and the working folder. GoogleTest
    // builds a new fixture for each test, so none of them sees another's files.
    TempDir root_;
};

TEST_F(RelocatedGame, InstalledCopyReadsTheAssetsBesideIt) {
    const fs::path game = install(root_.path() / "prefix", true);
    const auto run = play(game, "scene mainmenu\ndump -\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // "dump -" writes the scene to standard output. The label's wording comes from the English
    // string table, so finding it shows that the linked assets were read and not merely located.
    EXPECT_NE(run.out.find("\"text\": \"All pyramids\""), std::string::npos) << run.out;
}

TEST_F(RelocatedGame, CopyWithoutAssetsSaysWhereItLookedAndStops) {
    // Were a path of the build machine compiled in, this copy would still find the assets.
    const fs::path game = install(root_.path() / "a" / "b", false);
    const auto run = play(game, "scene mainmenu\ndump -\n");
    EXPECT_EQ(run.status, 1);
    // Nothing on standard output means that the script never got as far as its dump.
    EXPECT_EQ(run.out, "");
    // The place searched is derived from the program's own: for a/b/bin/quintaro it is
    // a/b/share/quintaro.
    EXPECT_NE(run.err.find("quintaro: cannot find the game's assets (looked in " +
                           (root_.path() / "a" / "b" / "share" / "quintaro").string()),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("give --assets DIR"), std::string::npos) << run.err;
}

// Runs the built program itself, without --assets and from the unrelated working folder.
TEST_F(RelocatedGame, BuildTreeGameFindsTheBuildTreeAssets) {
    const auto run = play(kGame, "scene mainmenu\ndump -\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\"text\": \"All pyramids\""), std::string::npos) << run.out;
}

TEST_F(RelocatedGame, AssetsOptionWinsOverTheInstalledLayout) {
    const fs::path game = install(root_.path() / "prefix", true);
    // Both folders are usable here, and they differ in the wording of one label: "All pyramids" in
    // the installed one, "Every pyramid" in this one. The dumped text therefore tells which folder
    // was read.
    const fs::path mine = root_.path() / "mine";
    fs::create_directories(mine / "Localization");
    // The start scene's pictures: without them the game does not start.
    fs::create_directory_symlink(fs::path(QUINTARO_ASSETS_DIR) / "ui", mine / "ui");
    // This stream too is closed at the end of the statement, before the game starts.
    std::ofstream(mine / "Localization" / "English.xml")
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<strings>\n"
           "  <string name=\"allpyramid\">Every pyramid</string>\n</strings>\n";
    const auto run = play(game, "scene mainmenu\ndump -\n", {"--assets", mine.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\"text\": \"Every pyramid\""), std::string::npos) << run.out;
}

// Runs without --headless, so that the game goes through its real window and sound start, with the
// offscreen video driver standing in for a display. The frame limit ends the run.
TEST(NoSoundDevice, GameStartsSilentlyWithOneLineOfItsOwn) {
    TempDir data;
    // ALSA on a card that does not exist: what a machine without sound hardware meets.
    const auto run = runProgram(
        kGame, {"--frames", "3", "--data-dir", data.path().string()},
        ProgramOptions{{{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "alsa"}, {"AUDIODEV", "hw:99"}}, {}});
    // Only this pairing of status and message counts as a machine without GL. Another failure to
    // start falls through to the assertion below and fails the test.
    if (run.status == 1 && run.err.find("cannot open a window") != std::string::npos)
        GTEST_SKIP() << "no GL driver here: " << run.err;
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.err);
    int silentLines = 0;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(line.find("ALSA lib"), std::string::npos) << "the sound library's own line: " << line;
        EXPECT_FALSE(startsWith(line, "error")) << line;
        // The comparison adds 0 or 1, so a line counts once however often it holds the phrase.
        silentLines += line.find("the game runs silent") != std::string::npos;
    }
    EXPECT_EQ(silentLines, 1) << run.err;
}

// A window writes the game's errors to standard error, not its chatter: the adverts' log
// ("Banner view paid 0 USD.") stays in the log unless --verbose asks for all of it.
TEST(WindowedRun, KeepsTheAdvertLogInTheLog) {
    for (const bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "--verbose" : "plain");
        TempDir data;
        // Past the privacy gate to the play scene, whose banner logs as it loads.
        const std::filesystem::path script = data.path() / "play.txt";
        std::ofstream(script) << "tap-object ppB\nwait 3.5\nscene dualSideGame\nwait 0.5\n";
        std::vector<std::string> args{"--script",     script.string(),
                                      "--screenshot", (data.path() / "shot.png").string(),
                                      "--data-dir",   (data.path() / "data").string()};
        if (verbose) args.push_back("--verbose");
        const auto run = runProgram(kGame, args, ProgramOptions{{{"SDL_VIDEODRIVER", "offscreen"}}, {}});
        if (run.status == 1 && run.err.find("cannot open a window") != std::string::npos)
            GTEST_SKIP() << "no GL driver here: " << run.err;
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err.find("Creating banner view") != std::string::npos, verbose) << run.err;
    }
}

} // namespace

namespace {

// A script the player names is read as it comes, from a file or a pipe (--script <(...)),
// while the game's own data files must be regular files.
TEST(Programs, AScriptIsReadFromAPipeToo) {
    TempDir dir;
    const fs::path pipe = dir.path() / "script.fifo";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::thread writer([&pipe] { std::ofstream(pipe) << "scene mainmenu\nframes 2\ndump -\n"; });
    const auto run =
        runProgram(kGame, {"--headless", "--data-dir", (dir.path() / "data").string(), "--script", pipe.string()});
    writer.join();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\"scene\": \"mainmenu\""), std::string::npos) << run.out;

    const auto folder = runProgram(
        kGame, {"--headless", "--data-dir", (dir.path() / "data").string(), "--script", dir.path().string()});
    EXPECT_EQ(folder.status, 2);
    EXPECT_NE(folder.err.find("cannot read script"), std::string::npos) << folder.err;
}

} // namespace
