#include "LevelTool.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>

#include <SDL2/SDL_filesystem.h>
#include <nlohmann/json.hpp>

#include "app/search/AssetSearch.h"

#include "RandomPlayer.h"
#include "Sheet.h"
#include "board/model/BlockName.h"
#include "board/model/CatalogueSize.h"
#include "board/model/LayoutReader.h"
#include "board/solver/LayoutSolve.h"

namespace levels::tool {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr const char* kUsage = "Usage: quintaro-levels check FILE...\n"
                               "  or:  quintaro-levels info FILE --json\n"
                               "  or:  quintaro-levels solve FILE... [OPTION]...\n"
                               "  or:  quintaro-levels report DIR [OPTION]...\n"
                               "  or:  quintaro-levels sheet DIR --out FILE.png [OPTION]...\n"
                               "Try 'quintaro-levels --help' for more information.\n";

constexpr const char* kHelp =
    "Usage: quintaro-levels check FILE...\n"
    "  or:  quintaro-levels info FILE --json\n"
    "  or:  quintaro-levels solve FILE... [OPTION]...\n"
    "  or:  quintaro-levels report DIR [OPTION]...\n"
    "  or:  quintaro-levels sheet DIR --out FILE.png [OPTION]...\n"
    "Check, inspect and solve Quintaro layout files.\n"
    "\n"
    "The play mode comes from the file name: d... double-sided, s... single-sided.\n"
    "\n"
    "Commands:\n"
    "  check FILE...       print every problem as file:line; exit 1 when there is any\n"
    "  info FILE --json    print the board as the game reads it, as one JSON object\n"
    "  solve FILE...       count how many random deals of each layout a solver wins\n"
    "  report DIR          write a Markdown table of every layout in DIR: win rate and difficulty\n"
    "  sheet DIR           draw every layout in DIR from above into one PNG picture\n"
    "\n"
    "Options:\n"
    "  --deals N           deals to solve per layout (100)\n"
    "  --seed S            seed of the first deal (1)\n"
    "  --budget NODES      search nodes per deal before it counts as undecided\n"
    "  --threads N         solver threads (0: one per hardware thread)\n"
    "  --playouts N        games a deal of the random player that measures difficulty\n"
    "  --mode MODE         double or single, for a file whose name does not say\n"
    "  --json              solve: one JSON object a line\n"
    "  --show              solve: print a winning order of the first won deal\n"
    "  --sheet IMAGE       report: show the picture sheet IMAGE above the tables\n"
    "  --font FILE         sheet: the font of the labels (the game's DejaVu Sans)\n"
    "  --out FILE          report: write to FILE instead of standard output; sheet: the PNG\n"
    "  --difficulty FILE   report: also write the game's difficulty table (the random\n"
    "                      player's figure per layout, assets/Levels/difficulty.tsv)\n"
    "  -h, --help          show this help and exit\n"
    "  --version           show the version and exit\n"
    "\n"
    "Exit status:\n"
    "  0 when every layout is good, 1 when a layout has errors or cannot be read, 2 for\n"
    "  bad usage.\n";

constexpr const char* kVersion = "quintaro-levels " QUINTARO_VERSION "\n";

// The labels' font: the game's own DejaVu Sans, found beside this program the way the game
// finds its assets (installed, or in the build tree), else the system's copy. No path of
// the build machine is compiled in.
std::string defaultSheetFont() {
    if (char* base = SDL_GetBasePath()) {
        const fs::path dir(base);
        SDL_free(base);
        if (const auto assets = app::AssetSearch(dir, QUINTARO_BUILD_TREE_ASSETS).find())
            return (*assets / "fonts" / "DejaVuSans.ttf").string();
    }
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A float as its shortest decimal text says it, so 1.3395f prints as 1.3395.
double tidy(float value) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::strtod(std::string(buffer, end).c_str(), nullptr);
}

template <class T>
bool parseNumberArg(const std::string& text, T& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

struct Options {
    std::vector<std::string> files;
    bool json = false;
    bool show = false;
    std::optional<PlayMode> mode;
    std::string out;
    std::string sheet;      // report: the picture sheet to show, as the page links it
    std::string font;       // empty: the game's own font, as defaultSheetFont() finds it
    std::string difficulty; // report: also write the game's difficulty table to this file
    LayoutSolveOptions solve;
    int playouts = RandomPlayerOptions{}.playouts;

    RandomPlayerOptions randomPlayer() const {
        RandomPlayerOptions r;
        r.deals = solve.deals;
        r.seed = solve.seed;
        r.threads = solve.threads;
        r.playouts = playouts;
        return r;
    }
};

// Parses the arguments after the command; false (with a message) on a bad one.
bool parseOptions(const std::vector<std::string>& args, Options& options, std::ostream& err) {
    options.solve.deals = 100;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](auto& target) {
            if (i + 1 >= args.size() || !parseNumberArg(args[i + 1], target)) {
                err << "quintaro-levels: " << a << " needs a number\n";
                return false;
            }
            ++i;
            return true;
        };
        if (a == "--json") options.json = true;
        else if (a == "--show") options.show = true;
        else if (a == "--deals") {
            if (!value(options.solve.deals) || options.solve.deals < 1) return false;
        } else if (a == "--seed") {
            if (!value(options.solve.seed)) return false;
        } else if (a == "--budget") {
            if (!value(options.solve.solver.nodeBudget)) return false;
        } else if (a == "--threads") {
            if (!value(options.solve.threads)) return false;
        } else if (a == "--playouts") {
            if (!value(options.playouts) || options.playouts < 1) return false;
        } else if (a == "--mode") {
            if (i + 1 < args.size() && args[i + 1] == "double") options.mode = PlayMode::DoubleSided;
            else if (i + 1 < args.size() && args[i + 1] == "single") options.mode = PlayMode::SingleSided;
            else {
                err << "quintaro-levels: --mode needs double or single\n";
                return false;
            }
            ++i;
        } else if (a == "--sheet") {
            if (i + 1 >= args.size()) {
                err << "quintaro-levels: --sheet needs a file\n";
                return false;
            }
            options.sheet = args[++i];
        } else if (a == "--font") {
            if (i + 1 >= args.size()) {
                err << "quintaro-levels: --font needs a file\n";
                return false;
            }
            options.font = args[++i];
        } else if (a == "--difficulty") {
            if (i + 1 >= args.size()) {
                err << "quintaro-levels: --difficulty needs a file\n";
                return false;
            }
            options.difficulty = args[++i];
        } else if (a == "--out") {
            if (i + 1 >= args.size()) {
                err << "quintaro-levels: --out needs a file\n";
                return false;
            }
            options.out = args[++i];
        } else if (a.size() > 1 && a[0] == '-') {
            err << "quintaro-levels: unknown option " << a << "\n" << kUsage;
            return false;
        } else {
            options.files.push_back(a);
        }
    }
    return true;
}

