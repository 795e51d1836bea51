/*
 * Looks up a board's display scale by the larger side of its first layer and lowers it for each
 * extra layer; the problem check calls the same function, so the two agree.
 */
#include "board/model/CatalogueSize.h"

#include <algorithm>
#include <array>

namespace levels {

namespace {

constexpr std::array<float, 10> kBase{0.0f, 0.0f, 2.9f, 1.98f, 1.49f, 1.2f, 1.0f, 0.86f, 0.75f, 0.68f};
constexpr std::array<float, 10> kStep{0.0f, 0.0f, 0.117f, 0.062f, 0.035f, 0.024f, 0.018f, 0.014f, 0.011f, 0.01f};

} // namespace

float catalogueSize(float l, float w, float h) {
    // The clamp keeps the index inside both ten-entry tables: 12 rows read entry 9.
    const int n = std::clamp(static_cast<int>(std::max(w, h)), 0, 9);
    return kBase[static_cast<std::size_t>(n)] -
           static_cast<float>(static_cast<int>(l) - 1) * kStep[static_cast<std::size_t>(n)];
}

std::optional<std::string> catalogueSizeProblem(int layers, int rows, int columns) {
    // With a larger side of 2, 25 layers pass (2.9 - 24 * 0.117 = 0.092) and 26 fail (-0.025).
    if (catalogueSize(static_cast<float>(layers), static_cast<float>(columns), static_cast<float>(rows)) > 0.0f)
        return std::nullopt;
    const std::string first = "a first layer of " + std::to_string(rows) + (rows == 1 ? " row" : " rows") + " and " +
                              std::to_string(columns) + (columns == 1 ? " column" : " columns");
    // Entries 0 and 1 are zero in both tables, so no layer count could help here.
    if (std::max(rows, columns) < 2) return first + " gives the board no display scale: it needs 2 rows or 2 columns";
    return std::to_string(layers) + " layers on " + first + " leave the board no display scale";
}

} // namespace levels
