/*
 * Writes a block's cell, face and index into an object name and reads them back. Both directions
 * rely on the same order of eight parts split at underscores, so a change to one needs the same
 * change in the other.
 */
#include "board/model/BlockName.h"

#include <array>
#include <charconv>

namespace levels {

std::string blockName(const BoardBlock& block) {
    return "y_" + std::to_string(block.y) + "_z_" + std::to_string(block.z) + "_x_" + std::to_string(block.x) + "_" +
           std::to_string(block.face) + "_" + std::to_string(block.index);
}

std::optional<BoardBlock> parseBlockName(std::string_view name) {
    std::array<std::string_view, 8> parts;
    std::size_t count = 0;
    while (true) {
        const std::size_t cut = name.find('_');
        // Tested before the write, so a ninth part is refused instead of running past the array.
        if (count == parts.size()) return std::nullopt;
        parts[count++] = name.substr(0, cut);
        if (cut == std::string_view::npos) break;
        name.remove_prefix(cut + 1);
    }
    if (count != parts.size() || parts[0] != "y" || parts[2] != "z" || parts[4] != "x") return std::nullopt;
    auto number = [](std::string_view s, int& out) {
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        // The whole part must be a number: "5a" and "" fail, but "-1" passes, so range checks are
        // left to the caller.
        return !s.empty() && ec == std::errc() && end == s.data() + s.size();
    };
    BoardBlock block;
    if (!number(parts[1], block.y) || !number(parts[3], block.z) || !number(parts[5], block.x) ||
        !number(parts[6], block.face) || !number(parts[7], block.index))
        return std::nullopt;
    return block;
}

} // namespace levels