// Reads a layout file the game's way; prints the problem and returns nothing on failure.
std::optional<BoardMatrix> loadBoard(const std::string& path, std::ostream& err) {
    const std::optional<std::string> text = readFile(path);
    if (!text) {
        err << path << ": cannot open the file\n";
        return std::nullopt;
    }
    Result<BoardMatrix> read = readLayout(*text);
    if (!read) {
        err << read.error().at(path) << "\n";
        return std::nullopt;
    }
    return std::move(read).value();
}

int commandCheck(const Options& options, std::ostream& out) {
    if (options.files.empty()) {
        out << kUsage;
        return 2;
    }
    bool anyError = false;
    for (const std::string& path : options.files) {
        const std::optional<std::string> text = readFile(path);
        if (!text) {
            out << path << ": cannot open the file\n";
            anyError = true;
            continue;
        }
        // Without a mode in the file name both faces are looked at.
        const LayoutCheck check = checkLayout(*text, modeFromFileName(path).value_or(PlayMode::DoubleSided));
        // Errors and warnings in line order.
        std::vector<std::pair<const Error*, bool>> all;
        for (const auto& e : check.errors) all.push_back({&e, true});
        for (const auto& w : check.warnings) all.push_back({&w, false});
        std::stable_sort(all.begin(), all.end(),
                         [](const auto& a, const auto& b) { return a.first->line < b.first->line; });
        for (const auto& [problem, isError] : all)
            out << path << ":" << problem->line << ": " << (isError ? "" : "warning: ") << problem->message << "\n";
        if (!check.ok()) anyError = true;
    }
    return anyError ? 1 : 0;
}

