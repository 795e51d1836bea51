// Campaign progress: the highest node ever won.

#include "services/StaticSettingsForMap.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using GameSettings::StaticSettingsForMap;

// Each row gives the stored progress, the node won, the progress afterwards and the exact log. The
// stored value is logged first, as 0 when there is none, and a second line appears only on a rise:
// 2 stored and 3 won logs both and stores 3, while 3 and 3 logs one line and changes nothing.
TEST(CheckNewLevel, ProgressOnlyRises) {
    struct Case {
        std::optional<int> stored;
        int won;
        int after;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {std::nullopt, 1, 1, {"CompletedLevels 0", "StaticSettingsForMap.CurrentLevelNumber 1"}},
        {2, 3, 3, {"CompletedLevels 2", "StaticSettingsForMap.CurrentLevelNumber 3"}},
        {3, 1, 3, {"CompletedLevels 3"}},
        {3, 3, 3, {"CompletedLevels 3"}},
    };
    for (const Case& c : cases) {
        // The -1 only marks an absent value in the trace; nothing is stored in that case.
        SCOPED_TRACE("won " + std::to_string(c.won) + " with " + std::to_string(c.stored.value_or(-1)));
        testing_support::TempDir dir;
        engine::Log log;
        engine::Prefs prefs(dir.path() / "prefs.json", log);
        if (c.stored) prefs.setInt("CompletedLevels", *c.stored);
        StaticSettingsForMap::CurrentLevelNumber = c.won;
        StaticSettingsForMap::CheckNewLevel(prefs, log);
        EXPECT_EQ(prefs.getInt("CompletedLevels"), c.after);
        std::vector<std::string> lines;
        for (const auto& line : log.lines()) lines.push_back(line.text);
        EXPECT_EQ(lines, c.log);
        // Stored for the next run, not only in memory.
        EXPECT_EQ(engine::Prefs(dir.path() / "prefs.json", log).getInt("CompletedLevels"), c.after);
    }
    // CurrentLevelNumber is static and would otherwise keep the last case's node for later tests.
    StaticSettingsForMap::reset();
}

} // namespace
