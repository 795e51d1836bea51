// The difficulty table: its text, the marks it gives, and the shipped table the level
// report wrote.

#include "board/DifficultyTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using levels::DifficultyTable;

TEST(DifficultyTable, ReadsEachLineAndNamesTheBadOnes) {
    std::string problem;
    // Two lines are good: d1 with a tab and a CR before its line feed, s12 with a space as
    // separator. The comment and the blank line give no entry but still count as lines, so the bad
    // ones are 5 to 9: no figure, a figure above 100, a path in the name, a word for a figure, a
    // figure below 0.
    const DifficultyTable table = DifficultyTable::parse("# comment\n"
                                                         "d1\t99.8\r\n"
                                                         "\n"
                                                         "s12 64.5\n"
                                                         "d2\n"
                                                         "d3\t101\n"
                                                         "../d4\t50\n"
                                                         "d5\tfifty\n"
                                                         "d6\t-1\n",
                                                         &problem);
    EXPECT_EQ(table.entries().size(), 2u);
    EXPECT_EQ(table.clearChance("d1"), 99.8);
    EXPECT_EQ(table.clearChance("s12"), 64.5);
    EXPECT_FALSE(table.clearChance("d2"));
    EXPECT_FALSE(table.marks("d7")) << "a layout without an entry has no marks";
    for (const char* line : {"line 5:", "line 6:", "line 7:", "line 8:", "line 9:"})
        EXPECT_NE(problem.find(line), std::string::npos) << line << " in " << problem;
    EXPECT_EQ(problem.find("line 2:"), std::string::npos) << problem;
    EXPECT_TRUE(DifficultyTable::parse("").empty());
}

TEST(DifficultyTable, MarksFromTheRandomPlayersFigure) {
    // The lower bound of a band belongs to it: 97, 92, 85 and 70. Each bound is paired with the
    // value a tenth below, so 85.0 gives 3 marks and 84.9 gives 4: the lower the chance to clear,
    // the more marks.
    const std::pair<double, int> cases[] = {{100.0, 1}, {97.0, 1}, {96.9, 2}, {92.0, 2}, {91.9, 3},
                                            {85.0, 3},  {84.9, 4}, {70.0, 4}, {69.9, 5}, {0.0, 5}};
    for (const auto& [percent, marks] : cases) {
        SCOPED_TRACE(percent);
        EXPECT_EQ(DifficultyTable::marksFor(percent), marks);
    }
    EXPECT_EQ(DifficultyTable::markText(3), "\u2605\u2605\u2605");
    EXPECT_EQ(DifficultyTable::markText(std::nullopt), "");
}

// Every shipped layout has its line, the table reads without a problem, and the marks run
// from one to five over the shipped lists.
TEST(DifficultyTable, TheShippedTableCoversEveryShippedLayout) {
    const std::filesystem::path dir = std::filesystem::path(QUINTARO_ASSETS_DIR) / "Levels";
    std::ifstream in(dir / "difficulty.tsv", std::ios::binary);
    ASSERT_TRUE(in) << "no shipped difficulty table";
    std::stringstream text;
    text << in.rdbuf();
    std::string problem;
    const DifficultyTable table = DifficultyTable::parse(text.str(), &problem);
    EXPECT_EQ(problem, "");
    int layouts = 0;
    bool seen[6] = {};
    // Each list is counted from 1 up to the first missing number. A gap in the numbering ends the
    // count, and table lines for files past the gap then fail the size check below.
    for (char prefix : {'d', 's'})
        for (int n = 1; std::filesystem::exists(dir / (prefix + std::to_string(n) + ".txt")); ++n) {
            const std::string file = prefix + std::to_string(n);
            ++layouts;
            const auto marks = table.marks(file);
            ASSERT_TRUE(marks) << file;
            seen[*marks] = true;
        }
    // The loop found an entry for each counted layout, so equal sizes leave no room for a stray
    // one.
    EXPECT_EQ(table.entries().size(), static_cast<std::size_t>(layouts)) << "no line for a layout not shipped";
    for (int m = 1; m <= 5; ++m) EXPECT_TRUE(seen[m]) << m << " marks";
}

} // namespace
