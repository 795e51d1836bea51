// A win that a hard kill cannot lose: a child plays a kept game to its last pair and is
// killed with SIGKILL at a random moment in the first 100 ms after it; after every kill
// the data folder holds the game to play on or the win recorded (statistics, and the
// campaign progress or the solved mark), never neither. The seed is printed;
// QUINTARO_KILL_SEED repeats a run and QUINTARO_KILLS sets how many kills.

#include "PlaySceneFixture.h"

#include "engine/Prefs.h"
#include "services/GameStats.h"
#include "services/SettingsEditor.h"
#include "services/StoredPrefs.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <random>
#include <thread>
#include <unistd.h>

namespace gameplay_test {
namespace {

std::uint64_t killEnvNumber(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

void sendLine(int fd, const std::string& line) {
    const std::string text = line + "\n";
    if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) ::_exit(4);
}

// The child: a kept game of four blocks, one pair played, the app sent away and back (the
// game is kept), then the last pair and frames at about a real frame rate.
[[noreturn]] void playToTheWin(int fd, bool campaign) {
    {
        PlayScene t(Mode::Single);
        if (campaign) t.startCampaign(layouts::kSquare);
        else t.startFreePlay(layouts::kSquare);
        t.deal({1, 1, 2, 2});
        t.tapBlock(0);
        t.tapBlock(1);
        t.frames(60);
        t.window().setSuspended(true);
        t.frames(1);
        t.window().setSuspended(false);
        t.frames(1);
        if (!std::filesystem::exists(t.dataDir() / "game.resume")) ::_exit(5);
        sendLine(fd, t.dataDir().string());
        t.tapBlock(2);
        t.tapBlock(3);
        sendLine(fd, "tapped");
        for (;;) {
            t.frames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }
}

std::string readLine(int fd) {
    std::string line;
    char c = 0;
    while (::read(fd, &c, 1) == 1 && c != '\n') line += c;
    return line;
}

TEST(WinKill, AKillAtAnyMomentAfterTheLastPairLeavesTheGameOrTheWin) {
    const std::uint64_t seed = killEnvNumber("QUINTARO_KILL_SEED", std::random_device{}());
    const auto kills = static_cast<int>(killEnvNumber("QUINTARO_KILLS", 24));
    std::cout << "win kill test: seed " << seed << ", " << kills << " kills" << std::endl;
    std::mt19937_64 random(seed);
    int kept = 0, won = 0, both = 0;
    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + " of seed " + std::to_string(seed));
        const bool campaign = round % 2 == 0;
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipe[0]);
            playToTheWin(pipe[1], campaign);
        }
        ::close(pipe[1]);
        const std::filesystem::path data = readLine(pipe[0]);
        const std::string tapped = readLine(pipe[0]);
        if (tapped == "tapped")
            std::this_thread::sleep_for(
                std::chrono::microseconds(std::uniform_int_distribution<int>(0, 100000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(pipe[0]);
        ASSERT_EQ(tapped, "tapped") << "the child did not get to the last pair, exit " << WEXITSTATUS(status);

        engine::Log log;
        const bool gameKept = GameSettings::ResumeFile(data, log).load().has_value();
        const auto stats = GameSettings::GameStats(data, log).find(true, campaign ? "s7" : "s1");
        bool winStored = stats && stats->won == 1;
        if (campaign) {
            engine::Prefs prefs(data / "prefs.json", log);
            winStored = winStored && StoredPrefs::read(prefs, StoredPrefs::CompletedLevels) == 3;
        } else {
            GameSettings::CurrentState::reset();
            GameSettings::SettingsEditor(data, log).LoadSettingsFromDisk();
            const auto& catalogue = GameSettings::CurrentState::levels;
            winStored = winStored && catalogue && !catalogue->SingleLevels.empty() && catalogue->SingleLevels[0].solved;
            GameSettings::CurrentState::reset();
        }
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
        EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
        ASSERT_TRUE(gameKept || winStored)
            << (campaign ? "campaign" : "free play") << ": the kept game is gone and the win is not recorded";
        kept += gameKept && !winStored;
        won += winStored && !gameKept;
        both += gameKept && winStored;
    }
    std::cout << "win kill test: " << kills << " kills: " << kept << " left the game to play on, " << won
              << " the win, " << both << " both" << std::endl;
}

} // namespace
} // namespace gameplay_test
