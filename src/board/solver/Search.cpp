#include "board/solver/Search.h"

#include <algorithm>
#include <array>
#include <bit>

namespace levels::solver {

namespace {

// A fixed scramble of 64 bits without any state of its own, so the block keys and the jitter
// repeat exactly from one search to the next.
std::uint64_t mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

} // namespace

Search::Search(const SolverModel& model) : m_(model), words_(model.words), lost_(model.words) {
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
    faceBits_.assign(static_cast<std::size_t>(m_.faceEnd) * static_cast<std::size_t>(m_.words), 0);
    for (std::size_t j = 0; j < un; ++j) toggleFaceBit(static_cast<int>(j));
    freeNow_.assign(un, 0);
    freeSlot_.assign(un, -1);
    faceFree_.assign(static_cast<std::size_t>(m_.faceEnd), {});
    for (int j = 0; j < m_.n; ++j) updateFree(j);
}

bool Search::run(const Attempt& attempt) {
    begin(attempt);
    while (resume(~std::uint64_t{0}) == SearchStatus::Running) {
    }
    return status_ == SearchStatus::Won;
}

void Search::begin(const Attempt& attempt) {
    abandon();
    ordering_ = attempt.ordering;
    jitter_ = mix(attempt.jitterSeed);
    limit_ = attempt.nodeLimit;
    cancel_ = attempt.cancel;
    deep_ = attempt.deepTest;
    relaxOn_ = attempt.relaxedTest;
    relaxTriples_ = attempt.relaxedTriples;
    relaxPairs_ = attempt.relaxedPairs;
    batch_ = std::max<std::size_t>(attempt.candidateBatch, 1);
    narrow_ = attempt.narrow;
    aborted_ = false;
    opening_ = true;
    status_ = SearchStatus::Running;
}

// A block needs an open side, meaning an edge or a left or right neighbour that is gone, and a
// face with nothing left before it; the back counts only in dual mode. Removed blocks are not
// excluded here, so callers test removed_ themselves.
bool Search::isFree(int b) const {
    const auto ub = static_cast<std::size_t>(b);
    if (!(m_.edge[ub] || leftOpen_[ub] || rightOpen_[ub])) return false;
    return frontCount_[ub] == 0 || (m_.dual && backCount_[ub] == 0);
}

// XOR makes one function serve both ways: the first call takes the bit out and the next puts it
// back. Block 70 is bit 6 of word 1 in the row of its face.
void Search::toggleFaceBit(int r) {
    const auto ur = static_cast<std::size_t>(r);
    faceBits_[static_cast<std::size_t>(m_.face[ur]) * static_cast<std::size_t>(m_.words) + (ur >> 6)] ^= 1ull
                                                                                                         << (ur & 63);
}

// A position is lost when a block can never be free, or when every other block of its
// face must be gone before it is free (it would be left without a partner).
// Below the root only the blocks of the faces the last moves touched can have lost a
// partner; the test of the other blocks stands as in the parent position.
bool Search::deadlocked(bool everyBlock) const {
    const auto W = static_cast<std::size_t>(m_.words);
    auto lostBlock = [&](std::size_t a) {
        if (m_.neverFree[a]) return true;
        const std::uint64_t* partners = &faceBits_[static_cast<std::size_t>(m_.face[a]) * W];
        const std::uint64_t* waits = &m_.mustBefore[a * W];
        for (std::size_t w = 0; w < W; ++w) {
            std::uint64_t p = partners[w] & ~waits[w];
            if (w == (a >> 6)) p &= ~(1ull << (a & 63));
            if (p != 0) return false;
        }
        return true;
    };
    if (everyBlock) {
        for (std::size_t a = 0; a < static_cast<std::size_t>(m_.n); ++a)
            if (!removed_[a] && lostBlock(a)) return true;
        return false;
    }
    for (int f : changedFaces_) {
        const std::uint64_t* bits = &faceBits_[static_cast<std::size_t>(f) * W];
        for (std::size_t w = 0; w < W; ++w)
            for (std::uint64_t p = bits[w]; p != 0; p &= p - 1)
                if (lostBlock(w * 64 + static_cast<std::size_t>(__builtin_ctzll(p)))) return true;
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
bool Search::deepDeadlocked() {
    const auto W = static_cast<std::size_t>(m_.words);
    const auto un = static_cast<std::size_t>(m_.n);
    before_.assign(un * W, 0);
    alive_.clear();
    for (std::size_t a = 0; a < un; ++a) {
        if (removed_[a]) continue;
        alive_.push_back(static_cast<int>(a));
        // Blocks already removed are masked out, so a row names only standing blocks that still
        // have to go.
        for (std::size_t w = 0; w < W; ++w) before_[a * W + w] = m_.mustBefore[a * W + w] & ~bits_[w];
    }
    auto has = [&](std::size_t set, std::size_t b) { return (before_[set * W + (b >> 6)] >> (b & 63)) & 1; };
    precede_.assign(un * W, 0);
    std::vector<std::uint64_t> partners(W), meetWaits(W), meetWithPartner(W);
    // Eight rounds are a cap. The sets only grow, and each entry is a proven need, so stopping
    // early can miss a loss but never report a false one.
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
                    // A block that has to wait for a cannot leave in the same move as a.
                    if (has(y, a)) continue;
                    for (std::size_t v = 0; v < W; ++v) {
                        const std::uint64_t waits = before_[y * W + v];
                        // The partner itself is included here. With 4 as the only partner, waiting
                        // for 1, the common set is {1, 4}; with a second partner 9, also waiting
                        // for 1, it shrinks to {1}.
                        const std::uint64_t withPartner = waits | (v == (y >> 6) ? 1ull << (y & 63) : 0);
                        // The first partner assigns and later ones intersect, so values left over
                        // from the previous block are not read.
                        meetWaits[v] = any ? (meetWaits[v] & waits) : waits;
                        meetWithPartner[v] = any ? (meetWithPartner[v] & withPartner) : withPartner;
                    }
                    any = true;
                }
            if (!any) return true;
            for (std::size_t v = 0; v < W; ++v) {
                // Only the shared waits join a's own set. Its partner leaves in the same move, not
                // before it.
                const std::uint64_t grown = before_[a * W + v] | meetWaits[v];
                if (grown != before_[a * W + v]) {
                    before_[a * W + v] = grown;
                    changed = true;
                }
                // For a block that waits for a, the partner a is certain to take must be gone as
                // well, so this set includes it.
                precede_[a * W + v] = grown | meetWithPartner[v];
            }
        }
        for (int ai : alive_) {
            const auto a = static_cast<std::size_t>(ai);
            std::uint64_t* t = &before_[a * W];
            // p is a copy of the word, so bits that this pass adds to the current or an earlier
            // word are followed in the next round, which `changed` asks for.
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
            // a has to go before itself, so the needs form a circle that no order of moves can
            // meet.
            if (has(a, a)) return true;
        }
        if (!changed) break;
    }
    return false;
}

