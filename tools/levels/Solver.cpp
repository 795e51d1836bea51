#include "Solver.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "board/CoveringTable.h"
#include "board/FreePairCount.h"

namespace levels {

namespace {

constexpr int kNever = 1 << 28; // a cover count that never reaches 0

// The board as the search sees it: per block its face, what closes its sides and which
// blocks cover it on each face, with the reverse lists for updating after a removal.
struct Model {
    int n = 0;
    int faceEnd = 1;
    bool dual = false;
    std::vector<int> face;
    std::vector<std::uint8_t> edge;      // first or last column: always side-free
    std::vector<int> leftBlock;          // block in column x - 1, or -1
    std::vector<int> rightBlock;         // block in column x + 1, or -1
    std::vector<std::uint8_t> leftOpen0; // the cell in column x - 1 holds 0
    std::vector<std::uint8_t> rightOpen0;
    std::vector<int> frontNeed0; // covering blocks in front (kNever: never free from the front)
    std::vector<int> backNeed0;
    // Blocks whose front (back) cover count drops when block r goes: deps[start[r] .. start[r+1]).
    std::vector<int> frontDepStart, frontDeps, backDepStart, backDeps;
    std::vector<int> weight; // how many blocks this one holds back directly
};

Model buildModel(const BoardMatrix& board, std::span<const int> deal, PlayMode mode) {
    Model m;
    const std::vector<CellRef> cells = board.blockCells();
    m.n = static_cast<int>(cells.size());
    m.dual = mode == PlayMode::DoubleSided;
    m.face.assign(deal.begin(), deal.begin() + m.n);
    for (int f : m.face) m.faceEnd = std::max(m.faceEnd, f + 1);

    // Block index of every cell holding 1.
    std::vector<std::vector<int>> indexOf(static_cast<std::size_t>(board.LayerCount));
    for (int k = 0; k < board.LayerCount; ++k)
        indexOf[static_cast<std::size_t>(k)].assign(board.LevelMatrix[static_cast<std::size_t>(k)].cells.size(), -1);
    for (int j = 0; j < m.n; ++j) {
        const CellRef& c = cells[static_cast<std::size_t>(j)];
        indexOf[static_cast<std::size_t>(c.y)][static_cast<std::size_t>(c.z * board.LayerX[static_cast<std::size_t>(c.y)] + c.x)] = j;
    }
    auto blockAt = [&](int x, int y, int z) {
        const LayerGrid& g = board.LevelMatrix[static_cast<std::size_t>(y)];
        if (!g.contains(z, x) || g.at(z, x) != 1) return -1;
        return indexOf[static_cast<std::size_t>(y)][static_cast<std::size_t>(z * g.columns + x)];
    };

    const auto un = static_cast<std::size_t>(m.n);
    m.edge.assign(un, 0);
    m.leftBlock.assign(un, -1);
    m.rightBlock.assign(un, -1);
    m.leftOpen0.assign(un, 0);
    m.rightOpen0.assign(un, 0);
    m.frontNeed0.assign(un, 0);
    m.backNeed0.assign(un, 0);
    m.weight.assign(un, 0);
    std::vector<std::vector<int>> frontDeps(un), backDeps(un);

    for (int j = 0; j < m.n; ++j) {
        const auto uj = static_cast<std::size_t>(j);
        const auto [x, y, z] = cells[uj];
        const LayerGrid& g = board.LevelMatrix[static_cast<std::size_t>(y)];
        // Neighbour links go both ways even for an end block: removing it opens the side of
        // the block beside it.
        if (x == 0 || x >= board.LayerX[static_cast<std::size_t>(y)] - 1) m.edge[uj] = 1;
        if (x - 1 >= 0) {
            const int left = g.at(z, x - 1);
            m.leftOpen0[uj] = left == 0;
            if (left == 1) m.leftBlock[uj] = blockAt(x - 1, y, z);
        }
        if (x + 1 < g.columns) {
            const int right = g.at(z, x + 1);
            m.rightOpen0[uj] = right == 0;
            if (right == 1) m.rightBlock[uj] = blockAt(x + 1, y, z);
        }
        auto covers = [&](int coveringLayer, std::vector<std::vector<int>>& deps) {
            const CoverCells cover = coveringCells(board.LayerShift[static_cast<std::size_t>(coveringLayer)],
                                                   board.LayerShift[static_cast<std::size_t>(y)]);
            if (cover.neverFree()) return kNever;
            int need = 0;
            for (int i = 0; i < cover.count; ++i) {
                const auto [dx, dz] = cover.offsets[static_cast<std::size_t>(i)];
                const int b = blockAt(x + dx, coveringLayer, z + dz);
                if (b < 0) continue;
                ++need;
                deps[static_cast<std::size_t>(b)].push_back(j);
            }
            return need;
        };
        m.frontNeed0[uj] = y >= board.LayerCount - 1 ? 0 : covers(y + 1, frontDeps);
        m.backNeed0[uj] = y == 0 ? 0 : covers(y - 1, backDeps);
    }
    auto flatten = [&](std::vector<std::vector<int>>& lists, std::vector<int>& start, std::vector<int>& flat) {
        start.assign(un + 1, 0);
        for (std::size_t r = 0; r < un; ++r) start[r + 1] = start[r] + static_cast<int>(lists[r].size());
        flat.clear();
        for (auto& l : lists) flat.insert(flat.end(), l.begin(), l.end());
    };
    flatten(frontDeps, m.frontDepStart, m.frontDeps);
    flatten(backDeps, m.backDepStart, m.backDeps);
    for (std::size_t r = 0; r < un; ++r) {
        int w = static_cast<int>(frontDeps[r].size()) + (m.dual ? static_cast<int>(backDeps[r].size()) : 0);
        if (m.leftBlock[r] >= 0) ++w;
        if (m.rightBlock[r] >= 0) ++w;
        m.weight[r] = w;
    }
    return m;
}

std::uint64_t mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Lost states, keyed by the whole removed-block set (the hash only finds the slot), so a
// collision can never turn a won state into a lost one.
class LostTable {
public:
    explicit LostTable(int words) : words_(words) { reset(); }

