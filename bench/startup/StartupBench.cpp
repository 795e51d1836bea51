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
// once it has presented.

#include "BenchGame.h"
#include "ChildProcess.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>

namespace {

// Seconds from the start to the marker; negative when it never came.
double timeToMarker(const std::vector<std::string>& command, const char* marker) {
    bench::ChildProcess child(command, bench::windowEnvironment());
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

    std::vector<double> bare;
    std::map<std::string, std::vector<double>> game;
    for (int run = 0; run < runs; ++run) {
        bare.push_back(timeToMarker({QUINTARO_BARE_WINDOW}, "presented"));
        for (const bench::GameBinary& g : games) {
            const auto data = scratch.path() / ("data-" + std::to_string(run));
            game[g.label].push_back(timeToMarker(bench::gameCommand(g, data, levels, script), "\"mainmenu\""));
            std::error_code ec;
            std::filesystem::remove_all(data, ec);
        }
    }
    const double bareMs = bench::median(bare) * 1e3;
    std::cout << "Process start to first presented picture, medians of " << runs << " paired runs, "
              << bench::windowKind() << " window of 540x960\n\n";
    std::cout << "| build | first menu picture, ms | bare program, ms | ratio |\n|---|---|---|---|\n";
    for (const bench::GameBinary& g : games) {
        const auto& times = game[g.label];
        const bool failed = std::any_of(times.begin(), times.end(), [](double t) { return t < 0.0; });
        const double ms = bench::median(times) * 1e3;
        char line[256];
        if (failed) std::snprintf(line, sizeof line, "| %s | no main menu seen | %.0f | |\n", g.label.c_str(), bareMs);
        else
            std::snprintf(line, sizeof line, "| %s | %.0f | %.0f | %.2f |\n", g.label.c_str(), ms, bareMs, ms / bareMs);
        std::cout << line;
    }
    return 0;
}