// The relaxed game of a face set F: blocks of other faces may go alone, whenever they are
// free, except that a face down to its last two blocks still goes as that pair, once both
// are free. Every win of the real game is a win of the relaxed one (a pair of another face
// goes as two single removals, each free then; a last pair has no other partner), so a
// relaxed game that is lost proves the position lost. In the relaxed game taking a free
// block of another face, or a last pair once both are free, never hurts (removals only
// free blocks), so they all go at once; what is left to search is the order of F's pairs,
// a few blocks.
bool Search::relaxedFree(const RelaxState& s, int b) const {
    const auto ub = static_cast<std::size_t>(b);
    if (!(m_.edge[ub] || s.left[ub] || s.right[ub])) return false;
    return s.front[ub] == 0 || (m_.dual && s.back[ub] == 0);
}

void Search::relaxedRemove(RelaxState& s, int r) {
    const auto ur = static_cast<std::size_t>(r);
    s.gone[ur] = 1;
    --s.remaining;
    auto touch = [&](int c) {
        if (c >= 0 && !s.gone[static_cast<std::size_t>(c)] && inSet_[static_cast<std::size_t>(c)] != kInMask)
            work_.push_back(c);
    };
    for (int i = m_.frontDepStart[ur]; i < m_.frontDepStart[ur + 1]; ++i) {
        const int c = m_.frontDeps[static_cast<std::size_t>(i)];
        --s.front[static_cast<std::size_t>(c)];
        touch(c);
    }
    for (int i = m_.backDepStart[ur]; i < m_.backDepStart[ur + 1]; ++i) {
        const int c = m_.backDeps[static_cast<std::size_t>(i)];
        --s.back[static_cast<std::size_t>(c)];
        if (m_.dual) touch(c);
    }
    if (m_.rightBlock[ur] >= 0) {
        s.left[static_cast<std::size_t>(m_.rightBlock[ur])] = 1;
        touch(m_.rightBlock[ur]);
    }
    if (m_.leftBlock[ur] >= 0) {
        s.right[static_cast<std::size_t>(m_.leftBlock[ur])] = 1;
        touch(m_.leftBlock[ur]);
    }
}

