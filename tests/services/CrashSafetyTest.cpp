// Saves that a hard kill cannot tear: a child process saves the settings file, stores
// preferences, counts a start in the statistics and keeps a game over and over, and is killed with SIGKILL at a random
// moment; after every kill each file must decode to one of the contents the child wrote, never older than before that
// round, and the next start must read it without an error. The seed is printed; QUINTARO_KILL_SEED repeats a run and
// QUINTARO_KILLS sets how many kills.

#include "board/MahjongLevels.h"
#include "engine/FileUtil.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "services/CurrentState.h"
#include "services/GameStats.h"
#include "services/ResumeFile.h"
#include "services/SettingsEditor.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <random>
#include <thread>
#include <unistd.h>

namespace services_test {
namespace {

using GameSettings::CurrentState;
using GameSettings::SettingsEditor;

std::uint64_t envNumber(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

// The record of save number n: every field depends on n, and the names are long enough
// that a kill often lands in the middle of a write.
void setStateFor(int n) {
    auto catalogue = std::make_shared<levels::MahjongLevels>();
    for (int i = 0; i < 40; ++i) {
        const std::string name(static_cast<std::size_t>(100 + (n + i) % 60), static_cast<char>('a' + (n + i) % 26));
        catalogue->DualLevels.push_back({((n >> (i % 16)) & 1) != 0, 0.0f, name, "d" + std::to_string(i + 1), 1.0f});
    }
    CurrentState::levels = catalogue;
    CurrentState::SelectedDualLevelNumber = n;
    CurrentState::SelectedDualLevelFile = "d" + std::to_string(n % 40 + 1);
    CurrentState::gui_switcher1 = n % 2 == 1;
}

bool isSaveNumber(const GameSettings::FormattedSetting& read, int n) {
    setStateFor(n);
    const auto& want = *CurrentState::levels;
    if (read.SelectedDualLevelFile != CurrentState::SelectedDualLevelFile ||
        read.gui_switcher1 != CurrentState::gui_switcher1 || !read.levels ||
        read.levels->DualLevels.size() != want.DualLevels.size())
        return false;
    for (std::size_t i = 0; i < want.DualLevels.size(); ++i) {
        const auto& a = read.levels->DualLevels[i];
        const auto& b = want.DualLevels[i];
        if (a.solved != b.solved || a.levelName != b.levelName || a.fileName != b.fileName) return false;
    }
    return true;
}

// The kept game of save number n: its time is n.
GameSettings::SavedGame keptGameFor(int n) {
    GameSettings::SavedGame game;
    game.layout = "d1";
    game.layoutBlocks = 400;
    game.session.slots = 400;
    game.session.time = n;
    for (int i = 0; i < 200; ++i) game.session.blocks.push_back({i % 20, 0, i / 20, 1 + i % 30, i});
    return game;
}

// The child: saves and stores for ever, numbering each round from `first` up.
[[noreturn]] void saveForEver(const std::filesystem::path& data, int first) {
    engine::Log log;
    engine::Prefs prefs(data / "prefs.json", log);
    SettingsEditor editor(data, log);
    GameSettings::GameStats stats(data, log);
    GameSettings::ResumeFile resume(data, log);
    for (int n = first;; ++n) {
        setStateFor(n);
        editor.SaveSettingsToDisk();
        prefs.setInt("GameLaunch", n);
        prefs.setFloat("MapPosition", static_cast<float>(n));
        stats.recordStart(false, "d1");
        resume.save(keptGameFor(n));
        if (!log.lines().empty()) ::_exit(3); // a store failed: the parent sees the exit
    }
}

TEST(CrashSafety, SavesAndStoresKilledAtRandomMomentsNeverTearAFile) {
    const std::uint64_t seed = envNumber("QUINTARO_KILL_SEED", std::random_device{}());
    const auto kills = static_cast<int>(envNumber("QUINTARO_KILLS", 60));
    std::cout << "kill test: seed " << seed << ", " << kills << " kills (QUINTARO_KILL_SEED=" << seed << " repeats it)"
              << std::endl;
    RecordProperty("seed", std::to_string(seed));
    std::mt19937_64 random(seed);
    testing_support::TempDir data;
    CurrentState::reset();

    int settingsSeen = -1, prefsSeen = -1;
    float positionSeen = -1.0f;
    int killedWhileWriting = 0, startsSeen = 0, resumeSeen = -1;
    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + " of seed " + std::to_string(seed));
        const int first = std::max(settingsSeen, prefsSeen) + 1;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) saveForEver(data.path(), first);
        // From at once to well into the saves.
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child stopped by itself: a store failed";
        for (const auto& entry : std::filesystem::directory_iterator(data.path()))
            if (entry.path().extension() == ".tmp") {
                ++killedWhileWriting;
                break;
            }

