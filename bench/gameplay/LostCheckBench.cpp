// The lost-board check on boards from the shipped sizes up to the layout reader's largest.
// BM_CheckTiled/A/D: the largest double-sided layout (d30, every layer 9 x 9) laid out A
// times across and D times down, one deal an iteration as the game deals it, each check run slice by slice
// to its answer as the play scene runs it. Counters: decided (share of the checks that end
// won or lost), median_ms and max_ms of a whole check (its slices added up), slice_ms the
// longest the frame waited in one go (the question or one 2 ms slice). These are the
// figures behind LostBoardCheck::kMaxBlocks: past it the checks stop deciding.
// BM_CheckFull/N: layers of 64 x 64 blocks (12,288 blocks: the target of at most 50 ms and
// 64 MB for one check; 262,144: the reader's largest board, which must not abort). Counter
// peak_mb: the peak resident memory that one check adds.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/model/LayoutReader.h"
#include "board/model/SeededRandom.h"
#include "gameplay/LostBoardCheck.h"

namespace {

constexpr std::uint64_t kGameBudget = 200'000;
constexpr std::chrono::microseconds kSlice{2000};

levels::BoardMatrix readBoard(const std::string& text) {
    levels::Result<levels::BoardMatrix> read = levels::readLayout(text);
    if (!read.ok()) {
        std::fprintf(stderr, "lost_check_bench: %s\n", read.error().message.c_str());
        std::exit(1);
    }
    return std::move(read).value();
}

std::string shippedText(const char* name) {
    std::ifstream in(std::string(QUINTARO_ASSETS_DIR) + "/Levels/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (text.str().empty()) {
        std::fprintf(stderr, "lost_check_bench: no %s in the assets: nothing to measure\n", name);
        std::exit(1);
    }
    return text.str();
}

// The layout `across` x `down` times over, every layer the same size.
levels::BoardMatrix tiled(const levels::BoardMatrix& one, int across, int down) {
    std::string text = "tiled\n" + std::to_string(one.LayerCount) + "\n";
    for (int k = 0; k < one.LayerCount; ++k) {
        const levels::LayerGrid& g = one.LevelMatrix[static_cast<std::size_t>(k)];
        text += std::to_string(g.rows * down) + "\n" + std::to_string(g.columns * across) + "\n" +
                std::to_string(one.LayerShift[static_cast<std::size_t>(k)]) + "\n";
        for (int r = 0; r < g.rows * down; ++r) {
            for (int c = 0; c < g.columns * across; ++c)
                text += static_cast<char>(
                    '0' + g.cells[static_cast<std::size_t>(r % g.rows) * static_cast<std::size_t>(g.columns) +
                                  static_cast<std::size_t>(c % g.columns)]);
            text += "\n";
        }
    }
    return readBoard(text);
}

levels::BoardMatrix fullLayers(int layers) {
    std::string text = "full\n" + std::to_string(layers) + "\n";
    for (int k = 0; k < layers; ++k) {
        text += "64\n64\n4\n";
        for (int r = 0; r < 64; ++r) text += std::string(64, '1') + "\n";
    }
    return readBoard(text);
}

levels::BoardBlocks blocksOf(const levels::BoardMatrix& board, const std::vector<int>& deal) {
    levels::BoardBlocks blocks;
    int j = 0;
    for (const levels::CellRef& c : board.blockCells()) {
        blocks.push_back(levels::BoardBlock{c.x, c.y, c.z, deal[static_cast<std::size_t>(j)], j});
        ++j;
    }
    return blocks;
}

// Resident memory (VmRSS) and its peak (VmHWM) in kB; the peak is reset first so it
// measures what comes after.
long statusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::string(key).size());
    return -1;
}
bool resetPeak() {
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    return static_cast<bool>(out);
}