// Takes every free block outside the set, each last pair of a face once both are free,
// and what that frees, from the work list on.
void Search::relaxedClose(RelaxState& s) {
    while (!work_.empty()) {
        const int c = work_.back();
        work_.pop_back();
        const auto uc = static_cast<std::size_t>(c);
        if (s.gone[uc] || !relaxedFree(s, c)) continue;
        if (inSet_[uc] == kLastPair) {
            const int twin = twin_[uc];
            if (s.gone[static_cast<std::size_t>(twin)] || !relaxedFree(s, twin)) continue;
            relaxedRemove(s, c);
            relaxedRemove(s, twin);
        } else {
            relaxedRemove(s, c);
        }
    }
}

bool Search::relaxedWins(std::size_t depth, std::uint32_t mask) {
    RelaxState& s = relax_[depth];
    const std::size_t k = setBlocks_.size();
    // The same forced rule as in the real game: a face of the set whose remaining blocks are
    // all free goes at once.
    for (bool forced = true; forced;) {
        forced = false;
        for (std::size_t i = 0; i < k; ++i) {
            if ((mask >> i) & 1) continue;
            const int f = m_.face[static_cast<std::size_t>(setBlocks_[i])];
            std::uint32_t group = 0;
            bool allFree = true;
            for (std::size_t l = 0; l < k && allFree; ++l)
                if (!((mask >> l) & 1) && m_.face[static_cast<std::size_t>(setBlocks_[l])] == f) {
                    group |= 1u << l;
                    allFree = relaxedFree(s, setBlocks_[l]);
                }
            if (!allFree || (std::popcount(group) & 1) != 0) continue;
            work_.clear();
            for (std::size_t l = 0; l < k; ++l)
                if ((group >> l) & 1) relaxedRemove(s, setBlocks_[l]);
            relaxedClose(s);
            mask |= group;
            forced = true;
        }
    }
    const std::uint32_t full = (1u << k) - 1;
    if (mask == full) return s.remaining == 0;
    std::uint32_t& memo = memo_[mask];
    if ((memo >> 2) == generation_) return (memo & 3) == 1;
    ++nodes_;
    // Past its share of positions a test proves nothing (counted as won), so one test never
    // holds a slice for long.
    if (++relaxedStates_ > kRelaxedStates) return true;
    bool won = false;
    for (std::size_t i = 0; i < k && !won; ++i) {
        if ((mask >> i) & 1 || !relaxedFree(s, setBlocks_[i])) continue;
        for (std::size_t l = i + 1; l < k && !won; ++l) {
            if ((mask >> l) & 1 || !relaxedFree(s, setBlocks_[l])) continue;
            if (m_.face[static_cast<std::size_t>(setBlocks_[i])] != m_.face[static_cast<std::size_t>(setBlocks_[l])])
                continue;
            RelaxState& next = relax_[depth + 1];
            next = relax_[depth];
            work_.clear();
            relaxedRemove(next, setBlocks_[i]);
            relaxedRemove(next, setBlocks_[l]);
            relaxedClose(next);
            won = relaxedWins(depth + 1, mask | (1u << i) | (1u << l));
        }
    }
    memo_[mask] = generation_ << 2 | (won ? 1u : 2u);
    return won;
}