    void reset() {
        capacity_ = 1u << 12;
        hashes_.assign(capacity_, 0);
        keys_.assign(capacity_ * static_cast<std::size_t>(words_), 0);
        count_ = 0;
    }

    bool contains(std::uint64_t hash, const std::uint64_t* bits) const {
        const std::uint64_t h = hash | 1;
        for (std::size_t i = h & (capacity_ - 1);; i = (i + 1) & (capacity_ - 1)) {
            if (hashes_[i] == 0) return false;
            if (hashes_[i] == h && std::equal(bits, bits + words_, &keys_[i * static_cast<std::size_t>(words_)]))
                return true;
        }
    }

    void insert(std::uint64_t hash, const std::uint64_t* bits) {
        if ((count_ + 1) * 2 > capacity_) grow();
        place(hash | 1, bits);
        ++count_;
    }

private:
    int words_;
    std::size_t capacity_ = 0;
    std::size_t count_ = 0;
    std::vector<std::uint64_t> hashes_;
    std::vector<std::uint64_t> keys_;

    void place(std::uint64_t h, const std::uint64_t* bits) {
        std::size_t i = h & (capacity_ - 1);
        while (hashes_[i] != 0) i = (i + 1) & (capacity_ - 1);
        hashes_[i] = h;
        std::copy(bits, bits + words_, &keys_[i * static_cast<std::size_t>(words_)]);
    }

