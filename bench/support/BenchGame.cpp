/*
 * Prepares what the benchmarks share: which builds to run, a scratch folder, the largest layout,
 * and the environment and arguments of a child game. A benchmark writes the layout into its
 * scratch folder, then passes that folder to gameCommand. The window kind decides the child's
 * environment as well as the wording of the report, so the two agree.
 */
#include "BenchGame.h"

#include "board/model/LayoutReader.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace bench {

namespace {

// Blocks in a layout file, as the game reads it; 0 for a file it cannot read.
int blockCount(const std::string& text) {
    const auto board = levels::readLayout(text);
    return board ? board.value().blocksCount : 0;
}

} // namespace

std::vector<GameBinary> gameBinaries(int argc, char** argv, std::vector<std::string>& rest) {
    std::vector<GameBinary> games;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        std::string value;
        // The option's own '=' is cut off here, before the value is searched for a label. A bare
        // --game in last place has no value and goes to `rest`.
        if (a.rfind("--game=", 0) == 0) value = a.substr(7);
        else if (a == "--game" && i + 1 < argc) value = argv[++i];
        else {
            rest.push_back(a);
            continue;
        }
        // "old/quintaro=before" gives the path "old/quintaro" and the label "before"; without '='
        // the path is its own label.
        const auto eq = value.find('=');
        if (eq == std::string::npos) games.push_back({value, value});
        else games.push_back({value.substr(eq + 1), value.substr(0, eq)});
    }
    if (games.empty()) games.push_back({"this build", std::string(QUINTARO_BINARY_DIR) + "/src/app/quintaro"});
    return games;
}

ScratchDir::ScratchDir(const std::string& what) {
    // The process id separates programs running at once, the counter separates folders within one
    // process.
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("quintaro-" + what + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids come round again, so a folder left by an earlier run may bear this name.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

ScratchDir::~ScratchDir() {
    // With an error code the removal reports failure without throwing from the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::pair<std::string, int> writeLargestLayout(const std::filesystem::path& dir) {
    std::string bestName, bestText;
    int most = 0;
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(QUINTARO_ASSETS_DIR) / "Levels", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name[0] != 'd' || entry.path().extension() != ".txt") continue;
        std::ifstream f(entry.path());
        std::stringstream text;
        text << f.rdbuf();
        // Unreadable files count 0 and never win. On a tie the first one met stays, and directory
        // order is unspecified.
        if (const int n = blockCount(text.str()); n > most) {
            most = n;
            bestName = name;
            bestText = text.str();
        }
    }
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "d1.txt") << bestText;
    return {bestName, most};
}

std::vector<std::string> windowEnvironment() {
    std::vector<std::string> env{"SDL_AUDIODRIVER=dummy"};
    if (windowKind() == "offscreen") env.push_back("SDL_VIDEODRIVER=offscreen");
    return env;
}

std::string windowKind() {
    const char* display = std::getenv("DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // An explicit offscreen driver wins even when there is a display; an empty DISPLAY counts as
    // none.
    if (driver && std::string(driver) == "offscreen") return "offscreen";
    return display && *display ? std::string("X display ") + display : "offscreen";
}

std::vector<std::string> gameCommand(const GameBinary& binary, const std::filesystem::path& dataDir,
                                     const std::filesystem::path& levelsDir, const std::filesystem::path& script) {
    return {binary.path, "--seed",           "1",        "--lang",       "English", "--data-dir", dataDir.string(),
            "--levels",  levelsDir.string(), "--script", script.string()};
}

} // namespace bench