bool Search::relaxedLost(std::span<const int> faces) {
    setBlocks_.clear();
    for (int f : faces) {
        const std::uint64_t* bits = &faceBits_[static_cast<std::size_t>(f) * static_cast<std::size_t>(words_)];
        for (int w = 0; w < words_; ++w)
            for (std::uint64_t p = bits[w]; p != 0; p &= p - 1) setBlocks_.push_back(w * 64 + __builtin_ctzll(p));
    }
    if (setBlocks_.size() > kRelaxedBlocks) return false;
    if (inSet_.empty()) {
        inSet_.assign(static_cast<std::size_t>(m_.n), 0);
        twin_.assign(static_cast<std::size_t>(m_.n), -1);
    }
    for (int b : setBlocks_) inSet_[static_cast<std::size_t>(b)] = kInMask;
    // Every other face down to its last two blocks plays as in the real game too: its pair
    // goes once both are free, the one move it has (no choice, so no branching).
    lastPairs_.clear();
    for (int f = 1; f < m_.faceEnd; ++f) {
        if (remainingOfFace_[static_cast<std::size_t>(f)] != 2) continue;
        const std::uint64_t* bits = &faceBits_[static_cast<std::size_t>(f) * static_cast<std::size_t>(words_)];
        int pair[2] = {-1, -1};
        int found = 0;
        for (int w = 0; w < words_ && found < 2; ++w)
            for (std::uint64_t p = bits[w]; p != 0 && found < 2; p &= p - 1)
                pair[found++] = w * 64 + __builtin_ctzll(p);
        if (inSet_[static_cast<std::size_t>(pair[0])] == kInMask) continue;
        for (int i = 0; i < 2; ++i) {
            inSet_[static_cast<std::size_t>(pair[i])] = kLastPair;
            twin_[static_cast<std::size_t>(pair[i])] = pair[1 - i];
            lastPairs_.push_back(pair[i]);
        }
    }
    // One state per pair of the set, sized once: the search keeps references into it.
    if (relax_.empty()) relax_.resize(kRelaxedBlocks / 2 + 2);
    if (memo_.empty()) memo_.assign(std::size_t{1} << kRelaxedBlocks, 0);
    RelaxState& s = relax_[0];
    s.front = frontCount_;
    s.back = backCount_;
    s.left = leftOpen_;
    s.right = rightOpen_;
    s.gone = removed_;
    s.remaining = remaining_;
    work_.clear();
    for (int j = 0; j < m_.n; ++j)
        if (!removed_[static_cast<std::size_t>(j)] && inSet_[static_cast<std::size_t>(j)] != kInMask)
            work_.push_back(j);
    relaxedClose(s);
    if (++generation_ >= (1u << 30)) {
        generation_ = 1;
        std::fill(memo_.begin(), memo_.end(), 0);
    }
    relaxedStates_ = 0;
    const bool lost = !relaxedWins(0, 0);
    for (int b : setBlocks_) inSet_[static_cast<std::size_t>(b)] = 0;
    for (int b : lastPairs_) inSet_[static_cast<std::size_t>(b)] = 0;
    return lost;
}

// The relaxed test below the root: each single face that the last moves touched, and when
// the attempt asks for it each pair of such a face with a face linked to it (each pair test
// counted as a node: it costs about one). Any other set plays as it did in the parent
// position, where it was won.
bool Search::relaxedNodeLost() {
    // A face down to two blocks plays as a last pair in every test: the last pairs alone
    // once, when a face has just come down to two (a face gone leaves the test as it was).
    bool lastPairsTested = false;
    for (int f : changedFaces_) {
        const int left = remainingOfFace_[static_cast<std::size_t>(f)];
        if (left == 0 || (left == 2 && lastPairsTested)) continue;
        lastPairsTested = lastPairsTested || left == 2;
        const int set[1] = {f};
        if (relaxedLost(std::span(set, left == 2 ? 0 : 1))) return true;
    }
    if (!relaxPairs_) return false;
    if (faceLinks_.empty()) linkFaces();
    for (int f : changedFaces_) {
        if (remainingOfFace_[static_cast<std::size_t>(f)] == 0) continue;
        for (std::uint64_t links = faceLinks_[static_cast<std::size_t>(f)]; links != 0; links &= links - 1) {
            const int g = __builtin_ctzll(links);
            if (g == f || !searched(f) || !searched(g)) continue;
            const int set[2] = {f, g};
            ++nodes_;
            if (relaxedLost(set)) return true;
        }
    }
    return false;
}

