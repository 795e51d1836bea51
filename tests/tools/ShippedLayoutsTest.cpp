// The shipped layouts: they read cleanly, follow the catalogue's numbering, suit the size
// table, and nearly every deal of them can be won (the full 1000-deal figures are in
// docs/levels.md; this is the quick guard against a broken edit).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "LevelTool.h"
#include "board/model/BlockName.h"
#include "board/model/FaceDeal.h"
#include "board/model/FreePairCount.h"
#include "board/model/LayoutReader.h"
#include "board/model/SeededRandom.h"
#include "board/solver/LayoutSolve.h"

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

TEST(ShippedLayouts, AtLeastThirtyOfEachKindInCatalogueOrder) {
    int dual = 0;
    int single = 0;
    for (const fs::path& p : shipped()) (p.filename().string()[0] == 'd' ? dual : single)++;
    EXPECT_GE(dual, 30);
    EXPECT_GE(single, 30);
    // Nothing past the first gap, which the catalogue would never reach.
    const std::vector<fs::path> files = shipped();
    for (const auto& entry : fs::directory_iterator(kLevels)) {
        if (entry.path().extension() != ".txt") continue;
        EXPECT_NE(std::find(files.begin(), files.end(), entry.path()), files.end()) << entry.path();
    }
}

// The board's scale comes from the first layer alone, so no later layer may be larger; a
// double-sided board is played from both faces, so both have free blocks from the start;
// and no two layouts of a mode share a name.
TEST(ShippedLayouts, FirstLayerIsTheWidestAndDoubleSidedOnesOpenOnBothFaces) {
    std::set<std::string> names;
    for (const fs::path& p : shipped()) {
        const Result<BoardMatrix> read = readLayout(readText(p));
        ASSERT_TRUE(read.ok()) << p;
        const BoardMatrix& board = read.value();
        EXPECT_EQ(board.MaxLayerZ, board.LayerZ[0]) << p;
        EXPECT_EQ(board.MaxLayerX, board.LayerX[0]) << p;
        const bool dual = p.filename().string()[0] == 'd';
        EXPECT_TRUE(names.insert(std::string(1, p.filename().string()[0]) + board.LevelName).second)
            << p << ": another layout of this mode is called " << board.LevelName;
        int front = 0;
        int back = 0;
        for (const CellRef& c : board.blockCells()) {
            front += board.checkRemoveFromFront(c.x, c.y, c.z) ? 1 : 0;
            back += board.checkRemoveFromBack(c.x, c.y, c.z) ? 1 : 0;
        }
        EXPECT_GE(front, 2) << p;
        if (dual) {
            EXPECT_GE(back, 2) << p << ": the back face must be playable from the start";
        }
    }
}

TEST(ShippedLayouts, ReadCleanlyWithANameAndAScale) {
    for (const fs::path& p : shipped()) {
        const std::string text = readText(p);
        const LayoutCheck check = checkLayout(text, *tool::modeFromFileName(p.string()));
        EXPECT_TRUE(check.errors.empty()) << p << ": " << check.errors.front().message;
        EXPECT_TRUE(check.warnings.empty()) << p << ": " << check.warnings.front().message;
        const Result<BoardMatrix> read = readLayout(text);
        ASSERT_TRUE(read.ok()) << p;
        EXPECT_FALSE(read.value().LevelName.empty()) << p;
        EXPECT_EQ(read.value().LevelName.find('\r'), std::string::npos) << p;
        EXPECT_LE(std::max(read.value().LayerZ[0], read.value().LayerX[0]), 9) << p;
        EXPECT_LE(read.value().blocksCount, 170) << p;
        EXPECT_TRUE(tool::modeFromFileName(p.string()).has_value()) << p;
    }
}

// Per block, the blocks of the layers beyond its covering layer, toward the front and
// toward the back, whose footprints overlap it: from the placed positions, apart from the
// rules and from the checker.
struct Overlaps {
    std::vector<std::vector<int>> front, back;
};

