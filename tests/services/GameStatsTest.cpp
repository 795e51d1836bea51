/*
 * Records starts, losses and wins through one GameStats on a temporary folder and reads the counts
 * back with find() and totals(), or takes a table through serialise() and parse() alone. Tests of
 * bad or extreme files put their own stats.json in place after the object is built and then record
 * something, so they rely on that call reading the file afresh. A file that cannot be used must
 * end up as stats.json.bad with one error logged, while counting goes on.
 */
#include "services/GameStats.h"

#include "engine/FileUtil.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <fstream>

namespace {

using GameSettings::GameStats;
using GameSettings::LayoutStats;
using testing_support::TempDir;

class StatsTest : public ::testing::Test {
protected:
    void write(const std::string& text) { std::ofstream(dir.path() / "stats.json", std::ios::binary) << text; }
    int errors() const {
        int n = 0;
        for (const auto& line : log.lines())
            if (line.level == engine::Log::Level::Error) ++n;
        return n;
    }

    // Members are built in this order and stats takes the other two, so it must stay last.
    // GoogleTest makes a new fixture for each test, so no counts carry over.
    TempDir dir;
    engine::Log log;
    GameStats stats{dir.path(), log};
};

TEST_F(StatsTest, CountsEachLayoutAndModeApart) {
    stats.recordStart(false, "d3");
    stats.recordStart(false, "d3");
    stats.recordLoss(false, "d3");
    stats.recordStart(true, "s3");
    stats.recordWin(true, "s3", 95);

    const auto dual = stats.find(false, "d3");
    ASSERT_TRUE(dual);
    EXPECT_EQ(dual->started, 2);
    EXPECT_EQ(dual->won, 0);
    EXPECT_EQ(dual->lost, 1);
    // Without a win the best time is an empty optional, not 0, which would read as an unbeatable
    // time.
    EXPECT_FALSE(dual->bestTime);
    EXPECT_GT(dual->lastPlayed, 0);

    const auto single = stats.find(true, "s3");
    ASSERT_TRUE(single);
    EXPECT_EQ(single->started, 1);
    EXPECT_EQ(single->won, 1);
    EXPECT_EQ(single->bestTime, 95);
    EXPECT_FALSE(stats.find(true, "d3")) << "the same file name in the other mode is another record";

    const auto totals = stats.totals();
    EXPECT_EQ(totals.started, 3);
    EXPECT_EQ(totals.won, 1);
    EXPECT_EQ(totals.lost, 1);
    EXPECT_EQ(totals.layoutsWon, 1);
    EXPECT_EQ(errors(), 0);
}

TEST_F(StatsTest, ALossTakenBackIsUncountedButNeverBelowNone) {
    stats.recordLoss(false, "d3");
    stats.recordLoss(false, "d3");
    stats.takeBackLoss(false, "d3");
    EXPECT_EQ(stats.find(false, "d3")->lost, 1);
    stats.takeBackLoss(false, "d3");
    stats.takeBackLoss(false, "d3");
    EXPECT_EQ(stats.find(false, "d3")->lost, 0);
    EXPECT_EQ(stats.totals().lost, 0);
}

TEST_F(StatsTest, ANewBestOnlyWhenFaster) {
    // The first win sets 200; 250 is slower, and a second 200 only ties, so neither is a new best;
    // 199 beats it.
    const struct {
        int seconds;
        bool newBest;
        int best;
    } wins[] = {{200, true, 200}, {250, false, 200}, {200, false, 200}, {199, true, 199}, {3600, false, 199}};
    for (const auto& w : wins) {
        const auto record = stats.recordWin(false, "d1", w.seconds);
        EXPECT_EQ(record.newBest, w.newBest) << w.seconds;
        EXPECT_EQ(record.bestTime, w.best) << w.seconds;
        EXPECT_EQ(record.time, w.seconds);
    }
    EXPECT_EQ(stats.find(false, "d1")->won, 5);
}

TEST_F(StatsTest, WritesTheFileAsItReadsIt) {
    GameStats::Table table;
    // The fourth value is the optional best time; the second record leaves it empty to show that
    // its absence survives the round trip.
    table["dual/d1"] = {3, 2, 1, 61, 1700000000};
    table["single/s9"] = {1, 0, 0, std::nullopt, 5};
    const auto back = GameStats::parse(GameStats::serialise(table));
    ASSERT_TRUE(back) << back.error().message;
    EXPECT_EQ(back.value(), table);
}

TEST_F(StatsTest, AnUnreadableFileIsKeptAsideAndCountingStartsAfresh) {
    // In order: no JSON, another version, no layouts, a negative count, no lastPlayed, and a best
    // time that is text.
    const char* files[] = {
        "{not json",
        R"({"version": 2, "layouts": {}})",
        R"({"version": 1})",
        R"({"version": 1, "layouts": {"dual/d1": {"started": -1, "won": 0, "lost": 0, "lastPlayed": 0}}})",
        R"({"version": 1, "layouts": {"dual/d1": {"started": 1, "won": 0, "lost": 0}}})",
        R"({"version": 1, "layouts": {"dual/d1": {"started": 1, "won": 1, "lost": 0, "bestTime": "fast", "lastPlayed": 0}}})",
    };
    for (const char* text : files) {
        SCOPED_TRACE(text);
        // The whole folder goes, not just stats.json: a good copy left by the round before could
        // be restored, and started would then exceed 1.
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        log.clear();
        write(text);
        stats.recordStart(false, "d1");
        EXPECT_EQ(errors(), 1);
        EXPECT_TRUE(std::filesystem::exists(dir.path() / "stats.json.bad"));
        EXPECT_EQ(stats.find(false, "d1")->started, 1);
    }
}

} // namespace