// Faces linked by blocks near one another (see relaxedRootLost); made once, when the
// relaxed test first runs, so a deal decided at once never pays for it.
void Search::linkFaces() {
    const auto un = static_cast<std::size_t>(m_.n);
    // A block and what covers it on either face or stands beside it in its row, and their
    // neighbours in turn.
    faceLinks_.assign(static_cast<std::size_t>(m_.faceEnd), 0);
    if (m_.faceEnd <= 64) {
        std::vector<std::vector<int>> near(un);
        auto link = [&](int x, int y) {
            if (x < 0 || y < 0) return;
            near[static_cast<std::size_t>(x)].push_back(y);
            near[static_cast<std::size_t>(y)].push_back(x);
        };
        for (std::size_t r = 0; r < un; ++r) {
            for (int i = m_.frontDepStart[r]; i < m_.frontDepStart[r + 1]; ++i)
                link(static_cast<int>(r), m_.frontDeps[static_cast<std::size_t>(i)]);
            if (m_.dual)
                for (int i = m_.backDepStart[r]; i < m_.backDepStart[r + 1]; ++i)
                    link(static_cast<int>(r), m_.backDeps[static_cast<std::size_t>(i)]);
            link(static_cast<int>(r), m_.rightBlock[r]);
        }
        for (std::size_t a = 0; a < un; ++a) {
            std::uint64_t& mine = faceLinks_[static_cast<std::size_t>(m_.face[a])];
            for (int b : near[a]) {
                mine |= 1ull << m_.face[static_cast<std::size_t>(b)];
                for (int c : near[static_cast<std::size_t>(b)]) mine |= 1ull << m_.face[static_cast<std::size_t>(c)];
            }
        }
        for (std::size_t f = 0; f < faceLinks_.size(); ++f)
            for (std::uint64_t p = faceLinks_[f]; p != 0; p &= p - 1)
                faceLinks_[static_cast<std::size_t>(__builtin_ctzll(p))] |= 1ull << f;
    }
}

// The face sets of the root's relaxed test, the same in every attempt, so each is tested
// once: every single face and every pair of linked faces (blocks near one another), then,
// when asked, every triple of which two pairs are linked. Listed as they are needed.
void Search::listRootSets(bool triples) {
    // A face of two blocks is a last pair in every test: one test of the last pairs alone
    // stands for every set of such faces.
    auto onBoard = [&](int f) { return searched(f); };
    auto linked = [&](int f, int g) { return (faceLinks_[static_cast<std::size_t>(f)] >> g) & 1; };
    if (!rootPairsListed_) {
        rootPairsListed_ = true;
        if (faceLinks_.empty()) linkFaces();
        rootSets_.push_back({0, 0, 0});
        for (int f = 1; f < m_.faceEnd; ++f)
            if (onBoard(f)) rootSets_.push_back({f, 0, 0});
        for (int f = 1; f < m_.faceEnd; ++f)
            for (int g = f + 1; g < m_.faceEnd; ++g)
                if (onBoard(f) && onBoard(g) && linked(f, g)) rootSets_.push_back({f, g, 0});
    }
    if (triples && !rootTriplesListed_) {
        rootTriplesListed_ = true;
        for (int f = 1; f < m_.faceEnd; ++f)
            for (int g = f + 1; g < m_.faceEnd; ++g)
                for (int h = g + 1; h < m_.faceEnd; ++h) {
                    if (!onBoard(f) || !onBoard(g) || !onBoard(h)) continue;
                    const int links = static_cast<int>(linked(f, g)) + static_cast<int>(linked(f, h)) +
                                      static_cast<int>(linked(g, h));
                    if (links >= 2) rootSets_.push_back({f, g, h});
                }
    }
}

// Tests the root's sets one a node until all are done (true), the root is found lost, or
// the slice ends (false: call again).
bool Search::testRootSets(std::uint64_t stop) {
    listRootSets(relaxTriples_);
    while (!rootLost_ && rootTested_ < rootSets_.size()) {
        if (nodes_ >= stop || nodes_ >= limit_) return false;
        ++nodes_;
        const std::array<int, 3>& set = rootSets_[rootTested_++];
        const std::size_t size = set[0] == 0 ? 0 : (set[1] == 0 ? 1 : (set[2] == 0 ? 2 : 3));
        rootLost_ = relaxedLost(std::span(set.data(), size));
    }
    return true;
}

void Search::remove(int r) {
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
    updateAround(r);
}

void Search::restore(int r) {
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
    updateAround(r);
}

void Search::play(int a, int b) {
    remove(a);
    remove(b);
    moves_.push_back({a, b});
}

