// Long sessions keep flat memory: the log and the played sounds keep their newest entries,
// and a dump still shows what happened since the last one (saying what it could not keep).

#include "engine/BoundedHistory.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(BoundedHistory, KeepsTheNewestAndTellsADumpWhatItLost) {
    engine::BoundedHistory<int> history(4);
    for (int i = 0; i < 3; ++i) history.push(i);
    EXPECT_EQ(history.takeSinceLastDump(), (std::pair<std::vector<int>, std::size_t>{{0, 1, 2}, 0}));
    // Two dumped entries go first; then undumped ones, counted.
    for (int i = 3; i < 10; ++i) history.push(i);
    EXPECT_EQ(history.entries().size(), 4u);
    EXPECT_EQ(history.takeSinceLastDump(), (std::pair<std::vector<int>, std::size_t>{{6, 7, 8, 9}, 3}));
    history.push(10);
    EXPECT_EQ(history.takeSinceLastDump(), (std::pair<std::vector<int>, std::size_t>{{10}, 0}));
}

// A reader that walks the history by its own count (the soak's error check) finds entry n at
// n - (pushed - kept) after the oldest ones went, and starts again from 0 after a clear.
TEST(BoundedHistory, CountsEveryEntryPushedSoAReaderCanFollowItPastItsCapacity) {
    engine::BoundedHistory<int> history(4);
    for (int i = 0; i < 11; ++i) history.push(i);
    ASSERT_EQ(history.pushed(), 11u);
    const std::size_t firstKept = history.pushed() - history.entries().size();
    EXPECT_EQ(firstKept, 7u);
    EXPECT_EQ(history.entries()[9 - firstKept], 9);
    history.clear();
    EXPECT_EQ(history.pushed(), 0u);
    engine::Log log;
    for (std::size_t i = 0; i < engine::Log::kKeptLines + 5; ++i) log.info("x");
    EXPECT_EQ(log.linesLogged(), engine::Log::kKeptLines + 5);
}

TEST(BoundedHistory, TheLogOfALongSessionStaysBounded) {
    engine::Log log;
    const std::size_t many = 3 * engine::Log::kKeptLines;
    for (std::size_t i = 0; i < many; ++i) log.info("line " + std::to_string(i));
    EXPECT_EQ(log.lines().size(), engine::Log::kKeptLines);
    EXPECT_EQ(log.lines().back().text, "line " + std::to_string(many - 1));
    EXPECT_TRUE(log.contains("line " + std::to_string(many - 1)));
    const auto dumped = log.takeSinceLastDump();
    ASSERT_EQ(dumped.size(), engine::Log::kKeptLines + 1);
    EXPECT_EQ(dumped.front(), "(" + std::to_string(many - engine::Log::kKeptLines) +
                                  " earlier lines since the last dump were not kept)");
    EXPECT_EQ(dumped.back(), "line " + std::to_string(many - 1));
    log.error("after the dump");
    EXPECT_EQ(log.takeSinceLastDump(), std::vector<std::string>{"after the dump"});
}

} // namespace