    void grow() {
        std::vector<std::uint64_t> oldHashes = std::move(hashes_);
        std::vector<std::uint64_t> oldKeys = std::move(keys_);
        capacity_ *= 2;
        hashes_.assign(capacity_, 0);
        keys_.assign(capacity_ * static_cast<std::size_t>(words_), 0);
        for (std::size_t i = 0; i < oldHashes.size(); ++i)
            if (oldHashes[i] != 0) place(oldHashes[i], &oldKeys[i * static_cast<std::size_t>(words_)]);
    }
};

class Search {
public:
    Search(const Model& model, const SolverOptions& options)
        : m_(model), options_(options), words_((model.n + 63) / 64), lost_(std::max(words_, 1)) {
        const auto un = static_cast<std::size_t>(m_.n);
        removed_.assign(un, 0);
        leftOpen_ = m_.leftOpen0;
        rightOpen_ = m_.rightOpen0;
        frontCount_ = m_.frontNeed0;
        backCount_ = m_.backNeed0;
        bits_.assign(static_cast<std::size_t>(std::max(words_, 1)), 0);
        zobrist_.resize(un);
        for (std::size_t j = 0; j < un; ++j) zobrist_[j] = mix(j * 0x2545F4914F6CDD1Dull + 17);
        remainingOfFace_.assign(static_cast<std::size_t>(m_.faceEnd), 0);
        for (int f : m_.face) ++remainingOfFace_[static_cast<std::size_t>(f)];
        remaining_ = m_.n;
        wasFree_.assign(un, 0);
    }

    SolveResult run() {
        SolveResult result;
        const bool won = dfs();
        result.nodes = nodes_;
        if (won) {
            result.outcome = SolveOutcome::Won;
            result.moves = moves_;
        } else {
            result.outcome = aborted_ ? SolveOutcome::Undecided : SolveOutcome::Lost;
        }
        return result;
    }

private:
    struct Candidate {
        int a;
        int b;
        int score;
    };

    const Model& m_;
    SolverOptions options_;
    int words_;
    LostTable lost_;
    std::vector<std::uint8_t> removed_, leftOpen_, rightOpen_, wasFree_;
    std::vector<int> frontCount_, backCount_, remainingOfFace_;
    std::vector<std::uint64_t> bits_, zobrist_;
    std::uint64_t hash_ = 0;
    int remaining_ = 0;
    std::uint64_t nodes_ = 0;
    bool aborted_ = false;
    std::vector<PairMove> moves_;
    std::vector<int> freeArena_;          // free blocks per node, grouped by face
    std::vector<Candidate> candidates_;   // candidate pairs per node
    const std::vector<int>* groupStart_ = nullptr; // the free groups of the node being scored

    bool isFree(int b) const {
        const auto ub = static_cast<std::size_t>(b);
        if (!(m_.edge[ub] || leftOpen_[ub] || rightOpen_[ub])) return false;
        return frontCount_[ub] == 0 || (m_.dual && backCount_[ub] == 0);
    }

    void remove(int r) {
        const auto ur = static_cast<std::size_t>(r);
        removed_[ur] = 1;
        bits_[ur >> 6] ^= 1ull << (ur & 63);
        hash_ ^= zobrist_[ur];
        --remaining_;
        --remainingOfFace_[static_cast<std::size_t>(m_.face[ur])];
        for (int i = m_.frontDepStart[ur]; i < m_.frontDepStart[ur + 1]; ++i) --frontCount_[static_cast<std::size_t>(m_.frontDeps[static_cast<std::size_t>(i)])];
        for (int i = m_.backDepStart[ur]; i < m_.backDepStart[ur + 1]; ++i) --backCount_[static_cast<std::size_t>(m_.backDeps[static_cast<std::size_t>(i)])];
        if (m_.rightBlock[ur] >= 0) leftOpen_[static_cast<std::size_t>(m_.rightBlock[ur])] = 1;
        if (m_.leftBlock[ur] >= 0) rightOpen_[static_cast<std::size_t>(m_.leftBlock[ur])] = 1;
    }

    void restore(int r) {
        const auto ur = static_cast<std::size_t>(r);
        removed_[ur] = 0;
        bits_[ur >> 6] ^= 1ull << (ur & 63);
        hash_ ^= zobrist_[ur];
        ++remaining_;
        ++remainingOfFace_[static_cast<std::size_t>(m_.face[ur])];
        for (int i = m_.frontDepStart[ur]; i < m_.frontDepStart[ur + 1]; ++i) ++frontCount_[static_cast<std::size_t>(m_.frontDeps[static_cast<std::size_t>(i)])];
        for (int i = m_.backDepStart[ur]; i < m_.backDepStart[ur + 1]; ++i) ++backCount_[static_cast<std::size_t>(m_.backDeps[static_cast<std::size_t>(i)])];
        if (m_.rightBlock[ur] >= 0) leftOpen_[static_cast<std::size_t>(m_.rightBlock[ur])] = 0;
        if (m_.leftBlock[ur] >= 0) rightOpen_[static_cast<std::size_t>(m_.leftBlock[ur])] = 0;
    }

