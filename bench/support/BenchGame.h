#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bench {

// A build of the game to measure; benchmarks take several (`--game PATH[=LABEL]`) and run
// them side by side, so a figure before a change and after it come from one run.
struct GameBinary {
    std::string label;
    std::string path;
};

// The --game options of the command line; the game of this build when there are none.
// Other arguments are left in `rest`.
std::vector<GameBinary> gameBinaries(int argc, char** argv, std::vector<std::string>& rest);

// A folder of its own under the temporary folder, removed with the object.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& what);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Writes the shipped double-sided layout with the most blocks into `dir` as d1.txt, so
// the game's default free-play level is the largest; returns its file name and blocks.
std::pair<std::string, int> writeLargestLayout(const std::filesystem::path& dir);

// The environment of a measured run: a real window on the X display when there is one,
// else SDL's offscreen driver; sound mixed as on a device (SDL's dummy output).
std::vector<std::string> windowEnvironment();
// Which of the two the runs use, for the report.
std::string windowKind();

// Command-line arguments that start a game of `binary` on a fresh data folder with a script.
std::vector<std::string> gameCommand(const GameBinary& binary, const std::filesystem::path& dataDir,
                                     const std::filesystem::path& levelsDir, const std::filesystem::path& script);

} // namespace bench
