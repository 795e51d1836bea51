#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace app {

// Where the game finds its assets when --assets does not say: beside its own binary, so
// an installed copy and a build tree both run from any folder and no path of the build
// machine is compiled in.
//   1. <bin>/../share/quintaro   the installed layout (prefix/bin, prefix/share/quintaro)
//   2. <bin>/<buildTreeAssets>   the build tree's assets/ (a link to the source tree's)
class AssetSearch {
public:
    // binaryDir: the folder of the running program. buildTreeAssets: the path from the
    // program's folder in the build tree to the build tree's assets/, relative.
    AssetSearch(std::filesystem::path binaryDir, std::filesystem::path buildTreeAssets);

    // The folders looked at, in order.
    std::vector<std::filesystem::path> candidates() const;
    // The first candidate that holds the game's assets.
    std::optional<std::filesystem::path> find() const;

    // Whether a folder holds the game's assets: the English string table, which every
    // run reads (it is the fallback of every language).
    static bool holdsAssets(const std::filesystem::path& dir);

private:
    std::filesystem::path binaryDir_;
    std::filesystem::path buildTreeAssets_;
};

} // namespace app