Overlaps fartherOverlaps(const BoardMatrix& board, const std::vector<CellRef>& cells) {
    Overlaps o;
    o.front.resize(cells.size());
    o.back.resize(cells.size());
    for (std::size_t a = 0; a < cells.size(); ++a) {
        const glm::vec3 pa = board.blockPosition(cells[a].y, cells[a].z, cells[a].x);
        for (std::size_t b = 0; b < cells.size(); ++b) {
            const glm::vec3 pb = board.blockPosition(cells[b].y, cells[b].z, cells[b].x);
            const bool overlap =
                std::abs(pa.x - pb.x) < board.xSize - 1e-3f && std::abs(pa.z - pb.z) < board.zSize - 1e-3f;
            if (!overlap) continue;
            if (cells[b].y > cells[a].y + 1) o.front[a].push_back(static_cast<int>(b));
            if (cells[b].y < cells[a].y - 1) o.back[a].push_back(static_cast<int>(b));
        }
    }
    return o;
}

// Takes free blocks one at a time in random order (every position a game can reach is
// reached this way) and asks the free-pair count at every step: no block it lists may lie
// under a block of a farther layer on the face it is counted free from.
TEST(ShippedLayouts, NoBlockIsCountedFreeUnderAFartherLayer) {
    SeededRandom random(11);
    for (const fs::path& p : shipped()) {
        const Result<BoardMatrix> read = readLayout(readText(p));
        ASSERT_TRUE(read.ok()) << p;
        const PlayMode mode = *tool::modeFromFileName(p.string());
        const std::vector<CellRef> cells = read.value().blockCells();
        const Overlaps overlaps = fartherOverlaps(read.value(), cells);
        int counted = 0;
        for (int game = 0; game < 40; ++game) {
            BoardMatrix board = read.value();
            std::vector<BoardBlock> left = placeDeal(board, std::vector<int>(cells.size(), 1));
            std::vector<bool> gone(cells.size(), false);
            std::vector<FreeBlock> free;
            while (true) {
                countFreePair(board, left, mode, free);
                if (free.empty()) break;
                for (const FreeBlock& f : free) {
                    const auto i = static_cast<std::size_t>(f.number);
                    ++counted;
                    const bool front = board.checkRemoveFromFront(f.x, f.y, f.z);
                    const bool back = mode == PlayMode::DoubleSided && board.checkRemoveFromBack(f.x, f.y, f.z);
                    auto standing = [&](const std::vector<int>& over) {
                        return std::any_of(over.begin(), over.end(),
                                           [&](int b) { return !gone[static_cast<std::size_t>(b)]; });
                    };
                    ASSERT_FALSE(front && standing(overlaps.front[i]))
                        << p << ": " << blockName({f.x, f.y, f.z, 0, f.number}) << " counted free from the front";
                    ASSERT_FALSE(back && standing(overlaps.back[i]))
                        << p << ": " << blockName({f.x, f.y, f.z, 0, f.number}) << " counted free from the back";
                }
                const FreeBlock take = free[static_cast<std::size_t>(random.range(0, static_cast<int>(free.size())))];
                board.removeBlock(take.x, take.y, take.z);
                gone[static_cast<std::size_t>(take.number)] = true;
                std::erase_if(left, [&](const BoardBlock& b) { return b.index == take.number; });
            }
            EXPECT_TRUE(left.empty()) << p << ": single removals always clear a board";
        }
        EXPECT_GT(counted, 0) << p;
    }
}

// One case a layout, so ctest spreads the solving over every core.
class ShippedLayoutDeals : public ::testing::TestWithParam<fs::path> {};

TEST_P(ShippedLayoutDeals, NearlyEveryDealIsWon) {
    const fs::path& p = GetParam();
    const Result<BoardMatrix> read = readLayout(readText(p));
    ASSERT_TRUE(read.ok()) << p;
    LayoutSolveOptions options;
    options.deals = 200;
    options.seed = 7;
    options.solver.nodeBudget = 200'000;
    const LayoutSolveStats stats = solveLayout(read.value(), *tool::modeFromFileName(p.string()), options);
    EXPECT_EQ(stats.replayFailures, 0) << p;
    EXPECT_GE(stats.won, 170) << p << ": won " << stats.won << " of 200";
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedLayoutDeals, ::testing::ValuesIn(shipped()),
                         [](const ::testing::TestParamInfo<fs::path>& info) { return info.param.stem().string(); });

} // namespace
} // namespace levels