    void play(int a, int b) {
        remove(a);
        remove(b);
        moves_.push_back({a, b});
    }

    void undoTo(std::size_t mark) {
        while (moves_.size() > mark) {
            restore(moves_.back().second);
            restore(moves_.back().first);
            moves_.pop_back();
        }
    }

    // Collects the free blocks into freeArena_[from ...] grouped by face; fills
    // groupStart (faceEnd + 1 offsets relative to `from`) and marks wasFree_.
    void collectFree(std::size_t from, std::vector<int>& groupStart) {
        const auto faces = static_cast<std::size_t>(m_.faceEnd);
        groupStart.assign(faces + 1, 0);
        freeArena_.resize(from);
        for (int j = 0; j < m_.n; ++j) {
            const auto uj = static_cast<std::size_t>(j);
            const bool free = !removed_[uj] && isFree(j);
            wasFree_[uj] = free;
            if (free) ++groupStart[static_cast<std::size_t>(m_.face[uj]) + 1];
        }
        for (std::size_t f = 0; f < faces; ++f) groupStart[f + 1] += groupStart[f];
        freeArena_.resize(from + static_cast<std::size_t>(groupStart[faces]));
        std::vector<int> fill(groupStart.begin(), groupStart.end() - 1);
        for (int j = 0; j < m_.n; ++j)
            if (wasFree_[static_cast<std::size_t>(j)])
                freeArena_[from + static_cast<std::size_t>(fill[static_cast<std::size_t>(m_.face[static_cast<std::size_t>(j)])]++)] = j;
    }

    // Blocks that were not free before and are free once a and b are gone.
    int freedBy(int a, int b) {
        remove(a);
        remove(b);
        int freed = 0;
        auto look = [&](int c) {
            if (c < 0) return;
            const auto uc = static_cast<std::size_t>(c);
            if (removed_[uc] || wasFree_[uc] || !isFree(c)) return;
            wasFree_[uc] = 2; // count once
            ++freed;
            // A freed block whose face has another free block makes a pair at once.
            const int f = m_.face[uc];
            int partners = (*groupStart_)[static_cast<std::size_t>(f) + 1] - (*groupStart_)[static_cast<std::size_t>(f)];
            if (f == m_.face[static_cast<std::size_t>(a)]) partners -= 2;
            if (partners > 0) ++freed;
        };
        for (int r : {a, b}) {
            const auto ur = static_cast<std::size_t>(r);
            for (int i = m_.frontDepStart[ur]; i < m_.frontDepStart[ur + 1]; ++i) look(m_.frontDeps[static_cast<std::size_t>(i)]);
            if (m_.dual)
                for (int i = m_.backDepStart[ur]; i < m_.backDepStart[ur + 1]; ++i) look(m_.backDeps[static_cast<std::size_t>(i)]);
            look(m_.leftBlock[ur]);
            look(m_.rightBlock[ur]);
        }
        for (int r : {a, b}) {
            const auto ur = static_cast<std::size_t>(r);
            auto unmark = [&](int c) {
                if (c >= 0 && wasFree_[static_cast<std::size_t>(c)] == 2) wasFree_[static_cast<std::size_t>(c)] = 0;
            };
            for (int i = m_.frontDepStart[ur]; i < m_.frontDepStart[ur + 1]; ++i) unmark(m_.frontDeps[static_cast<std::size_t>(i)]);
            for (int i = m_.backDepStart[ur]; i < m_.backDepStart[ur + 1]; ++i) unmark(m_.backDeps[static_cast<std::size_t>(i)]);
            unmark(m_.leftBlock[ur]);
            unmark(m_.rightBlock[ur]);
        }
        restore(b);
        restore(a);
        return freed;
    }

