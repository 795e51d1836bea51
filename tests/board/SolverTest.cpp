#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <set>
#include <string>
#include <utility>

#include "board/model/FaceDeal.h"
#include "board/model/FreePairCount.h"
#include "board/model/LayoutReader.h"
#include "board/model/SeededRandom.h"
#include "board/solver/Search.h"
#include "board/solver/Solver.h"
#include "board/solver/SolverModel.h"

namespace levels {
namespace {

BoardMatrix board(const char* text) {
    Result<BoardMatrix> read = readLayout(text);
    EXPECT_TRUE(read.ok()) << (read.ok() ? "" : read.error().message);
    return read.ok() ? std::move(read).value() : BoardMatrix{};
}

TEST(Solver, TwoStackedMatchingBlocksAreLostSingleSidedAndWonDoubleSided) {
    // The lower block is covered from the front by its only partner.
    const BoardMatrix stack = board("Stack\n2\n1\n1\n4\n1\n1\n1\n4\n1\n");
    const std::vector<int> deal{5, 5};
    EXPECT_EQ(solveDeal(stack, deal, PlayMode::SingleSided).outcome, SolveOutcome::Lost);
    const SolveResult dual = solveDeal(stack, deal, PlayMode::DoubleSided);
    ASSERT_EQ(dual.outcome, SolveOutcome::Won);
    EXPECT_TRUE(replayWins(stack, deal, PlayMode::DoubleSided, dual.moves));
}

// A board set up by hand may hold a face once: that block can never go, so the board is
// lost, and the search says so instead of forcing a pair that is not there.
TEST(Solver, AFaceHeldByOneFreeBlockIsLost) {
    const BoardMatrix row = board("Row\n1\n1\n4\n4\n1111\n");
    for (const auto& deal : {std::vector<int>{1, 2, 2, 3}, std::vector<int>{1, 1, 1, 2}}) {
        for (const PlayMode mode : {PlayMode::SingleSided, PlayMode::DoubleSided})
            EXPECT_EQ(solveDeal(row, deal, mode).outcome, SolveOutcome::Lost);
    }
}

TEST(Solver, TwoSideBySideBlocksAreWon) {
    const BoardMatrix row = board("Row\n1\n1\n2\n4\n11\n");
    const std::vector<int> deal{3, 3};
    const SolveResult result = solveDeal(row, deal, PlayMode::SingleSided);
    ASSERT_EQ(result.outcome, SolveOutcome::Won);
    ASSERT_EQ(result.moves.size(), 1u);
}

TEST(Solver, OnlyOneRemovalOrderWins) {
    // Row A B C D (single layer): ends A and D are free. Faces 1 2 1 2 with the pairs
    // A-C and B-D: A and D are free but differ, so lost. Faces 1 1 2 2: A-B first? B is not
    // free while C stands... A and D free, faces differ: lost too. Faces 1 2 2 1: A-D first,
    // then B-C: the one winning order.
    const BoardMatrix row = board("Row\n1\n1\n4\n4\n1111\n");
    EXPECT_EQ(solveDeal(row, std::vector<int>{1, 2, 1, 2}, PlayMode::SingleSided).outcome, SolveOutcome::Lost);
    EXPECT_EQ(solveDeal(row, std::vector<int>{1, 1, 2, 2}, PlayMode::SingleSided).outcome, SolveOutcome::Lost);
    const std::vector<int> deal{1, 2, 2, 1};
    const SolveResult result = solveDeal(row, deal, PlayMode::SingleSided);
    ASSERT_EQ(result.outcome, SolveOutcome::Won);
    ASSERT_EQ(result.moves.size(), 2u);
    EXPECT_EQ(std::min(result.moves[0].first, result.moves[0].second), 0);
    EXPECT_EQ(std::max(result.moves[0].first, result.moves[0].second), 3);
    EXPECT_TRUE(replayWins(row, deal, PlayMode::SingleSided, result.moves));
}

TEST(Solver, ABlockedOrderWithAChoice) {
    // Two rows of three on one layer under a cap: faces force the order cap pair first.
    //   layer 0: 111 / 111   (middle blocks held by their ends)
    //   layer 1: 010 / 010   on the middles
    // Faces: row 0 = 1 2 3, row 1 = 3 2 1, caps 4 4. The caps go first (forced), then the
    // ends pair across rows (1-1, 3-3), then the middles 2-2.
    const BoardMatrix b = board("Cap\n2\n2\n3\n4\n111\n111\n2\n3\n4\n010\n010\n");
    const std::vector<int> deal{1, 2, 3, 3, 2, 1, 4, 4};
    const SolveResult result = solveDeal(b, deal, PlayMode::SingleSided);
    ASSERT_EQ(result.outcome, SolveOutcome::Won);
    EXPECT_TRUE(replayWins(b, deal, PlayMode::SingleSided, result.moves));
    // With the caps matching a middle instead, the caps can never go: lost.
    EXPECT_EQ(solveDeal(b, std::vector<int>{1, 4, 3, 3, 2, 1, 4, 2}, PlayMode::SingleSided).outcome,
              SolveOutcome::Lost);
}

TEST(Solver, DoubleSidedBoardNeedsBothFaces) {
    // Three layers of one block: the middle one is covered on both faces. Faces top 1,
    // middle 2, bottom ... pairs: top with bottom (front and back), then the middle pair? A
    // second column makes the middle pair: layer 1 holds two blocks side by side.
    //   layer 0: 10   layer 1: 11   layer 2: 10
    // Faces: bottom 1, middle-left 2, middle-right 2, top 1. Single-sided the bottom is
    // under the middle and the top; the top (1) has no free partner: lost. Double-sided the
    // top goes from the front with the bottom from the back, then the middles.
    const BoardMatrix b = board("Both\n3\n1\n2\n4\n10\n1\n2\n4\n11\n1\n2\n4\n10\n");
    const std::vector<int> deal{1, 2, 2, 1};
    EXPECT_EQ(solveDeal(b, deal, PlayMode::SingleSided).outcome, SolveOutcome::Lost);
    const SolveResult dual = solveDeal(b, deal, PlayMode::DoubleSided);
    ASSERT_EQ(dual.outcome, SolveOutcome::Won);
    EXPECT_TRUE(replayWins(b, deal, PlayMode::DoubleSided, dual.moves));
}

TEST(Solver, ReplayRefusesWrongMoves) {
    const BoardMatrix row = board("Row\n1\n1\n4\n4\n1111\n");
    const std::vector<int> deal{1, 2, 2, 1};
    std::string why;
    EXPECT_FALSE(replayWins(row, deal, PlayMode::SingleSided, std::vector<PairMove>{{1, 2}, {0, 3}}, &why));
    EXPECT_NE(why.find("not free"), std::string::npos) << why;
    EXPECT_FALSE(replayWins(row, deal, PlayMode::SingleSided, std::vector<PairMove>{{0, 1}}, &why));
    EXPECT_NE(why.find("faces differ"), std::string::npos) << why;
    EXPECT_FALSE(replayWins(row, deal, PlayMode::SingleSided, std::vector<PairMove>{{0, 3}}, &why));
    EXPECT_NE(why.find("left"), std::string::npos) << why;
}

TEST(Solver, BudgetGivesUndecided) {
    const BoardMatrix row = board("Row\n1\n1\n4\n4\n1111\n");
    SolverOptions tiny;
    tiny.nodeBudget = 0;
    EXPECT_EQ(solveDeal(row, std::vector<int>{1, 2, 2, 1}, PlayMode::SingleSided, tiny).outcome,
              SolveOutcome::Undecided);
}

// A search looks at its cancel flag on every node: raised from outside, it stops at once
// and answers 'undecided', whatever its budget.
TEST(Solver, CancelledSearchGivesUndecided) {
    std::string text = "Pyramid\n5\n";
    for (const auto& [size, shift] : {std::pair{8, 4}, {7, 1}, {6, 4}, {5, 1}, {4, 4}}) {
        text += std::to_string(size) + "\n" + std::to_string(size) + "\n" + std::to_string(shift) + "\n";
        for (int r = 0; r < size; ++r) text += std::string(static_cast<std::size_t>(size), '1') + "\n";
    }
    const BoardMatrix pyramid = board(text.c_str());
    SeededRandom random(30);
    const std::optional<std::vector<int>> deal = firstDeal(pyramid, PlayMode::SingleSided, random);
    ASSERT_TRUE(deal);
    const SolveResult whole = solveDeal(pyramid, *deal, PlayMode::SingleSided);
    ASSERT_NE(whole.outcome, SolveOutcome::Undecided);
    ASSERT_GT(whole.nodes, 5000u) << "the case needs a deal whose search is long";

    std::atomic<bool> cancel{true};
    SolverOptions options;
    options.cancel = &cancel;
    const SolveResult cancelled = solveDeal(pyramid, *deal, PlayMode::SingleSided, options);
    EXPECT_EQ(cancelled.outcome, SolveOutcome::Undecided);
    EXPECT_LE(cancelled.nodes, 1u);

    cancel = false;
    EXPECT_EQ(solveDeal(pyramid, *deal, PlayMode::SingleSided, options).outcome, whole.outcome)
        << "a flag left down changes nothing";

    // Raised in the middle of a search: the next node is the last.
    DealSolver midway(pyramid, *deal, PlayMode::SingleSided, options);
    ASSERT_FALSE(midway.advance(1000));
    cancel = true;
    EXPECT_TRUE(midway.advance(~std::uint64_t{0}));
    EXPECT_EQ(midway.result().outcome, SolveOutcome::Undecided);
    EXPECT_LE(midway.result().nodes, 1001u);
}

TEST(Solver, FirstDealHasAFreePair) {
    const BoardMatrix row = board("Row\n1\n1\n6\n4\n111111\n");
    SeededRandom random(9);
    for (int i = 0; i < 50; ++i) {
        const auto deal = firstDeal(row, PlayMode::SingleSided, random);
        ASSERT_TRUE(deal.has_value());
        EXPECT_EQ((*deal)[0], (*deal)[5]) << "only the two ends are free";
    }
    // A board whose blocks are never free cannot start.
    const BoardMatrix shut = board("Shut\n1\n1\n4\n4\n2112\n");
    EXPECT_FALSE(firstDeal(shut, PlayMode::SingleSided, random).has_value());
}

} // namespace
} // namespace levels

