// What a game left alone costs: pictures presented and processor time over 10 s of a
// resting main menu, of a resting play scene on the largest layout, and of the same play
// scene while its swipe hint (the hand) still sweeps, in a real window (the X display when
// there is one, else SDL's offscreen driver) with sound mixed as on a device. Each build
// given with --game runs in turn, state by state, so the figures of two builds come from
// one run side by side.
//
//   build/bench/power/power_bench [--game PATH[=LABEL]]... [--seconds S]
//
// Presented pictures are counted by a stand-in for SDL's buffer swap preloaded into the
// game, processor time is that of all the game's threads (the software rasteriser's too),
// in clock ticks and as a share of one core. A counter that did not attach, or a game that
// presented nothing while it played its script, is a failed measure: the benchmark says so
// and exits with status 1.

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
    const char* size;   // of the window
    const char* target; // what the state may cost, for the report
};

// The play scene rests once its hint is dismissed: the hint is an animation that runs
// until the player's first touch.
const RestingState kStates[] = {
    {"resting main menu", "scene mainmenu\nwait 2\ndump -\n", "540x960", ""},
    {"resting play scene",
     "scene newGame\nwait 1\ntap-object gui_pushGameButton\nwait 2\ntap-object Gestures\nwait 1\ndump -\n", "540x960",
     "at most 0.2 % of a core"},
    {"swipe hint sweeping", "scene newGame\nwait 1\ntap-object gui_pushGameButton\nwait 2\ndump -\n", "1080x1920",
     "at most 300 ticks in 10 s"},
};

// The second word of the counter file once the preloaded stand-in has attached.
constexpr std::uint64_t kAttached = 0x5155494e54415230ULL;

// Reads the shared counter the preloaded stand-in adds to.
class SwapCounter {
public:
    explicit SwapCounter(const std::filesystem::path& file) {
        const char zeros[16] = {};
        std::ofstream(file, std::ios::binary).write(zeros, sizeof zeros);
        const int fd = open(file.c_str(), O_RDWR);
        if (fd < 0) return;
        void* shared = mmap(nullptr, 16, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        close(fd);
        if (shared != MAP_FAILED) words_ = static_cast<volatile std::uint64_t*>(shared);
    }
    ~SwapCounter() {
        if (words_) munmap(const_cast<std::uint64_t*>(words_), 16);
    }
    SwapCounter(const SwapCounter&) = delete;
    SwapCounter& operator=(const SwapCounter&) = delete;
    bool mapped() const { return words_ != nullptr; }
    bool attached() const { return words_ && words_[1] == kAttached; }
    std::uint64_t value() const { return words_ ? words_[0] : 0; }

private:
    volatile std::uint64_t* words_ = nullptr;
};

struct Figures {
    double framesPerSecond = -1.0;
    double cpuPercent = -1.0;
    double ticks = -1.0; // clock ticks of processor time in 10 s
    std::string error;
};

Figures measure(const bench::GameBinary& game, const RestingState& state, double seconds) {
    bench::ScratchDir scratch("power");
    bench::writeLargestLayout(scratch.path() / "levels");
    const auto script = scratch.path() / "script.txt";
    std::ofstream(script) << state.script;
    SwapCounter swaps(scratch.path() / "swaps");
    Figures f;
    if (!swaps.mapped()) {
        f.error = "cannot map the swap counter file";
        return f;
    }
    std::vector<std::string> env = bench::windowEnvironment();
    env.push_back(std::string("LD_PRELOAD=") + QUINTARO_SWAP_COUNTER_LIBRARY);
    env.push_back("QUINTARO_SWAP_COUNTER=" + (scratch.path() / "swaps").string());
    std::vector<std::string> command =
        bench::gameCommand(game, scratch.path() / "data", scratch.path() / "levels", script);
    command.insert(command.end(), {"--size", state.size});
    bench::ChildProcess child(command, env);
    if (!child.started()) {
        f.error = "cannot start " + game.path;
        return f;
    }
    if (!child.waitFor("\"sounds\"", std::chrono::seconds(300))) {
        f.error = "the script did not finish";
        return f;
    }
    // The script's scenes were drawn: a counter that saw none of it measures nothing.
    if (!swaps.attached()) {
        f.error = "the swap counter did not attach to the game (LD_PRELOAD of " +
                  std::string(QUINTARO_SWAP_COUNTER_LIBRARY) + ")";
        return f;
    }
    if (swaps.value() == 0) {
        f.error = "the swap counter attached but saw no picture presented while the script ran";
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
    f.ticks = (cpu1 - cpu0) * static_cast<double>(sysconf(_SC_CLK_TCK)) * 10.0 / wall;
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
    std::cout << "Resting for " << seconds << " s in a " << bench::windowKind() << " window; play scene on " << layout
              << " (" << blocks << " blocks); ticks are processor time in clock ticks (" << sysconf(_SC_CLK_TCK)
              << " a second) in 10 s\n\n";
    std::cout << "| state | window | build | frames/s | CPU, % of one core | ticks in 10 s | target |\n"
                 "|---|---|---|---|---|---|---|\n";
    bool failed = false;
    for (const RestingState& state : kStates)
        for (const bench::GameBinary& game : games) {
            const Figures f = measure(game, state, seconds);
            if (!f.error.empty()) {
                std::cout << "| " << state.name << " | " << state.size << " | " << game.label << " | " << f.error
                          << " | | | |\n";
                failed = true;
                continue;
            }
            char line[512];
            std::snprintf(line, sizeof line, "| %s | %s | %s | %.2f | %.2f | %.0f | %s |\n", state.name, state.size,
                          game.label.c_str(), f.framesPerSecond, f.cpuPercent, f.ticks, state.target);
            std::cout << line << std::flush;
        }
    if (failed) std::cerr << "power_bench: some figures could not be measured (see the table)\n";
    return failed ? 1 : 0;
}
