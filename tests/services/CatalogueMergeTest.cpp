/*
 * Feeds mergeCatalogue a stored and a fresh catalogue and checks the stored one, which the merge
 * changes in place. Each case lists stored, fresh and expected rows for the double-sided and
 * single-sided lists; catalogue() turns rows into the level type, and expectRows() compares the
 * outcome field by field. Together the cases say that entries meet by position: where the file
 * names agree, name and scale come from the fresh side while the solved mark and time stay.
 */
#include "services/CatalogueMerge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using GameSettings::mergeCatalogue;

// One entry of a list, as (file, name, scale, solved, time).
struct Row {
    std::string file;
    std::string name;
    float size;
    bool solved;
    float time;
};

levels::MahjongLevels catalogue(const std::vector<Row>& dual, const std::vector<Row>& single) {
    levels::MahjongLevels c;
    // The braces fill the entry by position: solved, time, name, file, size, which is not the
    // order of Row. Name and file are both strings, so swapping them would still compile.
    for (const Row& r : dual) c.DualLevels.push_back({r.solved, r.time, r.name, r.file, r.size});
    for (const Row& r : single) c.SingleLevels.push_back({r.solved, r.time, r.name, r.file, r.size});
    return c;
}

template <class Entry>
void expectRows(const std::vector<Entry>& actual, const std::vector<Row>& expected) {
    // A failed ASSERT leaves only this helper. That keeps the loop from indexing past a shorter
    // list, and the caller still goes on to compare the other list.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].file);
        EXPECT_EQ(actual[i].fileName, expected[i].file);
        EXPECT_EQ(actual[i].levelName, expected[i].name);
        EXPECT_EQ(actual[i].size, expected[i].size);
        EXPECT_EQ(actual[i].solved, expected[i].solved);
        EXPECT_EQ(actual[i].solveTime, expected[i].time);
    }
}

TEST(CatalogueMerge, StoredMarksStayAndFreshEntriesAreAddedPastTheEnd) {
    struct Case {
        const char* what;
        std::vector<Row> storedDual, freshDual, mergedDual;
        std::vector<Row> storedSingle, freshSingle, mergedSingle;
    };
    const Case cases[] = {
        {"new layouts after the stored ones",
         {{"d1", "Crystal", 0.96f, true, 12.0f}},
         {{"d1", "Crystal", 0.96f, false, 0.0f}, {"d2", "Lens", 0.83f, false, 0.0f}},
         {{"d1", "Crystal", 0.96f, true, 12.0f}, {"d2", "Lens", 0.83f, false, 0.0f}},
         {},
         {{"s1", "Meadow", 0.85f, false, 0.0f}},
         {{"s1", "Meadow", 0.85f, false, 0.0f}}},
        {"a renumbered file brings its name and scale, the mark stays with the number",
         {{"d1", "Crystal", 0.96f, true, 3.0f}},
         {{"d1", "Turtle", 0.64f, false, 0.0f}},
         {{"d1", "Turtle", 0.64f, true, 3.0f}},
         {{"s1", "Meadow", 0.85f, true, 0.0f}},
         {{"s1", "Meadow", 0.85f, false, 0.0f}},
         {{"s1", "Meadow", 0.85f, true, 0.0f}}},
        {"stored entries past the fresh list are kept",
         {{"d1", "Crystal", 0.96f, false, 0.0f}, {"d2", "Lens", 0.83f, true, 0.0f}},
         {{"d1", "Crystal", 0.96f, false, 0.0f}},
         {{"d1", "Crystal", 0.96f, false, 0.0f}, {"d2", "Lens", 0.83f, true, 0.0f}},
         {{"s1", "Meadow", 0.85f, true, 0.0f}},
         {},
         {{"s1", "Meadow", 0.85f, true, 0.0f}}},
        {"an entry for another file name keeps what it had",
         {{"d7", "Geode", 0.64f, true, 0.0f}},
         {{"d1", "Crystal", 0.96f, false, 0.0f}},
         {{"d7", "Geode", 0.64f, true, 0.0f}},
         {},
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        levels::MahjongLevels stored = catalogue(c.storedDual, c.storedSingle);
        // In the last case stored d7 and fresh d1 share position 0 but not the name, so d7 stays
        // whole and d1 is not appended either.
        mergeCatalogue(stored, catalogue(c.freshDual, c.freshSingle));
        expectRows(stored.DualLevels, c.mergedDual);
        expectRows(stored.SingleLevels, c.mergedSingle);
    }
}

} // namespace