namespace levels {
namespace {

// A plain search straight on the board's rules, for small boards: the reference answer.
bool bruteForce(BoardMatrix& b, const std::vector<CellRef>& cells, const std::vector<int>& deal, PlayMode mode,
                std::vector<bool>& gone, std::set<std::vector<bool>>& lost) {
    if (b.blocksCount == 0) return true;
    if (lost.count(gone)) return false;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (gone[i] || !isFreeInMode(b, cells[i].x, cells[i].y, cells[i].z, mode)) continue;
        for (std::size_t k = i + 1; k < cells.size(); ++k) {
            if (gone[k] || deal[i] != deal[k] || !isFreeInMode(b, cells[k].x, cells[k].y, cells[k].z, mode)) continue;
            b.removeBlock(cells[i].x, cells[i].y, cells[i].z);
            b.removeBlock(cells[k].x, cells[k].y, cells[k].z);
            gone[i] = gone[k] = true;
            const bool won = bruteForce(b, cells, deal, mode, gone, lost);
            gone[i] = gone[k] = false;
            b.LevelMatrix[static_cast<std::size_t>(cells[i].y)].at(cells[i].z, cells[i].x) = 1;
            b.LevelMatrix[static_cast<std::size_t>(cells[k].y)].at(cells[k].z, cells[k].x) = 1;
            b.blocksCount += 2;
            if (won) return true;
        }
    }
    lost.insert(gone);
    return false;
}

// Random small stacks (shift types 0 to 4, cells 0, 1 and 2) with random deals of few faces:
// the solver agrees with the plain search on every one, and its wins replay.
TEST(Solver, AgreesWithAPlainSearchOnRandomSmallBoards) {
    SeededRandom random(2024);
    int won = 0;
    int total = 0;
    for (int round = 0; round < 1500; ++round) {
        const int layers = random.range(1, 4);
        std::string text = "R\n" + std::to_string(layers) + "\n";
        for (int k = 0; k < layers; ++k) {
            const int rows = random.range(1, 4);
            const int columns = random.range(1, 5);
            const int shift = random.range(0, 10) == 0 ? 0 : random.range(1, 5);
            text += std::to_string(rows) + "\n" + std::to_string(columns) + "\n" + std::to_string(shift) + "\n";
            for (int r = 0; r < rows; ++r) {
                for (int c = 0; c < columns; ++c) {
                    const int roll = random.range(0, 10);
                    text += roll < 8 ? '1' : (roll < 9 ? '0' : '2');
                }
                text += "\n";
            }
        }
        Result<BoardMatrix> read = readLayout(text);
        if (!read.ok() || read.value().blocksCount > 16) continue; // odd counts are not layouts
        BoardMatrix& b = read.value();
        for (PlayMode mode : {PlayMode::SingleSided, PlayMode::DoubleSided}) {
            const std::vector<int> deal = dealFaces(b.blocksCount, random.range(3, 7), random);
            const std::vector<CellRef> cells = b.blockCells();
            std::vector<bool> gone(cells.size(), false);
            std::set<std::vector<bool>> lost;
            const bool expected = bruteForce(b, cells, deal, mode, gone, lost);
            const SolveResult result = solveDeal(b, deal, mode);
            ASSERT_NE(result.outcome, SolveOutcome::Undecided);
            ASSERT_EQ(result.outcome == SolveOutcome::Won, expected) << text;
            SolverOptions deep;
            deep.deepTestFrom = 0;
            deep.relaxedTestFrom = -2;
            deep.candidateBatch = 2;
            ASSERT_EQ(solveDeal(b, deal, mode, deep).outcome == SolveOutcome::Won, expected) << "deep test\n" << text;
            SolverOptions wide = deep;
            wide.narrowMoves = false; // the bounds alone, every face's pairs tried
            ASSERT_EQ(solveDeal(b, deal, mode, wide).outcome == SolveOutcome::Won, expected) << "wide\n" << text;
            if (expected) {
                std::string why;
                ASSERT_TRUE(replayWins(b, deal, mode, result.moves, &why)) << why << "\n" << text;
                ++won;
            }
            ++total;
        }
    }
    EXPECT_GT(total, 1000);
    EXPECT_GT(won, total / 10) << "the sample should hold wins and losses";
    EXPECT_LT(won, total - total / 10);
}

} // namespace
} // namespace levels

