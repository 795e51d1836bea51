// What a game left alone costs: pictures presented and processor time over 10 s of a
// resting main menu and of a resting play scene on the largest layout, in a real window
// (the X display when there is one, else SDL's offscreen driver) with sound mixed as on a
// device. Each build given with --game runs in turn, state by state, so the figures of two
// builds come from one run side by side.
//
//   build/bench/power/power_bench [--game PATH[=LABEL]]... [--seconds S]
//
// Presented pictures are counted by a stand-in for SDL's buffer swap preloaded into the
// game, processor time is that of all the game's threads (the software rasteriser's too).

#include "BenchGame.h"
#include "ChildProcess.h"

#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>

namespace {

struct RestingState {
    const char* name;
    const char* script; // reaches the state, then dumps: the benchmark waits for the dump
};

// The play scene rests once its hint is dismissed: the hint is an animation that runs
// until the player's first touch.
const RestingState kStates[] = {
    {"resting main menu", "scene mainmenu\nwait 2\ndump -\n"},
    {"resting play scene",
     "scene newGame\nwait 1\ntap-object gui_pushGameButton\nwait 2\ntap-object Gestures\nwait 1\ndump -\n"},
};

// Reads the shared counter the preloaded stand-in adds to.
class SwapCounter {
public:
    explicit SwapCounter(const std::filesystem::path& file) {
        std::ofstream(file, std::ios::binary).write("\0\0\0\0\0\0\0\0", 8);
        const int fd = open(file.c_str(), O_RDWR);
        if (fd < 0) return;
        void* shared = mmap(nullptr, 8, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        close(fd);
        if (shared != MAP_FAILED) value_ = static_cast<volatile std::uint64_t*>(shared);
    }
    ~SwapCounter() {
        if (value_) munmap(const_cast<std::uint64_t*>(value_), 8);
    }
    SwapCounter(const SwapCounter&) = delete;
    SwapCounter& operator=(const SwapCounter&) = delete;
    std::uint64_t value() const { return value_ ? *value_ : 0; }

private:
    volatile std::uint64_t* value_ = nullptr;
};

struct Figures {
    double framesPerSecond = -1.0;
    double cpuPercent = -1.0;
    std::string error;
};

Figures measure(const bench::GameBinary& game, const RestingState& state, double seconds) {
    bench::ScratchDir scratch("power");
    bench::writeLargestLayout(scratch.path() / "levels");
    const auto script = scratch.path() / "script.txt";
    std::ofstream(script) << state.script;
    SwapCounter swaps(scratch.path() / "swaps");
    std::vector<std::string> env = bench::windowEnvironment();
    env.push_back(std::string("LD_PRELOAD=") + QUINTARO_SWAP_COUNTER_LIBRARY);
    env.push_back("QUINTARO_SWAP_COUNTER=" + (scratch.path() / "swaps").string());
    bench::ChildProcess child(bench::gameCommand(game, scratch.path() / "data", scratch.path() / "levels", script),
                              env);
    Figures f;
    if (!child.started()) {
        f.error = "cannot start " + game.path;
        return f;
    }
    if (!child.waitFor("\"sounds\"", std::chrono::seconds(300))) {
        f.error = "the script did not finish";
        return f;
    }
    // Real-time play begins after the script: let its first second pass.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const auto t0 = bench::Clock::now();
    const double cpu0 = child.cpuSeconds();
    const std::uint64_t frames0 = swaps.value();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double cpu1 = child.cpuSeconds();
    const std::uint64_t frames1 = swaps.value();
    const double wall = std::chrono::duration<double>(bench::Clock::now() - t0).count();
    f.framesPerSecond = static_cast<double>(frames1 - frames0) / wall;
    f.cpuPercent = (cpu1 - cpu0) / wall * 100.0;
    child.kill();
    return f;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> rest;
    const auto games = bench::gameBinaries(argc, argv, rest);
    double seconds = 10.0;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == "--seconds" && i + 1 < rest.size()) seconds = std::stod(rest[++i]);
        else {
            std::cerr << "usage: power_bench [--game PATH[=LABEL]]... [--seconds S]\n";
            return 2;
        }
    }
    bench::ScratchDir probe("power-probe");
    const auto [layout, blocks] = bench::writeLargestLayout(probe.path());
    std::cout << "Resting for " << seconds << " s in a " << bench::windowKind() << " window of 540x960; play scene on "
              << layout << " (" << blocks << " blocks)\n\n";
    std::cout << "| state | build | frames/s | CPU, % of one core |\n|---|---|---|---|\n";
    for (const RestingState& state : kStates)
        for (const bench::GameBinary& game : games) {
            const Figures f = measure(game, state, seconds);
            if (!f.error.empty()) {
                std::cout << "| " << state.name << " | " << game.label << " | " << f.error << " | |\n";
                continue;
            }
            char line[256];
            std::snprintf(line, sizeof line, "| %s | %s | %.2f | %.1f |\n", state.name, game.label.c_str(),
                          f.framesPerSecond, f.cpuPercent);
            std::cout << line << std::flush;
        }
    return 0;
}