void Search::playMoves(std::span<const PairMove> moves) {
    for (const PairMove& move : moves) play(move.first, move.second);
}

// `mark` is a length of moves_, taken before the moves to undo. The newest go back first, and
// within a pair the second block before the first.
void Search::undoTo(std::size_t mark) {
    while (moves_.size() > mark) {
        restore(moves_.back().second);
        restore(moves_.back().first);
        moves_.pop_back();
    }
}

// Keeps block b's place in its face's free list in step with the board.
void Search::updateFree(int b) {
    const auto ub = static_cast<std::size_t>(b);
    const bool free = !removed_[ub] && isFree(b);
    if (free == static_cast<bool>(freeNow_[ub])) return;
    freeNow_[ub] = free;
    std::vector<int>& list = faceFree_[static_cast<std::size_t>(m_.face[ub])];
    if (free) {
        freeSlot_[ub] = static_cast<int>(list.size());
        list.push_back(b);
    } else {
        const auto slot = static_cast<std::size_t>(freeSlot_[ub]);
        list[slot] = list.back();
        freeSlot_[static_cast<std::size_t>(list[slot])] = static_cast<int>(slot);
        list.pop_back();
        freeSlot_[ub] = -1;
    }
}

// A removal or a return changes the freedom of the block itself and of the blocks it
// covers (either face) and stands beside, no other.
void Search::updateAround(int r) {
    const auto ur = static_cast<std::size_t>(r);
    updateFree(r);
    for (int i = m_.frontDepStart[ur]; i < m_.frontDepStart[ur + 1]; ++i)
        updateFree(m_.frontDeps[static_cast<std::size_t>(i)]);
    if (m_.dual)
        for (int i = m_.backDepStart[ur]; i < m_.backDepStart[ur + 1]; ++i)
            updateFree(m_.backDeps[static_cast<std::size_t>(i)]);
    if (m_.leftBlock[ur] >= 0) updateFree(m_.leftBlock[ur]);
    if (m_.rightBlock[ur] >= 0) updateFree(m_.rightBlock[ur]);
}

// The free blocks of a face in block order, so the move order does not depend on the
// order the lists were built in.
const std::vector<int>& Search::sortedFree(int face) {
    scratch_ = faceFree_[static_cast<std::size_t>(face)];
    std::sort(scratch_.begin(), scratch_.end());
    return scratch_;
}

// A block that holds nothing back: nothing it covers (on a face that counts) and nothing
// beside it is still on the board. Its presence never keeps another block from being free.
bool Search::inert(int b) const {
    const auto ub = static_cast<std::size_t>(b);
    auto gone = [&](int c) { return c < 0 || removed_[static_cast<std::size_t>(c)]; };
    for (int i = m_.frontDepStart[ub]; i < m_.frontDepStart[ub + 1]; ++i)
        if (!gone(m_.frontDeps[static_cast<std::size_t>(i)])) return false;
    if (m_.dual)
        for (int i = m_.backDepStart[ub]; i < m_.backDepStart[ub + 1]; ++i)
            if (!gone(m_.backDeps[static_cast<std::size_t>(i)])) return false;
    return gone(m_.leftBlock[ub]) && gone(m_.rightBlock[ub]);
}

// The free blocks of a face worth pairing now. A pair holding an inert block a is never
// better than a pair (x, y) of two other free blocks of the face: a, free and holding
// nothing back, can take y's place in y's later move. So with two or more blocks that
// hold something back, only they pair; with one, it pairs with one inert block; with none,
// any one pair of inert blocks stands for all (they are interchangeable).
const std::vector<int>& Search::pairableFree(int face) {
    sortedFree(face);
    std::size_t active = 0;
    int firstInert = -1;
    int secondInert = -1;
    for (int b : scratch_) {
        if (!inert(b)) {
            scratch_[active++] = b;
        } else if (firstInert < 0) {
            firstInert = b;
        } else if (secondInert < 0) {
            secondInert = b;
        }
    }
    if (active == 1 && firstInert >= 0) scratch_[active++] = firstInert;
    if (active == 0) {
        scratch_[active++] = firstInert;
        scratch_[active++] = secondInert;
    }
    scratch_.resize(active);
    std::sort(scratch_.begin(), scratch_.end());
    return scratch_;
}