int commandInfo(const Options& options, std::ostream& out, std::ostream& err) {
    if (options.files.size() != 1 || !options.json) {
        err << kUsage;
        return 2;
    }
    const std::optional<BoardMatrix> board = loadBoard(options.files[0], err);
    if (!board) return 1;
    Json j;
    j["name"] = board->LevelName;
    j["layers"] = board->LayerCount;
    j["rows"] = board->LayerZ;
    j["columns"] = board->LayerX;
    j["shifts"] = board->LayerShift;
    j["maxRows"] = board->MaxLayerZ;
    j["maxColumns"] = board->MaxLayerX;
    j["blocks"] = board->blocksCount;
    j["halfSize"] = {tidy(board->LevelSizeX), tidy(board->LevelSizeY), tidy(board->LevelSizeZ)};
    j["scale"] = tidy(catalogueSize(static_cast<float>(board->LayerCount), static_cast<float>(board->LayerX[0]),
                                    static_cast<float>(board->LayerZ[0])));
    Json cells = Json::array();
    for (const CellRef& c : board->blockCells())
        cells.push_back({{"layer", c.y},
                         {"row", c.z},
                         {"column", c.x},
                         {"front", board->checkRemoveFromFront(c.x, c.y, c.z)},
                         {"back", board->checkRemoveFromBack(c.x, c.y, c.z)}});
    j["cells"] = std::move(cells);
    // The name line is the file's own bytes: ones that are not UTF-8 are shown replaced.
    out << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    return 0;
}

std::optional<PlayMode> modeFor(const std::string& path, const Options& options, std::ostream& err) {
    if (options.mode) return options.mode;
    const std::optional<PlayMode> mode = modeFromFileName(path);
    if (!mode) err << path << ": cannot tell the mode from the file name (d... or s...); use --mode\n";
    return mode;
}

double percent(int part, int whole) { return whole > 0 ? 100.0 * part / whole : 0.0; }

std::string formatMs(double ms) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(ms < 10 ? 3 : 1) << ms;
    return s.str();
}

double roundMs(double ms) { return std::round(ms * 1000.0) / 1000.0; }

// A chance of 0 to 1 as a percentage with one decimal.
double roundPercent(double chance) { return std::round(chance * 1000.0) / 10.0; }

std::string formatPercent(double chance) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(1) << chance * 100.0 << " %";
    return s.str();
}

// One winning order, block by block, as the game names cells.
void printSequence(const BoardMatrix& board, const WonDeal& won, PlayMode mode, std::ostream& out) {
    out << "  a winning order for deal seed " << won.dealSeed << ":\n";
    BoardMatrix play = board;
    const std::vector<CellRef> cells = board.blockCells();
    int step = 1;
    for (const PairMove& move : won.moves) {
        out << "  " << std::setw(3) << step++ << ".";
        for (int b : {move.first, move.second}) {
            const CellRef& c = cells[static_cast<std::size_t>(b)];
            const bool front = play.checkRemoveFromFront(c.x, c.y, c.z);
            out << " " << blockName({c.x, c.y, c.z, won.deal[static_cast<std::size_t>(b)], b})
                << (mode == PlayMode::DoubleSided ? (front ? " (front)" : " (back)") : "");
        }
        out << "\n";
        for (int b : {move.first, move.second}) {
            const CellRef& c = cells[static_cast<std::size_t>(b)];
            play.removeBlock(c.x, c.y, c.z);
        }
    }
}

