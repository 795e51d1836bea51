/*
 * Lists candidate folders relative to the program's own and picks the first that holds the English
 * string table. Nothing is cached, so each find() looks at the disk again.
 */
#include "app/search/AssetSearch.h"

namespace app {

AssetSearch::AssetSearch(std::filesystem::path binaryDir, std::filesystem::path buildTreeAssets)
    : binaryDir_(std::move(binaryDir)), buildTreeAssets_(std::move(buildTreeAssets)) {}

std::vector<std::filesystem::path> AssetSearch::candidates() const {
    std::vector<std::filesystem::path> out;
    // Normalised as text only: a program in /opt/q/bin gives /opt/q/share/quintaro.
    out.push_back((binaryDir_ / ".." / "share" / "quintaro").lexically_normal());
    if (!buildTreeAssets_.empty()) out.push_back((binaryDir_ / buildTreeAssets_).lexically_normal());
    return out;
}

std::optional<std::filesystem::path> AssetSearch::find() const {
    for (const auto& dir : candidates())
        if (holdsAssets(dir)) return dir;
    return std::nullopt;
}

bool AssetSearch::holdsAssets(const std::filesystem::path& dir) {
    std::error_code ec;
    // With an error code, a folder that cannot be examined counts as not holding the assets
    // instead of throwing.
    return std::filesystem::is_regular_file(dir / "Localization" / "English.xml", ec);
}

} // namespace app
