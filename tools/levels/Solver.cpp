#include "Solver.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iterator>
#include <mutex>
#include <thread>

#include "board/CoveringTable.h"
#include "board/FreePairCount.h"

namespace levels {

namespace {

constexpr int kNever = 1 << 28; // a cover count that never reaches 0

// Move orderings tried in turn: weights of the blocks a pair sets free, of the blocks that
// wait for the pair, of the blocks it holds back directly, and of a random jitter.
struct Ordering {
    int freed;
    int held;
    int weight;
    int jitter;
};
constexpr Ordering kOrderings[] = {{0, 1, 0, 0}, {1, 0, 0, 0}, {16, 0, 1, 0}, {4, 1, 0, 0}, {1, 1, 0, 3}, {2, 1, 1, 6}};
constexpr std::uint64_t kFirstAttemptNodes = 2000;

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
    std::vector<int> weight;   // how many blocks this one holds back directly
    std::vector<int> heldBack; // how many blocks must wait for this one
    // Blocks that must be gone before this one can be free, whatever is played: words
    // bitset words per block (see computeMustBefore). neverFree: the block can never go.
    int words = 1;
    std::vector<std::uint64_t> mustBefore;
    std::vector<std::uint8_t> neverFree;
};

// What a block waits for, as the blocks it lists (front covers, back covers, the blocks of
// its row up to the nearest empty cell on each side) and whether a list can never clear.
struct Waits {
    std::vector<int> front, back, left, right;
    bool frontNever = false, backNever = false, leftNever = false, rightNever = false;
    bool edge = false;
};

// The least fixed point of: before A is free, every block of a list that A needs cleared
// must be gone, and so must everything those blocks wait for. A needs its front (or back,
// double-sided) cover cleared, and its left or its right row run cleared; where A may
// choose, only what both choices need counts. Each claim holds in every later position
// while the named block is still there: a block that A waits for cannot go before the
// blocks it waits for itself, and a row run can only be taken from its open end.
void computeMustBefore(Model& m, const std::vector<Waits>& waits) {
    const auto un = static_cast<std::size_t>(m.n);
    const auto W = static_cast<std::size_t>(m.words);
    m.mustBefore.assign(un * W, 0);
    m.neverFree.assign(un, 0);
    struct Set {
        std::vector<std::uint64_t> bits;
        bool all = false;
    };
    auto gather = [&](const std::vector<int>& list, bool never, Set& out) {
        out.bits.assign(W, 0);
        out.all = never;
        for (int c : list) {
            const auto uc = static_cast<std::size_t>(c);
            if (m.neverFree[uc]) out.all = true;
            out.bits[uc >> 6] |= 1ull << (uc & 63);
            for (std::size_t w = 0; w < W; ++w) out.bits[w] |= m.mustBefore[uc * W + w];
        }
    };
    auto intersect = [&](const Set& a, const Set& b, Set& out) {
        if (a.all) {
            out = b;
            return;
        }
        if (b.all) {
            out = a;
            return;
        }
        out.all = false;
        out.bits.assign(W, 0);
        for (std::size_t w = 0; w < W; ++w) out.bits[w] = a.bits[w] & b.bits[w];
    };
    Set front, back, left, right, side, cover;
    bool changed = true;
    while (changed) {
        changed = false;
        for (std::size_t a = 0; a < un; ++a) {
            if (m.neverFree[a]) continue;
            const Waits& wt = waits[a];
            if (wt.edge) {
                side.all = false;
                side.bits.assign(W, 0);
            } else {
                gather(wt.left, wt.leftNever, left);
                gather(wt.right, wt.rightNever, right);
                intersect(left, right, side);
            }
            gather(wt.front, wt.frontNever, front);
            if (m.dual) {
                gather(wt.back, wt.backNever, back);
                intersect(front, back, cover);
            } else {
                cover = front;
            }
            bool never = side.all || cover.all;
            std::uint64_t* mine = &m.mustBefore[a * W];
            for (std::size_t w = 0; w < W && !never; ++w) {
                const std::uint64_t grown = mine[w] | (side.all ? 0 : side.bits[w]) | (cover.all ? 0 : cover.bits[w]);
                if (grown != mine[w]) {
                    mine[w] = grown;
                    changed = true;
                }
            }
            // Waiting for itself: it can never be free.
            if (mine[a >> 6] & (1ull << (a & 63))) never = true;
            if (never) {
                m.neverFree[a] = 1;
                changed = true;
            }
        }
    }
}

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
        const int cell = c.z * board.LayerX[static_cast<std::size_t>(c.y)] + c.x;
        indexOf[static_cast<std::size_t>(c.y)][static_cast<std::size_t>(cell)] = j;
    }
    auto blockAt = [&](int x, int y, int z) {
        const LayerGrid& g = board.LevelMatrix[static_cast<std::size_t>(y)];
        if (!g.contains(z, x) || g.at(z, x) != 1) return -1;
        const int cell = z * g.columns + x;
        return indexOf[static_cast<std::size_t>(y)][static_cast<std::size_t>(cell)];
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
    std::vector<Waits> waits(un);

    for (int j = 0; j < m.n; ++j) {
        const auto uj = static_cast<std::size_t>(j);
        // Plain names rather than a structured binding: the lambda below captures them.
        const int x = cells[uj].x, y = cells[uj].y, z = cells[uj].z;
        const LayerGrid& g = board.LevelMatrix[static_cast<std::size_t>(y)];
        // Neighbour links go both ways even for an end block: removing it opens the side of
        // the block beside it.
        if (x == 0 || x >= board.LayerX[static_cast<std::size_t>(y)] - 1) m.edge[uj] = 1;
        Waits& wt = waits[uj];
        wt.edge = m.edge[uj];
        // The row run on each side up to an empty cell or the end column (whose block is
        // always side-free); a digit 2 to 9 closes that side for good.
        if (!wt.edge) {
            for (int c = x - 1;; --c) {
                const int v = g.at(z, c);
                if (v == 0) break;
                if (v != 1) {
                    wt.leftNever = true;
                    break;
                }
                wt.left.push_back(blockAt(c, y, z));
                if (c == 0) break;
            }
            for (int c = x + 1;; ++c) {
                const int v = g.at(z, c);
                if (v == 0) break;
                if (v != 1) {
                    wt.rightNever = true;
                    break;
                }
                wt.right.push_back(blockAt(c, y, z));
                if (c >= g.columns - 1) break;
            }
        }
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
        auto covers = [&](int coveringLayer, std::vector<std::vector<int>>& deps, std::vector<int>& list, bool& never) {
            const CoverCells cover = coveringCells(board.LayerShift[static_cast<std::size_t>(coveringLayer)],
                                                   board.LayerShift[static_cast<std::size_t>(y)]);
            if (cover.neverFree()) {
                never = true;
                return kNever;
            }
            int need = 0;
            for (int i = 0; i < cover.count; ++i) {
                const auto [dx, dz] = cover.offsets[static_cast<std::size_t>(i)];
                const int b = blockAt(x + dx, coveringLayer, z + dz);
                if (b < 0) continue;
                ++need;
                deps[static_cast<std::size_t>(b)].push_back(j);
                list.push_back(b);
            }
            return need;
        };
        m.frontNeed0[uj] = y >= board.LayerCount - 1 ? 0 : covers(y + 1, frontDeps, wt.front, wt.frontNever);
        m.backNeed0[uj] = y == 0 ? 0 : covers(y - 1, backDeps, wt.back, wt.backNever);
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
    m.words = std::max(1, (m.n + 63) / 64);
    computeMustBefore(m, waits);
    // Heavier: the blocks that wait for this one.
    m.heldBack.assign(un, 0);
    for (std::size_t x = 0; x < un; ++x)
        for (std::size_t a = 0; a < un; ++a)
            if (m.mustBefore[x * static_cast<std::size_t>(m.words) + (a >> 6)] & (1ull << (a & 63))) ++m.heldBack[a];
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
        : m_(model), options_(options), words_(model.words), lost_(model.words) {
        const auto un = static_cast<std::size_t>(m_.n);
        removed_.assign(un, 0);
        leftOpen_ = m_.leftOpen0;
        rightOpen_ = m_.rightOpen0;
        frontCount_ = m_.frontNeed0;
        backCount_ = m_.backNeed0;
        bits_.assign(static_cast<std::size_t>(words_), 0);
        zobrist_.resize(un);
        for (std::size_t j = 0; j < un; ++j) zobrist_[j] = mix(j * 0x2545F4914F6CDD1Dull + 17);
        remainingOfFace_.assign(static_cast<std::size_t>(m_.faceEnd), 0);
        for (int f : m_.face) ++remainingOfFace_[static_cast<std::size_t>(f)];
        remaining_ = m_.n;
        wasFree_.assign(un, 0);
        faceBits_.assign(static_cast<std::size_t>(m_.faceEnd) * static_cast<std::size_t>(m_.words), 0);
        for (std::size_t j = 0; j < un; ++j) toggleFaceBit(static_cast<int>(j));
    }

    // Depth-first searches with growing budgets and changing move orders, all sharing the
    // table of lost positions, which stays true from one attempt to the next. A deal whose
    // tree one order makes huge is often quick under another.
    SolveResult run() {
        SolveResult result;
        bool won = false;
        std::uint64_t attemptNodes = kFirstAttemptNodes;
        const std::size_t orderings = std::size(kOrderings);
        for (std::size_t attempt = 0;; ++attempt) {
            ordering_ = kOrderings[attempt % orderings];
            jitter_ = mix(attempt + 1);
            if (attempt > 0 && attempt % orderings == 0) attemptNodes *= 4;
            limit_ = std::min(options_.nodeBudget, nodes_ + attemptNodes);
            aborted_ = false;
            deep_ = static_cast<long long>(attempt) >= options_.deepTestFrom;
            won = dfs();
            if (won || !aborted_ || limit_ >= options_.nodeBudget) break;
        }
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
    Ordering ordering_ = kOrderings[0];
    std::uint64_t jitter_ = 0;
    std::uint64_t limit_ = 0; // node count at which the current attempt stops
    int words_;
    LostTable lost_;
    std::vector<std::uint8_t> removed_, leftOpen_, rightOpen_, wasFree_;
    std::vector<int> frontCount_, backCount_, remainingOfFace_;
    std::vector<std::uint64_t> bits_, zobrist_;
    std::vector<std::uint64_t> faceBits_;         // blocks still on the board, per face
    std::vector<std::uint64_t> before_, precede_; // scratch of deepDeadlocked
    std::vector<int> alive_;
    bool deep_ = false; // run the deeper test at every node
    std::uint64_t hash_ = 0;
    int remaining_ = 0;
    std::uint64_t nodes_ = 0;
    bool aborted_ = false;
    std::vector<PairMove> moves_;
    std::vector<int> freeArena_;                   // free blocks per node, grouped by face
    std::vector<Candidate> candidates_;            // candidate pairs per node
    const std::vector<int>* groupStart_ = nullptr; // the free groups of the node being scored

    bool isFree(int b) const {
        const auto ub = static_cast<std::size_t>(b);
        if (!(m_.edge[ub] || leftOpen_[ub] || rightOpen_[ub])) return false;
        return frontCount_[ub] == 0 || (m_.dual && backCount_[ub] == 0);
    }

    void toggleFaceBit(int r) {
        const auto ur = static_cast<std::size_t>(r);
        faceBits_[static_cast<std::size_t>(m_.face[ur]) * static_cast<std::size_t>(m_.words) + (ur >> 6)] ^=
            1ull << (ur & 63);
    }

    // A position is lost when a block can never be free, or when every other block of its
    // face must be gone before it is free (it would be left without a partner).
    bool deadlocked() const {
        const auto W = static_cast<std::size_t>(m_.words);
        for (std::size_t a = 0; a < static_cast<std::size_t>(m_.n); ++a) {
            if (removed_[a]) continue;
            if (m_.neverFree[a]) return true;
            const std::uint64_t* partners = &faceBits_[static_cast<std::size_t>(m_.face[a]) * W];
            const std::uint64_t* waits = &m_.mustBefore[a * W];
            bool partnerLeft = false;
            for (std::size_t w = 0; w < W && !partnerLeft; ++w) {
                std::uint64_t p = partners[w] & ~waits[w];
                if (w == (a >> 6)) p &= ~(1ull << (a & 63));
                partnerLeft = p != 0;
            }
            if (!partnerLeft) return true;
        }
        return false;
    }

    // The deeper test: T(a), the blocks that must be gone before the move that takes a, as a
    // fixed point. It starts from what a waits for. a's partner must be free in that same
    // move, so what every possible partner waits for joins T(a). Every block x in T(a) goes
    // in an earlier move, with its partner, whoever that is: what must precede x's move and
    // the partner joins T(a) too. A possible partner of a is a block of its face outside
    // T(a) whose own T does not hold a. The position is lost when a block has no possible
    // partner or must precede itself.
    bool deepDeadlocked() {
        const auto W = static_cast<std::size_t>(m_.words);
        const auto un = static_cast<std::size_t>(m_.n);
        before_.assign(un * W, 0);
        alive_.clear();
        for (std::size_t a = 0; a < un; ++a) {
            if (removed_[a]) continue;
            alive_.push_back(static_cast<int>(a));
            for (std::size_t w = 0; w < W; ++w) before_[a * W + w] = m_.mustBefore[a * W + w] & ~bits_[w];
        }
        auto has = [&](std::size_t set, std::size_t b) { return (before_[set * W + (b >> 6)] >> (b & 63)) & 1; };
        precede_.assign(un * W, 0);
        std::vector<std::uint64_t> partners(W), meetWaits(W), meetWithPartner(W);
        for (int round = 0; round < 8; ++round) {
            bool changed = false;
            for (int ai : alive_) {
                const auto a = static_cast<std::size_t>(ai);
                const std::uint64_t* face = &faceBits_[static_cast<std::size_t>(m_.face[a]) * W];
                for (std::size_t w = 0; w < W; ++w) partners[w] = face[w] & ~before_[a * W + w];
                partners[a >> 6] &= ~(1ull << (a & 63));
                bool any = false;
                for (std::size_t w = 0; w < W; ++w)
                    for (std::uint64_t p = partners[w]; p != 0; p &= p - 1) {
                        const std::size_t y = w * 64 + static_cast<std::size_t>(__builtin_ctzll(p));
                        if (has(y, a)) continue;
                        for (std::size_t v = 0; v < W; ++v) {
                            const std::uint64_t waits = before_[y * W + v];
                            const std::uint64_t withPartner = waits | (v == (y >> 6) ? 1ull << (y & 63) : 0);
                            meetWaits[v] = any ? (meetWaits[v] & waits) : waits;
                            meetWithPartner[v] = any ? (meetWithPartner[v] & withPartner) : withPartner;
                        }
                        any = true;
                    }
                if (!any) return true;
                for (std::size_t v = 0; v < W; ++v) {
                    const std::uint64_t grown = before_[a * W + v] | meetWaits[v];
                    if (grown != before_[a * W + v]) {
                        before_[a * W + v] = grown;
                        changed = true;
                    }
                    precede_[a * W + v] = grown | meetWithPartner[v];
                }
            }
            for (int ai : alive_) {
                const auto a = static_cast<std::size_t>(ai);
                std::uint64_t* t = &before_[a * W];
                for (std::size_t w = 0; w < W; ++w)
                    for (std::uint64_t p = t[w]; p != 0; p &= p - 1) {
                        const std::size_t x = w * 64 + static_cast<std::size_t>(__builtin_ctzll(p));
                        for (std::size_t v = 0; v < W; ++v) {
                            const std::uint64_t grown = t[v] | precede_[x * W + v];
                            if (grown != t[v]) {
                                t[v] = grown;
                                changed = true;
                            }
                        }
                    }
                if (has(a, a)) return true;
            }
            if (!changed) break;
        }
        return false;
    }

    void remove(int r) {
        const auto ur = static_cast<std::size_t>(r);
        toggleFaceBit(r);
        removed_[ur] = 1;
        bits_[ur >> 6] ^= 1ull << (ur & 63);
        hash_ ^= zobrist_[ur];
        --remaining_;
        --remainingOfFace_[static_cast<std::size_t>(m_.face[ur])];
        for (int i = m_.frontDepStart[ur]; i < m_.frontDepStart[ur + 1]; ++i)
            --frontCount_[static_cast<std::size_t>(m_.frontDeps[static_cast<std::size_t>(i)])];
        for (int i = m_.backDepStart[ur]; i < m_.backDepStart[ur + 1]; ++i)
            --backCount_[static_cast<std::size_t>(m_.backDeps[static_cast<std::size_t>(i)])];
        if (m_.rightBlock[ur] >= 0) leftOpen_[static_cast<std::size_t>(m_.rightBlock[ur])] = 1;
        if (m_.leftBlock[ur] >= 0) rightOpen_[static_cast<std::size_t>(m_.leftBlock[ur])] = 1;
    }

    void restore(int r) {
        const auto ur = static_cast<std::size_t>(r);
        toggleFaceBit(r);
        removed_[ur] = 0;
        bits_[ur >> 6] ^= 1ull << (ur & 63);
        hash_ ^= zobrist_[ur];
        ++remaining_;
        ++remainingOfFace_[static_cast<std::size_t>(m_.face[ur])];
        for (int i = m_.frontDepStart[ur]; i < m_.frontDepStart[ur + 1]; ++i)
            ++frontCount_[static_cast<std::size_t>(m_.frontDeps[static_cast<std::size_t>(i)])];
        for (int i = m_.backDepStart[ur]; i < m_.backDepStart[ur + 1]; ++i)
            ++backCount_[static_cast<std::size_t>(m_.backDeps[static_cast<std::size_t>(i)])];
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
                freeArena_[from + static_cast<std::size_t>(
                                      fill[static_cast<std::size_t>(m_.face[static_cast<std::size_t>(j)])]++)] = j;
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
            int partners =
                (*groupStart_)[static_cast<std::size_t>(f) + 1] - (*groupStart_)[static_cast<std::size_t>(f)];
            if (f == m_.face[static_cast<std::size_t>(a)]) partners -= 2;
            if (partners > 0) ++freed;
        };
        for (int r : {a, b}) {
            const auto ur = static_cast<std::size_t>(r);
            for (int i = m_.frontDepStart[ur]; i < m_.frontDepStart[ur + 1]; ++i)
                look(m_.frontDeps[static_cast<std::size_t>(i)]);
            if (m_.dual)
                for (int i = m_.backDepStart[ur]; i < m_.backDepStart[ur + 1]; ++i)
                    look(m_.backDeps[static_cast<std::size_t>(i)]);
            look(m_.leftBlock[ur]);
            look(m_.rightBlock[ur]);
        }
        for (int r : {a, b}) {
            const auto ur = static_cast<std::size_t>(r);
            auto unmark = [&](int c) {
                if (c >= 0 && wasFree_[static_cast<std::size_t>(c)] == 2) wasFree_[static_cast<std::size_t>(c)] = 0;
            };
            for (int i = m_.frontDepStart[ur]; i < m_.frontDepStart[ur + 1]; ++i)
                unmark(m_.frontDeps[static_cast<std::size_t>(i)]);
            for (int i = m_.backDepStart[ur]; i < m_.backDepStart[ur + 1]; ++i)
                unmark(m_.backDeps[static_cast<std::size_t>(i)]);
            unmark(m_.leftBlock[ur]);
            unmark(m_.rightBlock[ur]);
        }
        restore(b);
        restore(a);
        return freed;
    }

    bool dfs() {
        if (++nodes_ > limit_) {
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
        if (deadlocked() || (deep_ && deepDeadlocked())) {
            freeArena_.resize(from);
            lost_.insert(hash_, bits_.data());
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
                    const auto ua = static_cast<std::size_t>(a);
                    const auto ub = static_cast<std::size_t>(b);
                    int score = ordering_.held * (m_.heldBack[ua] + m_.heldBack[ub]) +
                                ordering_.weight * (m_.weight[ua] + m_.weight[ub]);
                    if (ordering_.freed != 0) score += ordering_.freed * freedBy(a, b);
                    if (ordering_.jitter != 0) {
                        jitter_ = mix(jitter_);
                        score += static_cast<int>(jitter_ % static_cast<std::uint64_t>(ordering_.jitter + 1));
                    }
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
                millis[i] =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - startTime).count();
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
