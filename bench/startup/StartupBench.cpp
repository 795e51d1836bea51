// How long the game takes from process start to its first presented main-menu picture,
// against the bare SDL2 + OpenGL ES 3 program (bare_window) started the same way: medians
// of paired runs, each build given with --game in turn after the bare one, so every ratio
// comes from runs side by side. Both run in the same kind of window (the X display when
// there is one, else SDL's offscreen driver).
//
//   build/bench/startup/startup_bench [--game PATH[=LABEL]]... [--runs N]
//
// The game runs the script "scene mainmenu, dump -": the menu loaded in place of the start
// scene (the privacy gate of a fresh data folder, which a returning player never sees), one
// frame drawn, then the dump on standard output marks the moment; the bare program prints
// once it has presented. A returning player's data folder is kept from a first run that is
// not measured (so the game's own kept programs are there). The driver's own shader cache
// is measured both ways: warm (one folder kept over the runs, filled by a first run) and
// cold (an empty folder every run), for the game and the bare program alike.
// Target: the game's first picture at most 2x the bare program's.

#include "BenchGame.h"
#include "ChildProcess.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>

namespace {

// Seconds from the start to the marker; negative when it never came.
double timeToMarker(const std::vector<std::string>& command, const char* marker,
                    const std::filesystem::path& driverCache) {
    std::vector<std::string> env = bench::windowEnvironment();
    env.push_back("MESA_SHADER_CACHE_DIR=" + driverCache.string());
    bench::ChildProcess child(command, env);
    if (!child.started()) return -1.0;
    const auto seen = child.waitFor(marker, std::chrono::seconds(60));
    // A game in a window plays on after its script: end it once it has shown the menu.
    child.kill();
    return seen ? std::chrono::duration<double>(*seen - child.startTime()).count() : -1.0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> rest;
    const auto games = bench::gameBinaries(argc, argv, rest);
    int runs = 10;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == "--runs" && i + 1 < rest.size()) runs = std::stoi(rest[++i]);
        else {
            std::cerr << "usage: startup_bench [--game PATH[=LABEL]]... [--runs N]\n";
            return 2;
        }
    }
    bench::ScratchDir scratch("startup");
    const auto script = scratch.path() / "script.txt";
    std::ofstream(script) << "scene mainmenu\ndump -\n";
    const auto levels = scratch.path() / "levels";
    bench::writeLargestLayout(levels);

    bool failed = false;
    for (const bool warm : {true, false}) {
        const auto kept = scratch.path() / "driver-cache-kept";
        std::map<std::string, std::filesystem::path> dataOf;
        // Not measured: fills each build's data folder and the kept driver cache.
        timeToMarker({QUINTARO_BARE_WINDOW}, "presented", kept);
        for (const bench::GameBinary& g : games) {
            dataOf[g.label] = scratch.path() / ("data-" + g.label + (warm ? "-warm" : "-cold"));
            timeToMarker(bench::gameCommand(g, dataOf[g.label], levels, script), "\"mainmenu\"", kept);
        }
        std::vector<double> bare;
        std::map<std::string, std::vector<double>> game;
        for (int run = 0; run < runs; ++run) {
            auto cacheFor = [&](const std::string& who) {
                if (warm) return kept;
                const auto fresh = scratch.path() / ("driver-cache-" + who + "-" + std::to_string(run));
                std::filesystem::create_directories(fresh);
                return fresh;
            };
            bare.push_back(timeToMarker({QUINTARO_BARE_WINDOW}, "presented", cacheFor("bare")));
            for (const bench::GameBinary& g : games)
                game[g.label].push_back(timeToMarker(bench::gameCommand(g, dataOf[g.label], levels, script),
                                                     "\"mainmenu\"", cacheFor(g.label)));
        }
        const double bareMs = bench::median(bare) * 1e3;
        std::cout << "Returning player, process start to first presented picture, " << (warm ? "warm" : "cold")
                  << " driver cache, medians of " << runs << " paired runs, " << bench::windowKind()
                  << " window of 540x960 (target: at most 2x the bare program)\n\n";
        std::cout << "| build | first menu picture, ms | bare program, ms | ratio |\n|---|---|---|---|\n";
        for (const bench::GameBinary& g : games) {
            const auto& times = game[g.label];
            const bool none = std::any_of(times.begin(), times.end(), [](double t) { return t < 0.0; });
            const double ms = bench::median(times) * 1e3;
            char line[256];
            if (none) {
                std::snprintf(line, sizeof line, "| %s | no main menu seen | %.0f | |\n", g.label.c_str(), bareMs);
                failed = true;
            } else {
                std::snprintf(line, sizeof line, "| %s | %.0f | %.0f | %.2f |\n", g.label.c_str(), ms, bareMs,
                              ms / bareMs);
            }
            std::cout << line;
        }
        std::cout << "\n";
    }
    return failed ? 1 : 0;
}