// One check as the play scene runs it: the question, then a slice a frame until the answer.
// The time is the slices' sum (what the frames spent); the answer's kind is returned.
// longestMs: the longest the frame waited in one go (the question, or one slice).
std::optional<levels::SolveOutcome> runCheck(LostBoardCheck& check, const LostBoardCheck::Question& question,
                                             double& ms, double& longestMs) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto since = [](Clock::time_point t) {
        return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
    };
    std::optional<levels::SolveOutcome> answer;
    const bool searched = check.ask(question);
    longestMs = std::max(longestMs, since(start));
    if (searched)
        while (!(answer = check.answer())) {
            const auto slice = Clock::now();
            check.advance(kSlice);
            longestMs = std::max(longestMs, since(slice));
        }
    ms = since(start);
    return answer;
}

void BM_CheckTiled(benchmark::State& state) {
    static const levels::BoardMatrix one = readBoard(shippedText("d30.txt"));
    const levels::BoardMatrix board = tiled(one, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    levels::SeededRandom seeds(1);
    std::vector<double> millis;
    int decided = 0;
    int asked = 0;
    double longest = 0;
    for (auto _ : state) {
        levels::SeededRandom random(seeds.next());
        const auto deal = levels::firstDeal(board, levels::PlayMode::DoubleSided, random);
        if (!deal) {
            state.SkipWithError("no deal with a free pair");
            return;
        }
        LostBoardCheck check(kGameBudget, 1 << 30);
        double ms = 0;
        const auto answer =
            runCheck(check, *LostBoardCheck::question(board, blocksOf(board, *deal), levels::PlayMode::DoubleSided), ms,
                     longest);
        millis.push_back(ms);
        ++asked;
        decided += answer && *answer != levels::SolveOutcome::Undecided;
    }
    std::sort(millis.begin(), millis.end());
    state.counters["blocks"] = board.blocksCount;
    state.counters["decided"] = asked ? static_cast<double>(decided) / asked : 0.0;
    state.counters["median_ms"] = millis.empty() ? 0.0 : millis[millis.size() / 2];
    state.counters["max_ms"] = millis.empty() ? 0.0 : millis.back();
    state.counters["slice_ms"] = longest;
}
BENCHMARK(BM_CheckTiled)
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({4, 1})
    ->Args({6, 1})
    ->Args({4, 2})
    ->Args({5, 2})
    ->Args({6, 2})
    ->Args({7, 2})
    ->Args({6, 3})
    ->Args({7, 3})
    ->Args({6, 4})
    ->Args({7, 4})
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

void BM_CheckFull(benchmark::State& state) {
    const levels::BoardMatrix board = fullLayers(static_cast<int>(state.range(0)));
    std::vector<int> faces(static_cast<std::size_t>(board.blocksCount));
    levels::SeededRandom random(3);
    for (std::size_t j = 0; j < faces.size(); j += 2) faces[j] = faces[j + 1] = random.range(1, 39);
    const levels::BoardBlocks blocks = blocksOf(board, faces);
    double worstMs = 0;
    long peakKb = 0;
    for (auto _ : state) {
        if (!resetPeak()) {
            state.SkipWithError("cannot reset the peak memory (/proc/self/clear_refs)");
            return;
        }
        const long before = statusKb("VmRSS:");
        {
            // The question is part of a check: the play scene reads it off the board each time.
            const auto start = std::chrono::steady_clock::now();
            const auto question = LostBoardCheck::question(board, blocks, levels::PlayMode::DoubleSided);
            if (!question) {
                state.SkipWithError("the board and its blocks disagree");
                return;
            }
            LostBoardCheck check(kGameBudget);
            double ms = 0;
            double longest = 0;
            runCheck(check, *question, ms, longest);
            worstMs = std::max(
                worstMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        const long peak = statusKb("VmHWM:");
        if (before < 0 || peak < 0) {
            state.SkipWithError("cannot read the resident memory (/proc/self/status)");
            return;
        }
        peakKb = std::max(peakKb, peak - before);
    }
    state.counters["blocks"] = board.blocksCount;
    state.counters["max_ms"] = worstMs;
    state.counters["peak_mb"] = static_cast<double>(peakKb) / 1024.0;
    if (board.blocksCount == 12'288 && (worstMs > 50.0 || peakKb > 64 * 1024))
        state.SkipWithError("one check at 12,288 blocks is over 50 ms or 64 MB");
}
BENCHMARK(BM_CheckFull)->Arg(3)->Arg(64)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
