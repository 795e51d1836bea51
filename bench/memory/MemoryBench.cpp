// Peak resident memory of a game on the largest layout, against the bare SDL2 + OpenGL ES
// 3 program (bare_window): the menu with its music, the new-game screen, the play scene with
// a hint, a turn of the board, a shuffle and the leave dialog, then the end. Each build
// given with --game runs in turn after the bare program; medians of the runs.
// Then the graphics memory the game's own account gives (texture storage and render
// buffers the game asked for, whatever the driver keeps besides) at the peak of the same
// play at 1080x2340, the size of a large phone, twice: on the path this machine's driver
// takes, and on a phone's path (ETC2 textures taken although this software driver decodes
// them, and a phone's density of 420 dpi, where the frame has no samples); a build that
// keeps no account, or a run that fails, makes the benchmark exit with status 1. A build
// older than those two settings draws the second run as the first.
//
//   build/bench/memory/memory_bench [--game PATH[=LABEL]]... [--runs N]

#include "BenchGame.h"
#include "ChildProcess.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>

namespace {

constexpr const char* kGame = "scene mainmenu\nwait 2\n"
                              "tap-object mainmenu_playbutton2\nwait 1\n"
                              "tap-object gui_pushGameButton\nwait 2\n"
                              "tap-object Gestures\nwait 0.5\n"
                              "tap-object help_button\nwait 1\n"
                              "swipe 100 480 450 460\nwait 1.5\n"
                              "tap-object shuffle_button\nwait 1.5\n"
                              "key Escape\nwait 1\n";

// Peak resident memory in MiB; negative when the program failed.
double peakMiB(const std::vector<std::string>& command, std::vector<std::string> env = bench::windowEnvironment()) {
    bench::ChildProcess child(command, env);
    if (!child.started() || !child.finish(std::chrono::seconds(600)) || child.exitStatus() != 0) return -1.0;
    return static_cast<double>(child.peakKiB()) / 1024.0;
}

// The game's graphics memory account at its peak, in MiB: textures and render buffers;
// none when the run failed or the build wrote no account.
std::optional<std::pair<double, double>> accountMiB(std::vector<std::string> command,
                                                    const std::filesystem::path& report,
                                                    const std::vector<std::string>& settings) {
    std::filesystem::remove(report);
    command.insert(command.end(), {"--frames", "1", "--size", "1080x2340"});
    std::vector<std::string> env = bench::windowEnvironment();
    env.insert(env.end(), settings.begin(), settings.end());
    env.push_back("QUINTARO_GRAPHICS_MEMORY_REPORT=" + report.string());
    if (peakMiB(command, env) < 0.0) return std::nullopt;
    std::ifstream in(report);
    std::map<std::string, double> figures;
    std::string name;
    double bytes = 0.0;
    while (in >> name >> bytes) figures[name] = bytes / (1024.0 * 1024.0);
    if (!figures.contains("textures") || !figures.contains("render-buffers")) return std::nullopt;
    return std::pair{figures["textures"], figures["render-buffers"]};
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> rest;
    const auto games = bench::gameBinaries(argc, argv, rest);
    int runs = 3;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == "--runs" && i + 1 < rest.size()) runs = std::stoi(rest[++i]);
        else {
            std::cerr << "usage: memory_bench [--game PATH[=LABEL]]... [--runs N]\n";
            return 2;
        }
    }
    bench::ScratchDir scratch("memory");
    const auto script = scratch.path() / "script.txt";
    std::ofstream(script) << kGame;
    const auto levels = scratch.path() / "levels";
    const auto [layout, blocks] = bench::writeLargestLayout(levels);

    std::vector<double> bare;
    std::map<std::string, std::vector<double>> game;
    for (int run = 0; run < runs; ++run) {
        bare.push_back(peakMiB({QUINTARO_BARE_WINDOW}));
        for (const bench::GameBinary& g : games) {
            const auto data = scratch.path() / ("data-" + std::to_string(run));
            auto command = bench::gameCommand(g, data, levels, script);
            command.insert(command.end(), {"--frames", "1"});
            game[g.label].push_back(peakMiB(command));
            std::error_code ec;
            std::filesystem::remove_all(data, ec);
        }
    }
    const double bareMiB = bench::median(bare);
    std::cout << "Peak resident memory, medians of " << runs << " runs, " << bench::windowKind()
              << " window of 540x960, play scene on " << layout << " (" << blocks << " blocks)\n\n";
    std::cout << "| build | game, MiB | bare program, MiB | ratio |\n|---|---|---|---|\n";
    for (const bench::GameBinary& g : games) {
        const auto& peaks = game[g.label];
        const bool failed = std::any_of(peaks.begin(), peaks.end(), [](double m) { return m < 0.0; });
        char line[256];
        if (failed) std::snprintf(line, sizeof line, "| %s | the game failed | %.1f | |\n", g.label.c_str(), bareMiB);
        else {
            const double mib = bench::median(peaks);
            std::snprintf(line, sizeof line, "| %s | %.1f | %.1f | %.2f |\n", g.label.c_str(), mib, bareMiB,
                          mib / bareMiB);
        }
        std::cout << line;
    }

    std::cout << "\nGraphics memory by the game's own account at its peak, same play at 1080x2340 "
                 "(target: at most 40 MiB)\n\n| build | textures, MiB | render buffers, MiB | total, MiB |\n"
                 "|---|---|---|---|\n";
    bool failed = false;
    const std::pair<const char*, std::vector<std::string>> paths[] = {
        {"this driver's path", {}},
        {"a phone's path: ETC2, 420 dpi", {"QUINTARO_COMPRESSED_TEXTURES=always", "QUINTARO_DISPLAY_DPI=420"}}};
    for (const auto& [path, settings] : paths)
        for (const bench::GameBinary& g : games) {
            const auto data = scratch.path() / "data-account";
            const auto account =
                accountMiB(bench::gameCommand(g, data, levels, script), scratch.path() / "account.txt", settings);
            std::error_code ec;
            std::filesystem::remove_all(data, ec);
            const std::string label = g.label + ", " + path;
            char line[256];
            if (!account) {
                std::snprintf(line, sizeof line, "| %s | no account (the run failed, or the build keeps none) | | |\n",
                              label.c_str());
                failed = true;
            } else {
                std::snprintf(line, sizeof line, "| %s | %.1f | %.1f | %.1f |\n", label.c_str(), account->first,
                              account->second, account->first + account->second);
            }
            std::cout << line;
        }
    return failed ? 1 : 0;
}
