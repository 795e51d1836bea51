// The shipped layouts: they read cleanly, follow the catalogue's numbering, suit the size
// table, and nearly every deal of them can be won (the full 1000-deal figures are in
// docs/levels.md; this is the quick guard against a broken edit).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "LevelTool.h"
#include "Solver.h"
#include "board/LayoutReader.h"

namespace levels {
namespace {

namespace fs = std::filesystem;

const fs::path kLevels = fs::path(QUINTARO_ASSETS_DIR) / "Levels";

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<fs::path> shipped() {
    std::vector<fs::path> files;
    for (char prefix : {'d', 's'})
        for (int n = 1; fs::exists(kLevels / (std::string(1, prefix) + std::to_string(n) + ".txt")); ++n)
            files.push_back(kLevels / (std::string(1, prefix) + std::to_string(n) + ".txt"));
    return files;
}

TEST(ShippedLayouts, AtLeastEightOfEachKindInCatalogueOrder) {
    int dual = 0;
    int single = 0;
    for (const fs::path& p : shipped()) (p.filename().string()[0] == 'd' ? dual : single)++;
    EXPECT_GE(dual, 8);
    EXPECT_GE(single, 8);
    // Nothing past the first gap, which the catalogue would never reach.
    const std::vector<fs::path> files = shipped();
    for (const auto& entry : fs::directory_iterator(kLevels)) {
        if (entry.path().extension() != ".txt") continue;
        EXPECT_NE(std::find(files.begin(), files.end(), entry.path()), files.end()) << entry.path();
    }
}

TEST(ShippedLayouts, ReadCleanlyWithANameAndAScale) {
    for (const fs::path& p : shipped()) {
        const std::string text = readText(p);
        const LayoutCheck check = checkLayout(text);
        EXPECT_TRUE(check.errors.empty()) << p << ": " << check.errors.front().message;
        EXPECT_TRUE(check.warnings.empty()) << p << ": " << check.warnings.front().message;
        const LayoutRead read = readLayout(text);
        ASSERT_TRUE(read.ok()) << p;
        EXPECT_FALSE(read.board.LevelName.empty()) << p;
        EXPECT_EQ(read.board.LevelName.find('\r'), std::string::npos) << p;
        EXPECT_LE(std::max(read.board.LayerZ[0], read.board.LayerX[0]), 9) << p;
        EXPECT_LE(read.board.blocksCount, 170) << p;
        EXPECT_TRUE(tool::modeFromFileName(p.string()).has_value()) << p;
    }
}

TEST(ShippedLayouts, NearlyEveryDealIsWon) {
    for (const fs::path& p : shipped()) {
        const LayoutRead read = readLayout(readText(p));
        ASSERT_TRUE(read.ok()) << p;
        LayoutSolveOptions options;
        options.deals = 200;
        options.seed = 7;
        options.solver.nodeBudget = 200'000;
        const LayoutSolveStats stats = solveLayout(read.board, *tool::modeFromFileName(p.string()), options);
        EXPECT_EQ(stats.replayFailures, 0) << p;
        EXPECT_GE(stats.won, 170) << p << ": won " << stats.won << " of 200";
    }
}

} // namespace
} // namespace levels