namespace levels {
namespace {

// The reference answer by plain search over removed-block masks (boards of up to 16
// blocks), on the board's own free rule.
class MaskSearch {
public:
    MaskSearch(const BoardMatrix& start, const std::vector<int>& deal, PlayMode mode)
        : board_(start), cells_(start.blockCells()), deal_(deal), mode_(mode),
          known_(std::size_t{1} << cells_.size(), 0) {}

    bool won() { return search(0); }

private:
    BoardMatrix board_;
    std::vector<CellRef> cells_;
    const std::vector<int>& deal_;
    PlayMode mode_;
    std::vector<std::uint8_t> known_; // 1 won, 2 lost

    bool free(std::size_t i) const { return isFreeInMode(board_, cells_[i].x, cells_[i].y, cells_[i].z, mode_); }
    void set(std::size_t i, int value) {
        board_.LevelMatrix[static_cast<std::size_t>(cells_[i].y)].at(cells_[i].z, cells_[i].x) = value;
    }

    bool search(std::uint32_t gone) {
        if (gone == (1u << cells_.size()) - 1) return true;
        if (known_[gone] != 0) return known_[gone] == 1;
        bool won = false;
        for (std::size_t i = 0; i < cells_.size() && !won; ++i) {
            if ((gone >> i) & 1 || !free(i)) continue;
            for (std::size_t k = i + 1; k < cells_.size() && !won; ++k) {
                if ((gone >> k) & 1 || deal_[i] != deal_[k] || !free(k)) continue;
                set(i, 0);
                set(k, 0);
                won = search(gone | 1u << i | 1u << k);
                set(i, 1);
                set(k, 1);
            }
        }
        known_[gone] = won ? 1 : 2;
        return won;
    }
};

// Every deal with the given number of blocks per face, each once up to renaming the
// faces: face labels in order of their first block.
void forEachDeal(std::vector<int> counts, std::vector<int>& deal, std::size_t at, int usedFaces,
                 const std::function<void(const std::vector<int>&)>& visit) {
    if (at == deal.size()) {
        visit(deal);
        return;
    }
    for (int f = 0; f < static_cast<int>(counts.size()) && f <= usedFaces; ++f) {
        if (counts[static_cast<std::size_t>(f)] == 0) continue;
        // Faces with the same count are interchangeable before their first use.
        if (f == usedFaces && f > 0 && counts[static_cast<std::size_t>(f)] == counts[static_cast<std::size_t>(f) - 1] &&
            f - 1 >= usedFaces)
            continue;
        --counts[static_cast<std::size_t>(f)];
        deal[at] = f + 1;
        forEachDeal(counts, deal, at + 1, std::max(usedFaces, f + 1), visit);
        ++counts[static_cast<std::size_t>(f)];
    }
}

// Every deal of a set of small boards (rows, stacks with half-cell shifts, up to
// 16 blocks), in both modes: the solver's answer is the plain search's, every won order
// replays, and nothing is left undecided.
TEST(Solver, AgreesWithAPlainSearchOnEveryDealOfSmallBoards) {
    struct Case {
        const char* layout;
        std::vector<int> faceCounts;
    };
    const Case cases[] = {
        {"Bar\n1\n2\n4\n4\n1111\n1111\n", {2, 2, 2, 2}},
        {"Bar\n1\n2\n4\n4\n1111\n1111\n", {4, 4}},
        {"Rows\n1\n2\n6\n4\n111111\n111111\n", {4, 4, 4}},
        {"Shifted\n3\n2\n3\n4\n111\n111\n1\n3\n1\n111\n1\n1\n3\n1\n", {4, 2, 2, 2}},
        {"Stack\n2\n2\n4\n4\n1111\n1111\n2\n4\n4\n1111\n1111\n", {8, 8}},
        {"Steps\n3\n2\n4\n4\n1111\n1101\n1\n5\n4\n11111\n1\n2\n1\n11\n", {8, 6}},
    };
    int totalWon = 0;
    int totalDeals = 0;
    for (const Case& c : cases) {
        const BoardMatrix b = board(c.layout);
        int sum = 0;
        for (int n : c.faceCounts) sum += n;
        ASSERT_EQ(sum, b.blocksCount) << c.layout;
        for (PlayMode mode : {PlayMode::SingleSided, PlayMode::DoubleSided}) {
            int won = 0;
            int deals = 0;
            std::vector<int> deal(static_cast<std::size_t>(b.blocksCount), 0);
            forEachDeal(c.faceCounts, deal, 0, 0, [&](const std::vector<int>& d) {
                const bool expected = MaskSearch(b, d, mode).won();
                const SolveResult result = solveDeal(b, d, mode);
                ++deals;
                ASSERT_NE(result.outcome, SolveOutcome::Undecided) << c.layout;
                ASSERT_EQ(result.outcome == SolveOutcome::Won, expected) << c.layout;
                // Every position tested from the first attempt on: the bounds never call a
                // won position lost.
                SolverOptions everyTest;
                everyTest.deepTestFrom = 0;
                everyTest.relaxedTestFrom = -2;
                everyTest.candidateBatch = 1; // every next candidate made anew
                const SolveResult tested = solveDeal(b, d, mode, everyTest);
                ASSERT_EQ(tested.outcome == SolveOutcome::Won, expected) << "every test on\n" << c.layout;
                if (!expected) return;
                ASSERT_TRUE(replayWins(b, d, mode, tested.moves)) << c.layout;
                ++won;
                std::string why;
                ASSERT_TRUE(replayWins(b, d, mode, result.moves, &why)) << why << "\n" << c.layout;
            });
            EXPECT_GT(deals, 0);
            totalWon += won;
            totalDeals += deals;
        }
    }
    EXPECT_GT(totalWon, totalDeals / 10) << "the boards should hold wins and losses";
    EXPECT_GT(totalDeals - totalWon, totalDeals / 50);
}

// The position key depends on the removed blocks only: orders that commute meet in one
// key, and the lost table finds a position stored under one order by the other.
TEST(Solver, CommutedMoveOrdersMeetInOnePosition) {
    // Three rows of two end blocks: every block is free, any order of the pairs is legal.
    const BoardMatrix b = board("Ends\n1\n3\n3\n4\n101\n101\n101\n");
    const std::vector<int> deal = {1, 1, 2, 2, 3, 3};
    const solver::SolverModel model = solver::buildModel(b, deal, PlayMode::SingleSided);
    solver::Search search(model);
    const PairMove a{0, 1};
    const PairMove c{2, 3};
    const PairMove e{4, 5};
    auto keyAfter = [&](std::vector<PairMove> moves) {
        search.playMoves(moves);
        const auto bits = search.removedBits();
        std::pair<std::uint64_t, std::vector<std::uint64_t>> key{search.positionHash(), {bits.begin(), bits.end()}};
        search.takeBackAll();
        return key;
    };
    const auto start = keyAfter({});
    EXPECT_EQ(keyAfter({a, c}), keyAfter({c, a}));
    EXPECT_EQ(keyAfter({a, c, e}), keyAfter({e, c, a}));
    EXPECT_EQ(keyAfter({{1, 0}}), keyAfter({a})) << "the order within a pair does not matter";
    EXPECT_NE(keyAfter({a}), keyAfter({c}));
    EXPECT_NE(keyAfter({a, c}).first, start.first);
    EXPECT_EQ(keyAfter({}), start) << "taking every move back restores the untouched key";

    solver::LostTable lost(model.words);
    const auto ac = keyAfter({a, c});
    lost.insert(ac.first, ac.second.data());
    const auto ca = keyAfter({c, a});
    EXPECT_TRUE(lost.contains(ca.first, ca.second.data()));
    const auto ae = keyAfter({a, e});
    EXPECT_FALSE(lost.contains(ae.first, ae.second.data()));
}

// Hand-made lost boards, each proved lost by one of the solver's lower bounds within a
// small budget. Where the relaxed game is what sees it, the search without the deeper and
// the relaxed tests runs out of nodes on the same budget.
TEST(Solver, LowerBoundsProveHandMadeLossesEarly) {
    struct Case {
        const char* what;
        const char* layout;
        std::vector<int> deal;
        PlayMode mode;
        std::uint64_t budget;
        bool relaxedProof;
    };
    const Case cases[] = {
        // Two twins stacked under a cover that is their only way out: the lower twin waits for
        // the upper, which has no other partner.
        {"twins stacked", "T\n2\n1\n3\n4\n111\n1\n3\n4\n010\n", {2, 1, 2, 1}, PlayMode::SingleSided, 3, false},
        // A knot of two faces that every order of the other blocks leaves tied, seen only by
        // the relaxed game of the two faces together.
        {"two faces tied",
         "R\n3\n2\n5\n4\n10110\n10100\n1\n4\n4\n1111\n2\n4\n4\n1101\n1111\n",
         {3, 1, 2, 3, 3, 2, 2, 2, 1, 2, 2, 2, 3, 2, 3, 3},
         PlayMode::SingleSided,
         40,
         true},
        // Faces 1 and 5 of two blocks each knotted in the top row (each pair waits for a
        // block of the other) beside ten blocks of face 4: the test of every face down to its
        // last two blocks, those pairs forced and the rest free, sees it at once.
        {"last pairs knotted",
         "R\n1\n3\n5\n4\n11111\n11011\n11111\n",
         {5, 1, 5, 1, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4},
         PlayMode::SingleSided,
         4,
         true},
        {"three layers tied",
         "R\n3\n2\n3\n4\n111\n011\n1\n5\n4\n11111\n2\n2\n4\n11\n11\n",
         {2, 2, 1, 3, 3, 2, 2, 3, 1, 3, 2, 3, 3, 2},
         PlayMode::SingleSided,
         20,
         true},
    };
    for (const Case& c : cases) {
        const BoardMatrix b = board(c.layout);
        ASSERT_EQ(static_cast<int>(c.deal.size()), b.blocksCount) << c.what;
        EXPECT_FALSE(MaskSearch(b, c.deal, c.mode).won()) << c.what << ": the fixture must be lost";
        SolverOptions proof;
        proof.nodeBudget = c.budget;
        proof.deepTestFrom = 0;
        proof.relaxedTestFrom = -2;
        const SolveResult answer = solveDeal(b, c.deal, c.mode, proof);
        EXPECT_EQ(answer.outcome, SolveOutcome::Lost) << c.what << " in " << answer.nodes << " nodes";
        if (!c.relaxedProof) continue;
        SolverOptions plain = proof;
        plain.deepTestFrom = 1000;
        plain.relaxedTestFrom = 1000;
        plain.narrowMoves = false;
        EXPECT_EQ(solveDeal(b, c.deal, c.mode, plain).outcome, SolveOutcome::Undecided) << c.what;
    }
}

} // namespace
} // namespace levels