int commandSolve(Options options, std::ostream& out, std::ostream& err) {
    if (options.files.empty()) {
        err << kUsage;
        return 2;
    }
    options.solve.keepExample = options.show;
    int status = 0;
    for (const std::string& path : options.files) {
        const std::optional<BoardMatrix> board = loadBoard(path, err);
        const std::optional<PlayMode> mode = board ? modeFor(path, options, err) : std::nullopt;
        if (!board || !mode) {
            status = 1;
            continue;
        }
        const LayoutSolveStats stats = solveLayout(*board, *mode, options.solve);
        const RandomPlayerStats random = playRandomly(*board, *mode, options.randomPlayer());
        if (stats.replayFailures > 0) {
            err << path << ": " << stats.replayFailures << " reported wins did not replay (a solver fault)\n";
            status = 1;
        }
        if (options.json) {
            Json j;
            j["file"] = path;
            j["deals"] = stats.deals;
            j["won"] = stats.won;
            j["lost"] = stats.lost;
            j["undecided"] = stats.undecided;
            j["medianMs"] = roundMs(stats.medianMs);
            j["randomPlayer"] = roundPercent(random.clearChance);
            if (options.show && stats.example) {
                Json moves = Json::array();
                for (const PairMove& m : stats.example->moves) moves.push_back({m.first, m.second});
                j["example"] = {
                    {"dealSeed", stats.example->dealSeed}, {"faces", stats.example->deal}, {"moves", moves}};
            }
            out << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        } else {
            out << path << ": " << stats.deals << " deals, won " << stats.won << " (" << std::fixed
                << std::setprecision(1) << percent(stats.won, stats.deals) << "%), lost " << stats.lost
                << ", undecided " << stats.undecided << ", median " << formatMs(stats.medianMs) << " ms per deal\n"
                << "  random player clears " << formatPercent(random.clearChance) << (random.exact ? " (exact)" : "")
                << "\n";
            if (stats.unstartable > 0)
                out << "  " << stats.unstartable << " deals could not start: fewer than two free blocks\n";
            if (options.show) {
                if (stats.example) printSequence(*board, *stats.example, *mode, out);
                else out << "  no deal was won\n";
            }
        }
    }
    return status;
}

// Layout files of one kind in catalogue order: prefix + 1, 2, ... up to the first missing.
std::vector<fs::path> catalogueFiles(const fs::path& dir, char prefix) {
    std::vector<fs::path> files;
    for (int n = 1;; ++n) {
        const fs::path p = dir / (std::string(1, prefix) + std::to_string(n) + ".txt");
        if (!fs::exists(p)) return files;
        files.push_back(p);
    }
}