namespace {

// A file that cannot be read (a pipe, a folder, one past the size cap) is kept aside like a
// damaged one, and never written over; a pipe does not hang the game.
TEST_F(StatsTest, AFileThatCannotBeReadIsKeptAsideNotWrittenOver) {
    struct Case {
        const char* what;
        void (*place)(const std::filesystem::path& file);
    };
    const Case cases[] = {
        {"a pipe", [](const std::filesystem::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
        {"a folder", [](const std::filesystem::path& f) { std::filesystem::create_directories(f / "inside"); }},
        {"past the cap",
         [](const std::filesystem::path& f) {
             // 9 << 20 is 9,437,184 bytes.
             std::ofstream(f, std::ios::binary) << std::string((std::size_t{9} << 20), ' ');
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        log.clear();
        c.place(dir.path() / "stats.json");
        stats.recordStart(false, "d1");
        EXPECT_EQ(errors(), 1);
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(dir.path() / "stats.json.bad")));
        EXPECT_EQ(stats.find(false, "d1")->started, 1);
    }
}

TEST_F(StatsTest, ADamagedFileIsReplacedByItsLastGoodCopy) {
    stats.recordStart(false, "d1");
    stats.recordWin(false, "d1", 42);
    write("{torn");
    stats.recordStart(false, "d1");
    EXPECT_EQ(errors(), 1);
    EXPECT_TRUE(log.contains("last good copy")) << log.lines().front().text;
    const auto d1 = stats.find(false, "d1");
    ASSERT_TRUE(d1);
    // The copy already held one start and the win, and the new start is added to it: 1 + 1 = 2.
    EXPECT_EQ(d1->started, 2);
    EXPECT_EQ(d1->won, 1);
    EXPECT_EQ(d1->bestTime, 42);
    EXPECT_EQ(engine::readWholeFile(dir.path() / "stats.json.bad"), "{torn");
}

TEST_F(StatsTest, CountsAtTheLargestIntStayThere) {
    // Both layouts have started at the largest int, so d1 tests the single increments and the two
    // together test the sum in totals().
    write(R"({"version": 1, "layouts": {"dual/d1": {"started": 2147483647, "won": 2147483647, "lost": 2147483647,)"
          R"( "bestTime": 5, "lastPlayed": 0}, "dual/d2": {"started": 2147483647, "won": 1, "lost": 0,)"
          R"( "bestTime": 5, "lastPlayed": 0}}})");
    stats.recordStart(false, "d1");
    stats.recordLoss(false, "d1");
    stats.recordWin(false, "d1", 3);
    // The message is evaluated only if the check fails, and then the log has at least one line for
    // front().
    EXPECT_EQ(errors(), 0) << log.lines().front().text;
    const auto d1 = stats.find(false, "d1");
    ASSERT_TRUE(d1);
    EXPECT_EQ(d1->started, 2147483647);
    EXPECT_EQ(d1->won, 2147483647);
    EXPECT_EQ(d1->lost, 2147483647);
    EXPECT_EQ(d1->bestTime, 3);
    EXPECT_EQ(stats.totals().started, 2147483647);
    // Converting a double outside int's range, or NaN, is undefined in C++, so these need handling
    // before the cast; 61.9 is cut to 61, not rounded.
    EXPECT_EQ(engine::wholeSeconds(1e300), 2147483647);
    EXPECT_EQ(engine::wholeSeconds(-5.0), 0);
    EXPECT_EQ(engine::wholeSeconds(std::nan("")), 0);
    EXPECT_EQ(engine::wholeSeconds(61.9), 61);
}

} // namespace