namespace levels {
namespace {

// A pyramid of 36 + 16 + 4 blocks with half-cell shifts between layers.
const char* kPyramid = "P\n3\n6\n6\n4\n111111\n111111\n111111\n111111\n111111\n111111\n"
                       "4\n4\n1\n1111\n1111\n1111\n1111\n2\n2\n4\n11\n11\n";

// The search in slices gives solveDeal's answer, node count and winning order, whatever
// the slice: one node at a time, a prime number of them, or a frame's worth.
TEST(Solver, SlicedSearchAnswersAsTheSearchInOneGo) {
    const BoardMatrix b = board(kPyramid);
    SeededRandom random(5);
    int decidedByLaterAttempts = 0;
    for (int i = 0; i < 24; ++i) {
        const PlayMode mode = i % 2 ? PlayMode::DoubleSided : PlayMode::SingleSided;
        const auto deal = firstDeal(b, mode, random);
        ASSERT_TRUE(deal.has_value());
        SolverOptions options;
        options.deepTestFrom = 0;
        options.relaxedTestFrom = i % 3 == 0 ? -2 : 1;
        options.nodeBudget = 6000;
        options.firstAttemptNodes = 40; // several attempts, each with its own move order
        options.candidateBatch = 1 + static_cast<std::size_t>(i % 3);
        const SolveResult whole = solveDeal(b, *deal, mode, options);
        decidedByLaterAttempts += whole.nodes > 40 && whole.outcome != SolveOutcome::Undecided;
        for (std::uint64_t slice : {std::uint64_t{1}, std::uint64_t{7}, std::uint64_t{500}}) {
            DealSolver sliced(b, *deal, mode, options);
            int calls = 0;
            while (!sliced.advance(slice)) {
                ++calls;
                EXPECT_FALSE(sliced.finished());
                EXPECT_EQ(sliced.result().outcome, SolveOutcome::Undecided) << "no answer before the end";
                ASSERT_LT(calls, 100000) << "the sliced search must end";
            }
            EXPECT_TRUE(sliced.finished());
            EXPECT_EQ(sliced.result().outcome, whole.outcome) << "deal " << i << ", slice " << slice;
            EXPECT_EQ(sliced.result().nodes, whole.nodes) << "deal " << i << ", slice " << slice;
            ASSERT_EQ(sliced.result().moves.size(), whole.moves.size());
            for (std::size_t m = 0; m < whole.moves.size(); ++m) {
                EXPECT_EQ(sliced.result().moves[m].first, whole.moves[m].first);
                EXPECT_EQ(sliced.result().moves[m].second, whole.moves[m].second);
            }
            if (slice == 1 && whole.nodes > 20) {
                EXPECT_GT(calls, 10) << "slices of one node each";
            }
        }
    }
    EXPECT_GT(decidedByLaterAttempts, 0) << "some deals should need more than the first attempt";
}

} // namespace
} // namespace levels

