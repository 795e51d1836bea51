// The pure board core on the shipped 144-block layout (s8, "Turtle"): the free-pair count
// that runs after every tap, the free-block rules alone, and reading the layout text.

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "board/model/FaceDeal.h"
#include "board/model/FreePairCount.h"
#include "board/model/LayoutReader.h"
#include "board/model/SeededRandom.h"

namespace {

// Reads the file in binary, so line ends reach the reader as stored. A file that cannot be opened
// gives an empty string, not an error; Board144 catches that when it checks the read result.
std::string shippedLayout(const char* name) {
    std::ifstream in(std::string(QUINTARO_ASSETS_DIR) + "/Levels/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The matrix and the block list describe the same deal and are built together. The fixed seed 1
// gives the same faces on each run, so timings stay comparable.
struct Board144 {
    levels::BoardMatrix board;
    std::vector<levels::BoardBlock> blocks;

    Board144() {
        levels::Result<levels::BoardMatrix> read = levels::readLayout(shippedLayout("s8.txt"));
        // Any other board would give figures under a false name, so the program stops here. ok()
        // is asked first, and value() is reached only after a good read.
        if (!read.ok() || read.value().blocksCount != 144) std::abort();
        board = std::move(read).value();
        levels::SeededRandom random(1);
        blocks = levels::placeDeal(board, levels::dealFaces(board.blocksCount, levels::PlayMode::SingleSided, random));
    }
};

// Built on the first call, which each benchmark makes before its timed loop, then shared. It is
// const because a change made by one benchmark would alter the board of the next.
const Board144& board144() {
    static const Board144 b;
    return b;
}

void BM_CountFreePair_SingleSided144(benchmark::State& state) {
    const Board144& b = board144();
    std::vector<levels::FreeBlock> free;
    for (auto _ : state) {
        const levels::FreePairResult result =
            levels::countFreePair(b.board, b.blocks, levels::PlayMode::SingleSided, free);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_CountFreePair_SingleSided144);

// Uses the deal made for single-sided play too, so only the rule passed to the count differs from
// the benchmark above.
void BM_CountFreePair_DoubleSided144(benchmark::State& state) {
    const Board144& b = board144();
    std::vector<levels::FreeBlock> free;
    for (auto _ : state) {
        const levels::FreePairResult result =
            levels::countFreePair(b.board, b.blocks, levels::PlayMode::DoubleSided, free);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_CountFreePair_DoubleSided144);

void BM_FrontRuleOverEveryBlock144(benchmark::State& state) {
    const Board144& b = board144();
    for (auto _ : state) {
        // The sum gives DoNotOptimize something that depends on each call, so the compiler cannot
        // drop the checks.
        int free = 0;
        for (const levels::BoardBlock& block : b.blocks)
            free += b.board.checkRemoveFromFront(block.x, block.y, block.z);
        benchmark::DoNotOptimize(free);
    }
}
BENCHMARK(BM_FrontRuleOverEveryBlock144);

void BM_ReadLayout144(benchmark::State& state) {
    // Loaded once before the loop to keep disk time out of the figure; parsing and freeing the
    // matrix are timed.
    const std::string text = shippedLayout("s8.txt");
    for (auto _ : state) {
        levels::Result<levels::BoardMatrix> read = levels::readLayout(text);
        benchmark::DoNotOptimize(read.ok());
    }
}
BENCHMARK(BM_ReadLayout144);

} // namespace