    bool dfs() {
        if (++nodes_ > options_.nodeBudget) {
            aborted_ = true;
            return false;
        }
        const std::size_t mark = moves_.size();
        const std::size_t from = freeArena_.size();
        std::vector<int> groupStart;

        // Forced moves: when every remaining block of a face is free, taking them all now
        // is never worse (removals only ever free blocks, and no other face needs them).
        while (true) {
            collectFree(from, groupStart);
            bool forced = false;
            for (int f = 1; f < m_.faceEnd; ++f) {
                const int begin = groupStart[static_cast<std::size_t>(f)];
                const int count = groupStart[static_cast<std::size_t>(f) + 1] - begin;
                if (count == 0 || count != remainingOfFace_[static_cast<std::size_t>(f)]) continue;
                for (int i = 0; i + 1 < count; i += 2)
                    play(freeArena_[from + static_cast<std::size_t>(begin + i)],
                         freeArena_[from + static_cast<std::size_t>(begin + i + 1)]);
                forced = true;
            }
            if (!forced) break;
        }
        if (remaining_ == 0) {
            freeArena_.resize(from);
            return true;
        }
        if (lost_.contains(hash_, bits_.data())) {
            freeArena_.resize(from);
            undoTo(mark);
            return false;
        }

        const std::size_t candidateFrom = candidates_.size();
        groupStart_ = &groupStart;
        for (int f = 1; f < m_.faceEnd; ++f) {
            const int begin = groupStart[static_cast<std::size_t>(f)];
            const int end = groupStart[static_cast<std::size_t>(f) + 1];
            for (int i = begin; i < end; ++i)
                for (int k = i + 1; k < end; ++k) {
                    const int a = freeArena_[from + static_cast<std::size_t>(i)];
                    const int b = freeArena_[from + static_cast<std::size_t>(k)];
                    const int score = 16 * freedBy(a, b) + m_.weight[static_cast<std::size_t>(a)] +
                                      m_.weight[static_cast<std::size_t>(b)];
                    candidates_.push_back({a, b, score});
                }
        }
        std::stable_sort(candidates_.begin() + static_cast<std::ptrdiff_t>(candidateFrom), candidates_.end(),
                         [](const Candidate& x, const Candidate& y) { return x.score > y.score; });
        const std::size_t candidateEnd = candidates_.size();

        bool won = false;
        for (std::size_t c = candidateFrom; c < candidateEnd && !won && !aborted_; ++c) {
            const Candidate move = candidates_[c];
            const std::size_t before = moves_.size();
            play(move.a, move.b);
            if (dfs()) {
                won = true;
                break;
            }
            undoTo(before);
        }
        candidates_.resize(candidateFrom);
        freeArena_.resize(from);
        if (won) return true;
        if (!aborted_) lost_.insert(hash_, bits_.data());
        undoTo(mark);
        return false;
    }
};

} // namespace

SolveResult solveDeal(const BoardMatrix& board, std::span<const int> deal, PlayMode mode,
                      const SolverOptions& options) {
    const Model model = buildModel(board, deal, mode);
    Search search(model, options);
    return search.run();
}

bool replayWins(const BoardMatrix& start, std::span<const int> deal, PlayMode mode, std::span<const PairMove> moves,
                std::string* why) {
    BoardMatrix board = start;
    const std::vector<CellRef> cells = start.blockCells();
    std::vector<bool> gone(cells.size(), false);
    auto fail = [&](std::string text) {
        if (why) *why = std::move(text);
        return false;
    };
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const PairMove& move = moves[i];
        const std::string step = "move " + std::to_string(i + 1) + ": ";
        for (int b : {move.first, move.second})
            if (b < 0 || static_cast<std::size_t>(b) >= cells.size() || gone[static_cast<std::size_t>(b)])
                return fail(step + "block " + std::to_string(b) + " is not on the board");
        if (move.first == move.second) return fail(step + "a block cannot pair with itself");
        if (deal[static_cast<std::size_t>(move.first)] != deal[static_cast<std::size_t>(move.second)])
            return fail(step + "faces differ");
        for (int b : {move.first, move.second}) {
            const CellRef& c = cells[static_cast<std::size_t>(b)];
            if (!isFreeInMode(board, c.x, c.y, c.z, mode))
                return fail(step + "block " + std::to_string(b) + " is not free");
        }
        for (int b : {move.first, move.second}) {
            const CellRef& c = cells[static_cast<std::size_t>(b)];
            board.removeBlock(c.x, c.y, c.z);
            gone[static_cast<std::size_t>(b)] = true;
        }
    }
    if (board.blocksCount != 0) return fail(std::to_string(board.blocksCount) + " blocks are left");
    return true;
}