// Blocks that were not free before and are free once a and b are gone; a freed block
// whose face has another free block makes a pair at once and counts twice.
int Search::freedBy(int a, int b) {
    struct Seen {
        int block;
        int partners;
    };
    Seen seen[64];
    int count = 0;
    auto note = [&](int c) {
        if (c < 0 || c == a || c == b || count == 64) return;
        const auto uc = static_cast<std::size_t>(c);
        if (removed_[uc] || freeNow_[uc]) return;
        for (int i = 0; i < count; ++i)
            if (seen[i].block == c) return;
        int partners = static_cast<int>(faceFree_[static_cast<std::size_t>(m_.face[uc])].size());
        if (m_.face[uc] == m_.face[static_cast<std::size_t>(a)]) partners -= 2;
        seen[count++] = {c, partners};
    };
    for (int r : {a, b}) {
        const auto ur = static_cast<std::size_t>(r);
        for (int i = m_.frontDepStart[ur]; i < m_.frontDepStart[ur + 1]; ++i)
            note(m_.frontDeps[static_cast<std::size_t>(i)]);
        if (m_.dual)
            for (int i = m_.backDepStart[ur]; i < m_.backDepStart[ur + 1]; ++i)
                note(m_.backDeps[static_cast<std::size_t>(i)]);
        note(m_.leftBlock[ur]);
        note(m_.rightBlock[ur]);
    }
    remove(a);
    remove(b);
    int freed = 0;
    for (int i = 0; i < count; ++i)
        if (freeNow_[static_cast<std::size_t>(seen[i].block)]) freed += seen[i].partners > 0 ? 2 : 1;
    restore(b);
    restore(a);
    return freed;
}

// Drops the attempt under way: every move back, the path empty.
void Search::abandon() {
    undoTo(0);
    frames_.clear();
    candidates_.clear();
    opening_ = false;
}

bool Search::open() {
    const std::size_t mark = moves_.size();
    // Forced moves: when every remaining block of a face is free, taking them all now
    // is never worse (removals only ever free blocks, and no other face needs them).
    for (bool forced = true; forced;) {
        forced = false;
        for (int f = 1; f < m_.faceEnd; ++f) {
            const auto count = faceFree_[static_cast<std::size_t>(f)].size();
            // A lone block of its face (a deal with an odd count) is never taken: nothing to force.
            if (count < 2 || static_cast<int>(count) != remainingOfFace_[static_cast<std::size_t>(f)]) continue;
            const std::vector<int> group = sortedFree(f);
            for (std::size_t i = 0; i + 1 < group.size(); i += 2) play(group[i], group[i + 1]);
            forced = true;
        }
    }
    if (remaining_ == 0) {
        status_ = SearchStatus::Won;
        return true;
    }
    const bool root = frames_.empty();
    changedFaces_.clear();
    for (std::size_t i = mark == 0 ? 0 : mark - 1; i < moves_.size(); ++i)
        changedFaces_.push_back(m_.face[static_cast<std::size_t>(moves_[i].first)]);
    if (lost_.contains(hash_, bits_.data())) {
        undoTo(mark);
        return false;
    }
    if (deadlocked(root) || (deep_ && deepDeadlocked()) || (relaxOn_ && (root ? rootLost_ : relaxedNodeLost()))) {
        lost_.insert(hash_, bits_.data());
        undoTo(mark);
        return false;
    }
    const std::size_t first = candidates_.size();
    const bool more = makeBatch(nullptr);
    frames_.push_back({mark, first, candidates_.size(), first, moves_.size(), more});
    return true;
}

namespace {

// The move order: higher score first, then by block index.
bool goesBefore(int scoreX, int ax, int bx, int scoreY, int ay, int by) {
    if (scoreX != scoreY) return scoreX > scoreY;
    return ax != ay ? ax < ay : bx < by;
}

} // namespace

// A face with at least two more free blocks than blocks still held: every winning line
// pairs two of its free blocks with each other (each held block takes one free partner at
// most), and that pair can go first (both are free now, and removals only free blocks).
// So the position's moves narrow to that face's pairs; of such faces the one with the
// fewest free blocks branches least. 0: no face narrows.
int Search::narrowFace() const {
    int best = 0;
    std::size_t bestFree = 0;
    for (int f = 1; f < m_.faceEnd; ++f) {
        const std::size_t free = faceFree_[static_cast<std::size_t>(f)].size();
        const auto held = static_cast<std::size_t>(remainingOfFace_[static_cast<std::size_t>(f)]) - free;
        if (free >= held + 2 && (best == 0 || free < bestFree)) {
            best = f;
            bestFree = free;
        }
    }
    return best;
}

