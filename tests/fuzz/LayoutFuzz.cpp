// The layout reader, the head reader and the checker on any text: none may crash, they
// must agree with each other, and a board they accept must be whole and within the limits.
// An accepted board is dealt and counted as the game does, so the free rules run on it too,
// and sized as the catalogue sizes it.

#include "FuzzCheck.h"

#include "board/model/CatalogueSize.h"
#include "board/model/FaceDeal.h"
#include "board/model/FreePairCount.h"
#include "board/model/LayoutReader.h"
#include "board/model/SeededRandom.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace levels;

void checkBoard(const BoardMatrix& b) {
    FUZZ_CHECK(b.LayerCount >= 1 && b.LayerCount <= kMaxLayers);
    const auto layers = static_cast<std::size_t>(b.LayerCount);
    FUZZ_CHECK(b.LayerZ.size() == layers && b.LayerX.size() == layers && b.LayerShift.size() == layers);
    FUZZ_CHECK(b.LevelMatrix.size() == layers);
    int blocks = 0;
    for (std::size_t k = 0; k < layers; ++k) {
        const LayerGrid& grid = b.LevelMatrix[k];
        FUZZ_CHECK(grid.rows == b.LayerZ[k] && grid.columns == b.LayerX[k]);
        FUZZ_CHECK(grid.rows <= kMaxRows && grid.columns <= kMaxColumns);
        FUZZ_CHECK(grid.cells.size() == static_cast<std::size_t>(grid.rows) * static_cast<std::size_t>(grid.columns));
        for (std::uint8_t cell : grid.cells) {
            FUZZ_CHECK(cell <= 9);
            if (cell == 1) ++blocks;
        }
    }
    FUZZ_CHECK(b.MaxLayerZ == *std::max_element(b.LayerZ.begin(), b.LayerZ.end()));
    FUZZ_CHECK(b.MaxLayerX == *std::max_element(b.LayerX.begin(), b.LayerX.end()));
    FUZZ_CHECK(blocks == b.blocksCount);
    FUZZ_CHECK(blocks > 0 && blocks % 2 == 0);
}

void playBoard(const BoardMatrix& board, PlayMode mode, std::uint64_t seed) {
    SeededRandom random(seed);
    const std::vector<int> deal = dealFaces(board.blocksCount, mode, random);
    const std::vector<BoardBlock> blocks = placeDeal(board, deal);
    FUZZ_CHECK(static_cast<int>(blocks.size()) == board.blocksCount);
    std::vector<FreeBlock> free;
    const FreePairResult count = countFreePair(board, blocks, mode, free);
    FUZZ_CHECK(count.availableBlocksCount == static_cast<int>(free.size()));
    FUZZ_CHECK(count.pairs >= 0 && 2 * count.pairs <= count.availableBlocksCount);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::text(data, size);
    const Result<BoardMatrix> read = readLayout(text);
    const LayoutCheck check = checkLayout(text);
    const Result<LayoutHead> head = readLayoutHead(text);

    // The checker's first error is always the reader's.
    FUZZ_CHECK(read.ok() == check.ok());
    if (!read.ok()) {
        FUZZ_CHECK(check.errors.front().message == read.error().message);
        FUZZ_CHECK(check.errors.front().line == read.error().line);
        FUZZ_CHECK(!read.error().message.empty());
        return 0;
    }
    const BoardMatrix& board = read.value();
    checkBoard(board);

    // The catalogue's view of the same file.
    FUZZ_CHECK(head.ok());
    FUZZ_CHECK(head.value().name == board.LevelName);
    FUZZ_CHECK(head.value().layers == board.LayerCount);
    FUZZ_CHECK(head.value().rows == board.LayerZ.front() && head.value().columns == board.LayerX.front());
    // The catalogue's scale of the board: a number, above 0 exactly when the board is not refused for it.
    const float scale = catalogueSize(static_cast<float>(head.value().layers), static_cast<float>(head.value().columns),
                                      static_cast<float>(head.value().rows));
    FUZZ_CHECK(std::isfinite(scale));
    FUZZ_CHECK(catalogueSizeProblem(head.value().layers, head.value().rows, head.value().columns).has_value() ==
               !(scale > 0.0f));

    for (PlayMode mode : {PlayMode::DoubleSided, PlayMode::SingleSided}) {
        const LayoutCheck full = checkLayout(text, mode);
        for (const Error& e : full.errors) FUZZ_CHECK(e.line >= 1);
        playBoard(board, mode, size);
    }
    return 0;
}
