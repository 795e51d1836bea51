/*
 * Deals faces to blocks: dealFaces draws them in pairs and shuffles them with RandomizeArray, and
 * placeDeal then joins the result to the board's block cells by position.
 */
#include "board/model/FaceDeal.h"

#include <cassert>
#include <utility>

namespace levels {

void RandomizeArray(std::span<int> arr, RandomSource& random) {
    for (int i = static_cast<int>(arr.size()) - 1; i >= 1; --i) {
        // At i = 1 the only possible draw is 0, so two elements are always exchanged.
        const int r = random.range(0, i);
        std::swap(arr[static_cast<std::size_t>(i)], arr[static_cast<std::size_t>(r)]);
    }
}

std::vector<int> dealFaces(int blocksCount, int faceEnd, RandomSource& random) {
    std::vector<int> deal(static_cast<std::size_t>(blocksCount > 0 ? blocksCount : 0), 0);
    for (std::size_t i = 0; i < deal.size(); i += 2) {
        const int face = random.range(1, faceEnd);
        deal[i] = face;
        // With an odd count the last i has no partner slot, and this test stops a write past the
        // end.
        if (i + 1 < deal.size()) deal[i + 1] = face;
    }
    RandomizeArray(deal, random);
    return deal;
}

std::vector<BoardBlock> placeDeal(const BoardMatrix& board, std::span<const int> deal) {
    const std::vector<CellRef> cells = board.blockCells();
    assert(deal.size() >= cells.size() && "the deal has fewer faces than the board has blocks");
    std::vector<BoardBlock> blocks;
    blocks.reserve(cells.size());
    for (std::size_t j = 0; j < cells.size(); ++j)
        blocks.push_back({cells[j].x, cells[j].y, cells[j].z, deal[j], static_cast<int>(j)});
    return blocks;
}

} // namespace levels
