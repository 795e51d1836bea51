// The daily deal: its date arithmetic, the choice of layout and seed from the date alone,
// today's date and its test hook, and the streak of days won in the statistics file.

#include "services/DailyDeal.h"

#include "engine/Log.h"
#include "services/GameStats.h"
#include "services/ResumeFile.h"
#include "services/SettingsEditor.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <set>
#include <string>
#include <utility>

namespace {

using GameSettings::DailyDeal;
using GameSettings::GameStats;

TEST(DailyDeal, DatesAndDayNumbers) {
    const std::pair<const char*, std::int64_t> good[] = {
        {"1970-01-01", 0}, {"1970-01-02", 1}, {"2000-02-29", 11016}, {"2000-03-01", 11017}, {"2027-01-05", 20823},
    };
    for (const auto& [date, day] : good) {
        SCOPED_TRACE(date);
        EXPECT_EQ(DailyDeal::dayNumber(date), day);
        EXPECT_EQ(DailyDeal::dateOf(day), date);
    }
    for (const char* bad : {"", "2027-1-05", "20270105", "2027-02-29", "2027-13-01", "2027-00-10", "2027-01-32",
                            "2027/01/05", "2027-01-05 ", "abcd-ef-gh"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(DailyDeal::dayNumber(bad));
    }
    // Every day of four years, leap day included, goes there and back.
    for (std::int64_t day = 20000; day < 20000 + 4 * 366; ++day)
        ASSERT_EQ(DailyDeal::dayNumber(DailyDeal::dateOf(day)), day);
}

TEST(DailyDeal, TheDateAloneChoosesTheDeal) {
    constexpr int kDual = 30, kSingle = 32;
    const auto deal = DailyDeal::forDate("2027-01-05", kDual, kSingle);
    ASSERT_TRUE(deal);
    EXPECT_EQ(deal, DailyDeal::forDate("2027-01-05", kDual, kSingle)) << "the same for a date every time";
    EXPECT_EQ(deal->date, "2027-01-05");

    std::set<std::string> layouts;
    std::set<std::uint64_t> seeds;
    int single = 0;
    constexpr int kDays = 120;
    const std::int64_t first = *DailyDeal::dayNumber("2027-01-01");
    for (std::int64_t day = first; day < first + kDays; ++day) {
        const auto d = DailyDeal::forDate(DailyDeal::dateOf(day), kDual, kSingle);
        ASSERT_TRUE(d);
        const int number = std::stoi(d->fileName.substr(1));
        EXPECT_EQ(d->fileName[0], d->singleSided ? 's' : 'd');
        EXPECT_GE(number, 1);
        EXPECT_LE(number, d->singleSided ? kSingle : kDual);
        layouts.insert(d->fileName);
        seeds.insert(d->seed);
        single += d->singleSided ? 1 : 0;
    }
    EXPECT_EQ(seeds.size(), static_cast<std::size_t>(kDays)) << "every day its own deal";
    EXPECT_GT(layouts.size(), 40u) << "the days spread over the layouts";
    EXPECT_GT(single, kDays / 4);
    EXPECT_LT(single, kDays * 3 / 4);

    EXPECT_FALSE(DailyDeal::forDate("2027-02-30", kDual, kSingle));
    EXPECT_FALSE(DailyDeal::forDate("2027-01-05", 0, 0));
    const auto onlyDual = DailyDeal::forDate("2027-01-05", 3, 0);
    ASSERT_TRUE(onlyDual);
    EXPECT_FALSE(onlyDual->singleSided);
}

TEST(DailyDeal, TodayIsUtcUnlessTheTestHookFixesIt) {
    ::setenv(DailyDeal::kDateVariable, "2031-07-14", 1);
    EXPECT_EQ(DailyDeal::today(), "2031-07-14");
    ::setenv(DailyDeal::kDateVariable, "yesterday", 1);
    const std::string ignored = DailyDeal::today();
    ::unsetenv(DailyDeal::kDateVariable);
    EXPECT_EQ(ignored, DailyDeal::today()) << "a bad value is ignored";
    EXPECT_TRUE(DailyDeal::dayNumber(DailyDeal::today()));
}

TEST(DailyStreak, DaysWonInARowAndAMissedDay) {
    testing_support::TempDir dir;
    engine::Log log;
    GameStats stats(dir.path(), log);
    // Won on the 1st, 2nd and 3rd; the 4th missed; won on the 5th and 6th; on the 7th
    // played and lost.
    for (const char* day : {"2027-01-01", "2027-01-02", "2027-01-03", "2027-01-05", "2027-01-06"}) {
        stats.recordStart(GameStats::dailyKey(day));
        stats.recordWin(GameStats::dailyKey(day), 100);
    }
    stats.recordStart(GameStats::dailyKey("2027-01-07"));
    stats.recordLoss(GameStats::dailyKey("2027-01-07"));
    const std::pair<const char*, int> cases[] = {
        {"2027-01-03", 3},                    // three days won up to today
        {"2027-01-04", 3},                    // today not won yet: the run to yesterday stands
        {"2027-01-05", 1},                    // the 4th was missed
        {"2027-01-06", 2}, {"2027-01-07", 2}, // lost today so far: yesterday's run stands until today ends
        {"2027-01-08", 0},                    // the 7th was not won
        {"2026-12-31", 0}, {"not a date", 0},
    };
    for (const auto& [today, streak] : cases) {
        SCOPED_TRACE(today);
        EXPECT_EQ(stats.dailyStreak(today), streak);
    }
    // A daily deal has its own best time per day, apart from its layout's.
    stats.recordWin(GameStats::dailyKey("2027-01-06"), 60);
    EXPECT_EQ(stats.find(GameStats::dailyKey("2027-01-06"))->bestTime, 60);
    EXPECT_EQ(stats.find(GameStats::dailyKey("2027-01-05"))->bestTime, 100);
    // Daily games count as games, not as layouts solved.
    const GameStats::Totals totals = stats.totals();
    EXPECT_EQ(totals.won, 6);
    EXPECT_EQ(totals.layoutsWon, 0);
    EXPECT_EQ(log.lines().size(), 0u);
}

// A daily game is kept with its date; a game kept before the daily deal reads as another
// game, and a kept date that is no date is a bad file.
TEST(DailyDeal, KeptGamesKeepTheirDate) {
    GameSettings::SavedGame game;
    game.layout = "d4";
    game.layoutBlocks = 2;
    game.session.slots = 2;
    game.session.blocks = {{0, 0, 0, 3, 0}, {1, 0, 0, 3, 1}};
    const std::string plain = GameSettings::ResumeFile::serialise(game);
    EXPECT_EQ(plain.find("daily"), std::string::npos) << "other games are kept as before";
    ASSERT_TRUE(GameSettings::ResumeFile::parse(plain));
    EXPECT_EQ(GameSettings::ResumeFile::parse(plain).value().daily, "");
    game.daily = "2027-01-05";
    const auto kept = GameSettings::ResumeFile::parse(GameSettings::ResumeFile::serialise(game));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept.value(), game);
    std::string bad = GameSettings::ResumeFile::serialise(game);
    bad.replace(bad.find("2027-01-05"), 10, "2027-02-30");
    EXPECT_FALSE(GameSettings::ResumeFile::parse(bad));
}

// The switch is stored with the other choices; a file written before it existed reads off.
TEST(WinnableDealsSetting, StoredAndOffInOlderFiles) {
    GameSettings::FormattedSetting record;
    record.winnableDeals = true;
    const auto bytes = GameSettings::SettingsEditor::SettingsToBytes(record);
    const auto read = GameSettings::SettingsEditor::BytesToSettings(bytes);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read.value().winnableDeals);

    nlohmann::json older = nlohmann::json::from_cbor(GameSettings::SettingsEditor::SettingsToBytes({}));
    older.erase("winnableDeals");
    const auto old = GameSettings::SettingsEditor::BytesToSettings(nlohmann::json::to_cbor(older));
    ASSERT_TRUE(old);
    EXPECT_FALSE(old.value().winnableDeals);

    nlohmann::json wrong = nlohmann::json::from_cbor(bytes);
    wrong["winnableDeals"] = 1;
    EXPECT_FALSE(GameSettings::SettingsEditor::BytesToSettings(nlohmann::json::to_cbor(wrong)));
}

} // namespace