#include "board/solver/LayoutSolve.h"

namespace levels {
namespace {

// Many layouts in one pool of threads: each layout's figures are the ones it gets alone,
// whatever the thread count.
TEST(Solver, ManyLayoutsInOnePoolCountAsEachAlone) {
    const BoardMatrix pyramid = board(kPyramid);
    const BoardMatrix rows = board("Rows\n1\n2\n6\n4\n111111\n111111\n");
    const LayoutJob jobs[] = {
        {&pyramid, PlayMode::DoubleSided}, {&rows, PlayMode::SingleSided}, {&pyramid, PlayMode::SingleSided}};
    LayoutSolveOptions options;
    options.deals = 30;
    options.seed = 4;
    for (int threads : {1, 5}) {
        options.threads = threads;
        const std::vector<LayoutSolveStats> together = solveLayouts(jobs, options);
        ASSERT_EQ(together.size(), std::size(jobs));
        for (std::size_t j = 0; j < std::size(jobs); ++j) {
            const LayoutSolveStats alone = solveLayout(*jobs[j].board, jobs[j].mode, options);
            EXPECT_EQ(together[j].deals, 30);
            EXPECT_EQ(together[j].won, alone.won) << "layout " << j << ", " << threads << " threads";
            EXPECT_EQ(together[j].lost, alone.lost) << "layout " << j;
            EXPECT_EQ(together[j].undecided, alone.undecided) << "layout " << j;
            EXPECT_EQ(together[j].replayFailures, 0);
        }
    }
    // The two modes of the pyramid are different questions.
    const std::vector<LayoutSolveStats> together = solveLayouts(jobs, options);
    EXPECT_NE(together[0].won, together[2].won);
}

} // namespace
} // namespace levels
