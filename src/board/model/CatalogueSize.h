#pragma once

#include <optional>
#include <string>

namespace levels {

// The catalogue's display scale of a board: Base[n] - (int(l) - 1) * Step[n] with n the
// integer part of the larger of the first layer's column count w and row count h. A first
// layer larger than 9 uses the table's last entry (n = 9); 0 or 1 give 0.
// Example: 5 layers, first layer 8 rows by 6 columns: 0.75 - 4 * 0.011 = 0.706.
float catalogueSize(float l, float w, float h);

// Why a board of `layers` layers on a first layer of `rows` by `columns` gets no display
// scale above 0 (a first layer of fewer than 2 rows and 2 columns, or more layers than the
// table's step allows), or nothing when it gets one. The game refuses such a board, and
// the level checker calls it an error.
std::optional<std::string> catalogueSizeProblem(int layers, int rows, int columns);

} // namespace levels