int commandReport(const Options& options, std::ostream& out, std::ostream& err) {
    if (options.files.size() != 1) {
        err << kUsage;
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    const fs::path dir = options.files[0];
    const RandomPlayerOptions randomOptions = options.randomPlayer();
    std::ostringstream doc;
    doc << "# Shipped layouts\n\n"
        << "Generated by `quintaro-levels report " << dir.generic_string() << " --deals " << options.solve.deals
        << " --seed " << options.solve.seed << (options.sheet.empty() ? "" : " --sheet " + options.sheet)
        << "`; do not edit by hand.\n\n";
    if (!options.sheet.empty())
        doc << "![Every layout from above: layers shaded by height, both faces of double-sided ones](" << options.sheet
            << ")\n\n";
    doc << "Each layout is dealt " << options.solve.deals
        << " times as a game deals it (the mode's faces in random pairs, Sattolo's shuffle, dealt again until a "
           "free pair exists) and every deal is searched exactly for a winning order without shuffles. "
           "Double-sided: a block may go when it is free from the front or from the back. "
           "*Undecided* deals ran out of the search budget ("
        << options.solve.solver.nodeBudget << " nodes) and count as not won.\n\n"
        << "*Random player* is the difficulty measure: how often a player clears the board who takes, at every "
           "move, one of the free pairs at random (each equally likely), with no look-ahead and no shuffles, over "
           "the same deals; "
        << randomOptions.playouts << " games a deal (boards of up to " << randomOptions.exactUpTo
        << " blocks: the exact chance). Each list is ordered by it, so the game grows harder with the level "
           "number.\n\n";
    std::ostringstream difficulty;
    difficulty << "# How often the random player clears each layout, in percent: the game shows it as one to\n"
               << "# five difficulty marks. Written by quintaro-levels report --difficulty; do not edit by hand.\n";
    int status = 0;
    // Every layout of both kinds first, then every deal of all of them in one pool of threads.
    constexpr std::tuple<char, const char*, PlayMode> kinds[] = {{'d', "Double-sided", PlayMode::DoubleSided},
                                                                 {'s', "Single-sided", PlayMode::SingleSided}};
    struct Entry {
        fs::path path;
        std::optional<BoardMatrix> board;
        std::size_t job = 0;
    };
    std::vector<std::vector<Entry>> entries(std::size(kinds));
    std::vector<LayoutJob> jobs;
    for (std::size_t k = 0; k < std::size(kinds); ++k)
        for (const fs::path& path : catalogueFiles(dir, std::get<0>(kinds[k])))
            entries[k].push_back({path, loadBoard(path.string(), err), 0});
    for (std::size_t k = 0; k < std::size(kinds); ++k)
        for (Entry& e : entries[k])
            if (e.board) {
                e.job = jobs.size();
                jobs.push_back({&*e.board, std::get<2>(kinds[k])});
            }
    const std::vector<LayoutSolveStats> solved = solveLayouts(jobs, options.solve);
    const std::vector<RandomPlayerStats> played = playRandomly(jobs, randomOptions);
    for (std::size_t k = 0; k < std::size(kinds); ++k) {
        const char* title = std::get<1>(kinds[k]);
        doc << "## " << title << "\n\n"
            << "| file | name | layers | first layer | blocks | scale | won | lost | undecided | win rate | random "
               "player | median ms |\n"
            << "|---|---|---|---|---|---|---|---|---|---|---|---|\n";
        double lowestRate = 101.0;
        double previousRandom = 2.0;
        double easiest = 0.0;
        double hardest = 1.0;
        std::string previousFile;
        for (const Entry& entry : entries[k]) {
            const fs::path& path = entry.path;
            const std::string file = path.stem().string();
            const std::optional<BoardMatrix>& board = entry.board;
            if (!board) {
                status = 1;
                doc << "| " << file << " | unreadable | | | | | | | | | | |\n";
                continue;
            }
            const LayoutSolveStats& stats = solved[entry.job];
            const RandomPlayerStats& random = played[entry.job];
            if (stats.replayFailures > 0) status = 1;
            std::string name = board->LevelName;
            if (!name.empty() && name.back() == '\r') name.pop_back();
            std::ostringstream rate;
            rate << std::fixed << std::setprecision(1) << percent(stats.won, stats.deals) << " %";
            std::ostringstream scale;
            scale << std::fixed << std::setprecision(3)
                  << catalogueSize(static_cast<float>(board->LayerCount), static_cast<float>(board->LayerX[0]),
                                   static_cast<float>(board->LayerZ[0]));
            doc << "| " << file << " | " << name << " | " << board->LayerCount << " | " << board->LayerZ[0] << " x "
                << board->LayerX[0] << " | " << board->blocksCount << " | " << scale.str() << " | " << stats.won
                << " | " << stats.lost << " | " << stats.undecided << " | " << rate.str() << " | "
                << formatPercent(random.clearChance) << " | " << formatMs(stats.medianMs) << " |\n";
            err << path.string() << ": won " << rate.str() << ", random player " << formatPercent(random.clearChance)
                << "\n";
            difficulty << file << "\t" << std::fixed << std::setprecision(1) << roundPercent(random.clearChance)
                       << "\n";
            if (random.clearChance > previousRandom)
                err << path.string() << ": the random player clears it more often than " << previousFile
                    << ": the list is not ordered by difficulty\n";
            lowestRate = std::min(lowestRate, percent(stats.won, stats.deals));
            easiest = std::max(easiest, random.clearChance);
            hardest = std::min(hardest, random.clearChance);
            previousRandom = random.clearChance;
            previousFile = file;
        }
        if (lowestRate <= 100.0) {
            std::ostringstream summary;
            summary << std::fixed << std::setprecision(1) << "Lowest win rate " << lowestRate
                    << " %; the random player clears from " << formatPercent(easiest) << " down to "
                    << formatPercent(hardest) << ".";
            doc << "\n" << summary.str() << "\n";
            err << title << ": " << summary.str() << "\n";
        }
        doc << "\n";
    }
    doc << "The first layer is given as rows x columns; the scale is the catalogue's display scale.\n";
    err << "report: " << std::fixed << std::setprecision(1)
        << std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() << " s\n";
    if (!options.difficulty.empty()) {
        std::ofstream table(options.difficulty, std::ios::binary);
        table << difficulty.str();
        if (!table) {
            err << options.difficulty << ": cannot write the difficulty table\n";
            return 1;
        }
    }
    if (options.out.empty()) {
        out << doc.str();
    } else {
        std::ofstream file(options.out, std::ios::binary);
        file << doc.str();
        if (!file) {
            err << options.out << ": cannot write the report\n";
            return 1;
        }
    }
    return status;
}

int commandSheet(const Options& options, std::ostream& out, std::ostream& err) {
    if (options.files.size() != 1 || options.out.empty()) {
        err << kUsage;
        return 2;
    }
    const fs::path dir = options.files[0];
    std::vector<SheetEntry> entries;
    int status = 0;
    for (const auto& [prefix, mode] : {std::pair{'d', PlayMode::DoubleSided}, std::pair{'s', PlayMode::SingleSided}}) {
        for (const fs::path& path : catalogueFiles(dir, prefix)) {
            std::optional<BoardMatrix> board = loadBoard(path.string(), err);
            if (!board) {
                status = 1;
                continue;
            }
            SheetEntry entry;
            entry.file = path.stem().string();
            entry.name = board->LevelName;
            if (!entry.name.empty() && entry.name.back() == '\r') entry.name.pop_back();
            entry.mode = mode;
            entry.board = std::move(*board);
            entries.push_back(std::move(entry));
        }
    }
    // Every deal of every layout in one pool of threads.
    std::vector<LayoutJob> jobs;
    jobs.reserve(entries.size());
    for (const SheetEntry& entry : entries) jobs.push_back({&entry.board, entry.mode});
    const std::vector<LayoutSolveStats> solved = solveLayouts(jobs, options.solve);
    const std::vector<RandomPlayerStats> played = playRandomly(jobs, options.randomPlayer());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].winRate = percent(solved[i].won, solved[i].deals);
        entries[i].randomPlayer = played[i].clearChance * 100.0;
    }
    if (entries.empty()) {
        err << dir.string() << ": no layout files (d1.txt, s1.txt, ...)\n";
        return 1;
    }
    const std::string font = options.font.empty() ? defaultSheetFont() : options.font;
    if (const std::string problem = writeSheet(entries, font, options.out); !problem.empty()) {
        err << problem << "\n";
        return 1;
    }
    out << options.out << ": " << entries.size() << " layouts\n";
    return status;
}

} // namespace

std::optional<PlayMode> modeFromFileName(const std::string& path) {
    const std::string name = fs::path(path).filename().string();
    if (name.empty()) return std::nullopt;
    if (name[0] == 'd' || name[0] == 'D') return PlayMode::DoubleSided;
    if (name[0] == 's' || name[0] == 'S') return PlayMode::SingleSided;
    return std::nullopt;
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << kUsage;
        return 2;
    }
    if (args[0] == "--help" || args[0] == "-h") {
        out << kHelp;
        return 0;
    }
    if (args[0] == "--version") {
        out << kVersion;
        return 0;
    }
    Options options;
    if (!parseOptions(args, options, err)) return 2;
    const std::string& command = args[0];
    if (command == "check") return commandCheck(options, out);
    if (command == "info") return commandInfo(options, out, err);
    if (command == "solve") return commandSolve(options, out, err);
    if (command == "report") return commandReport(options, out, err);
    if (command == "sheet") return commandSheet(options, out, err);
    err << "quintaro-levels: unknown command " << command << "\n" << kUsage;
    return 2;
}

} // namespace levels::tool