        // The settings file: the old content or a newer one, whole.
        if (const auto bytes = engine::readWholeFile(data.path() / "game.settings")) {
            const auto read = SettingsEditor::BytesToSettings({bytes->begin(), bytes->end()});
            ASSERT_TRUE(read.ok()) << "a torn settings file: " << read.error().message;
            const int n = read.value().SelectedDualLevelNumber;
            ASSERT_GE(n, settingsSeen) << "older than before the kill";
            ASSERT_TRUE(isSaveNumber(read.value(), n)) << "save " << n << " is not as it was written";
            settingsSeen = n;
        } else {
            ASSERT_EQ(settingsSeen, -1) << "the settings file went away";
        }

        // The prefs file: as one store left it, and the next start reads it without a word.
        engine::Log log;
        engine::Prefs prefs(data.path() / "prefs.json", log);
        ASSERT_TRUE(log.lines().empty()) << "a torn prefs file: " << log.lines().front().text;
        if (prefs.hasKey("GameLaunch")) {
            const int n = prefs.getInt("GameLaunch");
            ASSERT_GE(n, prefsSeen) << "older than before the kill";
            // Each number is stored as GameLaunch, then as MapPosition: a kill between the two
            // leaves the position of the store before (the last round's, or n - 1).
            const float position = prefs.getFloat("MapPosition", -1.0f);
            ASSERT_TRUE(position == static_cast<float>(n) || position == static_cast<float>(n - 1) ||
                        position == positionSeen)
                << "GameLaunch " << n << " beside MapPosition " << position;
            prefsSeen = n;
            positionSeen = position;
        } else {
            ASSERT_EQ(prefsSeen, -1) << "the prefs went away";
        }

        // The statistics and the kept game: whole, and no older than before the kill.
        const auto d1 = GameSettings::GameStats(data.path(), log).find(false, "d1");
        if (d1) {
            ASSERT_GE(d1->started, startsSeen) << "statistics older than before the kill";
            startsSeen = d1->started;
        }
        if (const auto game = GameSettings::ResumeFile(data.path(), log).load()) {
            ASSERT_GE(static_cast<int>(game->session.time), resumeSeen) << "a kept game older than before the kill";
            ASSERT_EQ(*game, keptGameFor(static_cast<int>(game->session.time)));
            resumeSeen = static_cast<int>(game->session.time);
        }

        // The game's own load takes the file as it is.
        SettingsEditor editor(data.path(), log);
        editor.LoadSettingsFromDisk();
        ASSERT_TRUE(log.lines().empty()) << log.lines().front().text;
    }
    // The temporary files of the writes the kills cut short are swept by the loads.
    for (const auto& entry : std::filesystem::directory_iterator(data.path()))
        EXPECT_NE(entry.path().extension(), ".tmp") << "left behind: " << entry.path();
    CurrentState::reset();
    std::cout << "kill test: " << kills << " kills survived, " << killedWhileWriting
              << " of them during a write, last save " << settingsSeen << ", last store " << prefsSeen << std::endl;
    EXPECT_GT(settingsSeen, 0) << "the child never got to save: the kills all came too early";
}

} // namespace
} // namespace services_test
