// The game as a process: stopped with SIGTERM in the middle of a game, started again, and
// played on with Continue. The dumps before the stop and after Continue show one board.

#include "support/TestRuntime.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <map>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using nlohmann::json;
using testing_support::TempDir;

// Three rows of four blocks, both outer columns free.
const char* kGrid = "grid\n1\n3\n4\n4\n1111\n1111\n1111\n";

// Binary mode writes the text byte for byte, and the file is closed when the statement ends, so a
// game started afterwards reads it whole.
void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// With exceptions off, a missing, empty or half-written file gives a discarded value, for which
// is_object() is false. The test relies on this to poll a file that another process is still
// writing.
json readJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    return json::parse(in, nullptr, /*allow_exceptions=*/false);
}

// Forks and runs the game in the child. The parent gets the child's pid, or -1 if the fork failed,
// and must collect the child with waitExit.
pid_t startGame(const std::vector<std::string>& args) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The pointers borrow from args, which stays alive in the child's copy of memory until
        // execv replaces it. execv needs the closing null pointer and does not write to the
        // strings, so the const_casts are harmless.
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(QUINTARO_GAME));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::setenv("QUINTARO_AD_NETWORK", "no-fill", 1);
        ::execv(QUINTARO_GAME, argv.data());
        // Reached only if execv failed. _Exit ends the child without running the exit handlers or
        // flushing the stream buffers it inherited from the test process.
        std::_Exit(127);
    }
    return pid;
}

// Blocks until the child ends. A child killed by a signal gives -1, so dying of SIGTERM cannot be
// mistaken for an orderly exit with 0.
int waitExit(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What the two dumps are compared by. Keying by name makes the order of objects in a dump
// irrelevant.
struct Board {
    std::map<std::string, std::vector<double>> blocks; // name -> world position
    std::map<std::string, std::string> labels;
};

Board boardOf(const json& dump) {
    Board b;
    for (const json& o : dump["objects"]) {
        const std::string name = o["name"];
        // Block names begin with "y_", as in y_2_z_0_x_5_17_43. Inactive objects are left out, so
        // only blocks still on the board count.
        if (name.rfind("y_", 0) == 0 && o["active"].get<bool>())
            b.blocks[name] = o["position"].get<std::vector<double>>();
        for (const char* label : {"freePairText", "blockCountText", "shuffleCountText", "time"})
            if (name == label) b.labels[name] = o.value("text", "");
    }
    return b;
}

// Reads hours, minutes and seconds in that order: "0:01:05" gives 0 + 60 + 5 = 65.
double seconds(const std::string& shown) {
    int h = 0, m = 0, s = 0;
    std::sscanf(shown.c_str(), "%d:%d:%d", &h, &m, &s);
    return h * 3600.0 + m * 60.0 + s;
}

TEST(StopAndResume, AGameStoppedWithSigtermIsPlayedOnWithTheSameBoard) {
    TempDir data, levels, work;
    writeFile(levels.path() / "d1.txt", kGrid);
    const std::filesystem::path before = work.path() / "before.json";
    const std::filesystem::path after = work.path() / "after.json";
    // A new game: a shuffle and a turn, then play on "for ever" until stopped.
    writeFile(work.path() / "play.txt", "scene mainmenu\n"
                                        "tap-object mainmenu_playbutton2\nwait 0.5\n"
                                        "tap-object gui_pushGameButton\nwait 1\n"
                                        "tap-object Gestures\nwait 0.3\n"
                                        "tap-object shuffle_button\nwait 0.3\n"
                                        "swipe 800 600 300 620\nwait 1\n"
                                        "dump " +
                                            before.string() +
                                            "\n"
                                            "wait 1000000\n");
    writeFile(work.path() / "continue.txt", "scene mainmenu\n"
                                            "tap-object mainmenu_continuebutton\nwait 0.4\n"
                                            "dump " +
                                                after.string() + "\n");
    const std::vector<std::string> common = {
        "--headless", "--seed", "4", "--data-dir", data.path().string(), "--levels", levels.path().string()};

    std::vector<std::string> first = common;
    first.insert(first.end(), {"--script", (work.path() / "play.txt").string()});
    const pid_t game = startGame(first);
    // This guards the kill below as well: after a failed fork the pid would be -1, and kill(-1,
    // ...) signals every process the user may signal.
    ASSERT_GT(game, 0);
    // Once its dump reads whole, the game is playing on: then it is stopped.
    for (int i = 0; i < 3000 && !readJson(before).is_object(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The loop gives up after 3000 waits of 10 ms, about 30 seconds, so a game that never dumps
    // fails here instead of hanging the test.
    ASSERT_TRUE(readJson(before).is_object()) << "the first run never reached its dump";
    ASSERT_EQ(::kill(game, SIGTERM), 0);
    EXPECT_EQ(waitExit(game), 0) << "a stop is an orderly end";

    // Read only after waitExit has returned, when the game can no longer be writing it.
    const json kept = readJson(data.path() / "game.resume");
    ASSERT_TRUE(kept.is_object()) << "no game was kept";
    EXPECT_EQ(kept["side"], "back");
    EXPECT_EQ(kept["shuffles"], 2);

    std::vector<std::string> second = common;
    // Index 2 is the value after "--seed" in common, so the order of that list matters.
    second[2] = "9"; // another seed: nothing may be dealt afresh
    second.insert(second.end(), {"--script", (work.path() / "continue.txt").string()});
    ASSERT_EQ(waitExit(startGame(second)), 0);

    const json a = readJson(before), b = readJson(after);
    ASSERT_EQ(b["scene"], "dualSideGame");
    const Board was = boardOf(a), is = boardOf(b);
    // Three full rows of four make 12. The fixed number keeps two empty boards from passing as
    // equal.
    ASSERT_EQ(is.blocks.size(), 12u);
    ASSERT_EQ(was.blocks.size(), is.blocks.size());
    // The counts already match, so finding each earlier name in the later board proves that both
    // hold the same set of names.
    for (const auto& [name, place] : was.blocks) {
        ASSERT_TRUE(is.blocks.count(name)) << name;
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(is.blocks.at(name)[k], place[k], 1e-3) << name;
    }
    for (const char* label : {"freePairText", "blockCountText", "shuffleCountText"})
        EXPECT_EQ(is.labels.at(label), was.labels.at(label)) << label;
    // The timer goes on from the time kept at the stop, which came after the dump.
    const double keptTime = kept["time"].get<double>();
    EXPECT_GE(keptTime, seconds(was.labels.at("time")));
    // The label shows whole seconds, hence the floor. With 7.6 kept, it must show at least 7 and
    // at most 8.6, so 7 or 8, which leaves room for the 0.4 seconds played after Continue.
    EXPECT_GE(seconds(is.labels.at("time")), std::floor(keptTime));
    EXPECT_LE(seconds(is.labels.at("time")), keptTime + 1.0);
}

} // namespace