bool Search::makeBatch(const Candidate* after) {
    const std::size_t first = candidates_.size();
    const bool bounded = after != nullptr;
    const Candidate boundary = bounded ? *after : Candidate{0, 0, 0};
    bool more = false;
    const int only = narrow_ ? narrowFace() : 0;
    for (int f = 1; f < m_.faceEnd; ++f) {
        if (faceFree_[static_cast<std::size_t>(f)].size() < 2 || (only != 0 && f != only)) continue;
        const std::vector<int> group = pairableFree(f);
        for (std::size_t i = 0; i < group.size(); ++i)
            for (std::size_t k = i + 1; k < group.size(); ++k) {
                const int a = group[i];
                const int b = group[k];
                const auto ua = static_cast<std::size_t>(a);
                const auto ub = static_cast<std::size_t>(b);
                int score = ordering_.held * (m_.heldBack[ua] + m_.heldBack[ub]) +
                            ordering_.weight * (m_.weight[ua] + m_.weight[ub]);
                if (ordering_.jitter != 0) {
                    // Of the pair alone, so a batch made again scores it the same.
                    const std::uint64_t draw = mix(jitter_ ^ (ua * 0x9E3779B97F4A7C15ull) ^ (ub << 32));
                    score += static_cast<int>(draw % static_cast<std::uint64_t>(ordering_.jitter + 1));
                }
                if (ordering_.freed != 0) score += ordering_.freed * freedBy(a, b);
                if (bounded && !goesBefore(boundary.score, boundary.a, boundary.b, score, a, b)) continue;
                // Kept sorted; past the batch the last one drops out.
                const std::size_t held = candidates_.size() - first;
                if (held == batch_) {
                    const Candidate& last = candidates_.back();
                    more = true;
                    if (!goesBefore(score, a, b, last.score, last.a, last.b)) continue;
                    candidates_.pop_back();
                }
                std::size_t at = candidates_.size();
                candidates_.push_back({a, b, score});
                while (at > first && goesBefore(score, a, b, candidates_[at - 1].score, candidates_[at - 1].a,
                                                candidates_[at - 1].b)) {
                    candidates_[at] = candidates_[at - 1];
                    --at;
                }
                candidates_[at] = {a, b, score};
            }
    }
    return more;
}

SearchStatus Search::resume(std::uint64_t quota) {
    if (status_ != SearchStatus::Running) return status_;
    const std::uint64_t stop = quota > ~nodes_ ? ~std::uint64_t{0} : nodes_ + quota;
    while (true) {
        if (opening_) {
            if (nodes_ >= limit_ || (cancel_ && cancel_->load(std::memory_order_relaxed)) ||
                candidates_.size() > kMaxCandidates) {
                abandon();
                aborted_ = true;
                return status_ = SearchStatus::OutOfNodes;
            }
            if (nodes_ >= stop) return SearchStatus::Running;
            // The root's relaxed test runs a set a node, so a slice ends in time.
            if (relaxOn_ && frames_.empty() && !testRootSets(stop)) {
                if (nodes_ >= limit_) continue;
                return SearchStatus::Running;
            }
            ++nodes_;
            opening_ = false;
            if (open() && status_ == SearchStatus::Won) return status_;
        }
        if (frames_.empty()) return status_ = SearchStatus::Lost;
        Frame& top = frames_.back();
        undoTo(top.before); // the move tried last led to a lost position
        if (top.next == top.end && top.more) {
            // The batch is spent: the next one, made at the same position, follows its last.
            const Candidate last = candidates_[top.end - 1];
            candidates_.resize(top.first);
            top.more = makeBatch(&last);
            top.end = candidates_.size();
            top.next = top.first;
        }
        if (top.next < top.end) {
            const Candidate move = candidates_[top.next++];
            top.before = moves_.size();
            play(move.a, move.b);
            opening_ = true;
            continue;
        }
        // Every move lost: so is this position.
        lost_.insert(hash_, bits_.data());
        candidates_.resize(top.first);
        undoTo(top.mark);
        frames_.pop_back();
    }
}
} // namespace levels::solver