std::optional<std::vector<int>> firstDeal(const BoardMatrix& board, PlayMode mode, engine::Random& random,
                                          int maxDeals) {
    const std::vector<CellRef> cells = board.blockCells();
    int freeBlocks = 0;
    for (const CellRef& c : cells) freeBlocks += isFreeInMode(board, c.x, c.y, c.z, mode) ? 1 : 0;
    if (freeBlocks < 2) return std::nullopt;
    std::vector<FreeBlock> scratch;
    for (int attempt = 0; attempt < maxDeals; ++attempt) {
        std::vector<int> deal = dealFaces(board.blocksCount, mode, random);
        const std::vector<BoardBlock> blocks = placeDeal(board, deal);
        if (countFreePair(board, blocks, mode, scratch).pairs > 0) return deal;
    }
    return std::nullopt;
}

LayoutSolveStats solveLayout(const BoardMatrix& board, PlayMode mode, const LayoutSolveOptions& options) {
    LayoutSolveStats stats;
    stats.deals = std::max(options.deals, 0);
    std::vector<std::uint64_t> seeds(static_cast<std::size_t>(stats.deals));
    engine::Random master(options.seed);
    for (auto& s : seeds) s = master.next();

    std::vector<SolveOutcome> outcomes(seeds.size(), SolveOutcome::Lost);
    std::vector<double> millis(seeds.size(), 0.0);
    std::vector<char> unstartable(seeds.size(), 0), replayFailed(seeds.size(), 0);
    std::mutex exampleMutex;
    std::size_t exampleIndex = seeds.size();
    std::atomic<std::size_t> next{0};

    auto worker = [&] {
        while (true) {
            const std::size_t i = next.fetch_add(1);
            if (i >= seeds.size()) return;
            engine::Random random(seeds[i]);
            const auto startTime = std::chrono::steady_clock::now();
            const std::optional<std::vector<int>> deal = firstDeal(board, mode, random);
            if (!deal) {
                unstartable[i] = 1;
                millis[i] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - startTime).count();
                continue;
            }
            SolveResult result = solveDeal(board, *deal, mode, options.solver);
            millis[i] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - startTime).count();
            outcomes[i] = result.outcome;
            if (result.outcome == SolveOutcome::Won) {
                if (!replayWins(board, *deal, mode, result.moves)) {
                    replayFailed[i] = 1;
                    continue;
                }
                if (options.keepExample) {
                    std::lock_guard lock(exampleMutex);
                    if (i < exampleIndex) {
                        exampleIndex = i;
                        stats.example = WonDeal{seeds[i], *deal, std::move(result.moves)};
                    }
                }
            }
        }
    };
    int threads = options.threads > 0 ? options.threads : static_cast<int>(std::thread::hardware_concurrency());
    threads = std::clamp(threads, 1, std::max(1, stats.deals));
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    for (auto& t : pool) t.join();

    for (std::size_t i = 0; i < seeds.size(); ++i) {
        if (unstartable[i]) {
            ++stats.unstartable;
            ++stats.lost;
        } else if (replayFailed[i]) {
            ++stats.replayFailures;
            ++stats.undecided;
        } else if (outcomes[i] == SolveOutcome::Won) {
            ++stats.won;
        } else if (outcomes[i] == SolveOutcome::Lost) {
            ++stats.lost;
        } else {
            ++stats.undecided;
        }
    }
    if (!millis.empty()) {
        std::vector<double> sorted = millis;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t mid = sorted.size() / 2;
        stats.medianMs = sorted.size() % 2 ? sorted[mid] : 0.5 * (sorted[mid - 1] + sorted[mid]);
    }
    return stats;
}

} // namespace levels
