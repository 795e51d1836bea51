/*
 * Searches depth first for an order of pair removals that clears the board. remove() and restore()
 * keep the counts, open sides, bit sets and hash in step with the blocks still standing, and
 * isFree() and the lost tests read from these. dfs() plays forced pairs, drops positions known or
 * shown to be lost, and tries the remaining pairs by score, undoing each that fails. Lost
 * positions stay in the table between calls of run(). After a win moves_ holds the solution.
 */
#include "board/solver/Search.h"

#include <algorithm>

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
    // Each block gets a key from its index. The hash of a position is the XOR of the keys of its
    // removed blocks, so the order of removal does not matter.
    for (std::size_t j = 0; j < un; ++j) zobrist_[j] = mix(j * 0x2545F4914F6CDD1Dull + 17);
    remainingOfFace_.assign(static_cast<std::size_t>(m_.faceEnd), 0);
    for (int f : m_.face) ++remainingOfFace_[static_cast<std::size_t>(f)];
    remaining_ = m_.n;
    wasFree_.assign(un, 0);
    faceBits_.assign(static_cast<std::size_t>(m_.faceEnd) * static_cast<std::size_t>(m_.words), 0);
    // The bits start at 0, so one toggle for each block marks them all as standing.
    for (std::size_t j = 0; j < un; ++j) toggleFaceBit(static_cast<int>(j));
}

// Expects the starting position, which a failed attempt restores before it returns. False means
// either lost or aborted, and aborted_ tells which. The node count runs on from earlier attempts,
// so nodeLimit is compared with the running total.
bool Search::run(const Attempt& attempt) {
    ordering_ = attempt.ordering;
    jitter_ = mix(attempt.jitterSeed);
    limit_ = attempt.nodeLimit;
    cancel_ = attempt.cancel;
    deep_ = attempt.deepTest;
    aborted_ = false;
    return dfs();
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
bool Search::deadlocked() const {
    const auto W = static_cast<std::size_t>(m_.words);
    for (std::size_t a = 0; a < static_cast<std::size_t>(m_.n); ++a) {
        if (removed_[a]) continue;
        if (m_.neverFree[a]) return true;
        const std::uint64_t* partners = &faceBits_[static_cast<std::size_t>(m_.face[a]) * W];
        const std::uint64_t* waits = &m_.mustBefore[a * W];
        bool partnerLeft = false;
        for (std::size_t w = 0; w < W && !partnerLeft; ++w) {
            // What is left are standing blocks of the same face that need not go before a. If a
            // waits for 5 and its face also has 5 and 9, then 9 remains and a is not yet lost.
            std::uint64_t p = partners[w] & ~waits[w];
            // A block cannot be its own partner.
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

// Must stay the exact mirror of restore(): a field changed in one and not in the other would drift
// with each undone move.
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
    // The left side of the right neighbour opens, and the right side of the left neighbour.
    if (m_.rightBlock[ur] >= 0) leftOpen_[static_cast<std::size_t>(m_.rightBlock[ur])] = 1;
    if (m_.leftBlock[ur] >= 0) rightOpen_[static_cast<std::size_t>(m_.leftBlock[ur])] = 1;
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
    // The neighbour's side was closed while this block stood, so 0 puts back the earlier value.
    if (m_.rightBlock[ur] >= 0) leftOpen_[static_cast<std::size_t>(m_.rightBlock[ur])] = 0;
    if (m_.leftBlock[ur] >= 0) rightOpen_[static_cast<std::size_t>(m_.leftBlock[ur])] = 0;
}

void Search::play(int a, int b) {
    remove(a);
    remove(b);
    moves_.push_back({a, b});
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

// Collects the free blocks into freeArena_[from ...] grouped by face; fills
// groupStart (faceEnd + 1 offsets relative to `from`) and marks wasFree_.
void Search::collectFree(std::size_t from, std::vector<int>& groupStart) {
    const auto faces = static_cast<std::size_t>(m_.faceEnd);
    // Counts go one place up, so that the running sum turns them into starts. With 2, 0 and 3 free
    // blocks of faces 1 to 3 the result is 0, 0, 2, 2, 5: face 1 has places 0 and 1, face 3 has 2
    // to 4.
    groupStart.assign(faces + 1, 0);
    // Cutting back to `from` drops an earlier collection of this level and keeps the lists of the
    // levels above.
    freeArena_.resize(from);
    for (int j = 0; j < m_.n; ++j) {
        const auto uj = static_cast<std::size_t>(j);
        const bool free = !removed_[uj] && isFree(j);
        wasFree_[uj] = free;
        if (free) ++groupStart[static_cast<std::size_t>(m_.face[uj]) + 1];
    }
    for (std::size_t f = 0; f < faces; ++f) groupStart[f + 1] += groupStart[f];
    freeArena_.resize(from + static_cast<std::size_t>(groupStart[faces]));
    // A second copy of the starts moves forward as blocks are placed, which leaves groupStart
    // intact. Within a face the blocks stay in index order.
    std::vector<int> fill(groupStart.begin(), groupStart.end() - 1);
    for (int j = 0; j < m_.n; ++j)
        if (wasFree_[static_cast<std::size_t>(j)])
            freeArena_[from + static_cast<std::size_t>(
                                  fill[static_cast<std::size_t>(m_.face[static_cast<std::size_t>(j)])]++)] = j;
}

// Blocks that were not free before and are free once a and b are gone.
int Search::freedBy(int a, int b) {
    // The pair is removed on trial and put back at the end, without an entry in moves_. wasFree_
    // and groupStart_ must describe the position before it.
    remove(a);
    remove(b);
    int freed = 0;
    // Removing a block can free only those it covered and its two side neighbours, so looking at
    // these is enough.
    auto look = [&](int c) {
        if (c < 0) return;
        const auto uc = static_cast<std::size_t>(c);
        if (removed_[uc] || wasFree_[uc] || !isFree(c)) return;
        wasFree_[uc] = 2; // count once
        ++freed;
        // A freed block whose face has another free block makes a pair at once.
        const int f = m_.face[uc];
        int partners = (*groupStart_)[static_cast<std::size_t>(f) + 1] - (*groupStart_)[static_cast<std::size_t>(f)];
        // The pair itself is in the free count of its face and is leaving. Of three free blocks
        // one remains as a partner, so a freed block of that face adds 2 to the result.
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
    // The marks of 2 go back to 0, or the next pair tried would take these blocks for free ones.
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

// True leaves the board cleared and the winning moves in moves_. False leaves the position as it
// was on entry. Either way freeArena_ and candidates_ are back at their former length, so the
// levels above can go on using their parts.
bool Search::dfs() {
    // The cancel flag is read once in 1024 nodes, while the limit is tested at every node.
    if (++nodes_ > limit_ || ((nodes_ & 1023) == 0 && cancel_ && cancel_->load(std::memory_order_relaxed))) {
        aborted_ = true;
        return false;
    }
    const std::size_t mark = moves_.size();
    // All levels share one vector, and deeper ones may make it reallocate, so a level keeps an
    // offset and not a pointer.
    const std::size_t from = freeArena_.size();
    std::vector<int> groupStart;

    // Forced moves: when every remaining block of a face is free, taking them all now
    // is never worse (removals only ever free blocks, and no other face needs them).
    while (true) {
        // Collected anew after each round, because the pairs just played may have freed the rest
        // of another face.
        collectFree(from, groupStart);
        bool forced = false;
        for (int f = 1; f < m_.faceEnd; ++f) {
            const int begin = groupStart[static_cast<std::size_t>(f)];
            const int count = groupStart[static_cast<std::size_t>(f) + 1] - begin;
            // A lone block of its face (a deal with an odd count) is never taken: nothing to force.
            if (count < 2 || count != remainingOfFace_[static_cast<std::size_t>(f)]) continue;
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
    // Looked up after the forced moves, so positions that lead to the same board through them
    // share one entry.
    if (lost_.contains(hash_, bits_.data())) {
        freeArena_.resize(from);
        undoTo(mark);
        return false;
    }
    if (deadlocked() || (deep_ && deepDeadlocked())) {
        freeArena_.resize(from);
        // The insert has to come before undoTo(), which changes the hash and the bits that form
        // the key.
        lost_.insert(hash_, bits_.data());
        undoTo(mark);
        return false;
    }

    const std::size_t candidateFrom = candidates_.size();
    // freedBy() reads this pointer. Deeper levels point it at their own list, so it holds for the
    // scoring below and not after the first recursive call.
    groupStart_ = &groupStart;
    for (int f = 1; f < m_.faceEnd; ++f) {
        const int begin = groupStart[static_cast<std::size_t>(f)];
        const int end = groupStart[static_cast<std::size_t>(f) + 1];
        // Each pair is taken once, the lower place first: four free blocks of a face give six
        // pairs.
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
                    // A jitter of 3 adds 0 to 3, enough to reorder pairs whose scores are close.
                    score += static_cast<int>(jitter_ % static_cast<std::uint64_t>(ordering_.jitter + 1));
                }
                candidates_.push_back({a, b, score});
            }
    }
    // Only this level's part is sorted. Pairs of equal score keep their order by face and block,
    // so a search with the same settings repeats.
    std::stable_sort(candidates_.begin() + static_cast<std::ptrdiff_t>(candidateFrom), candidates_.end(),
                     [](const Candidate& x, const Candidate& y) { return x.score > y.score; });
    const std::size_t candidateEnd = candidates_.size();

    bool won = false;
    for (std::size_t c = candidateFrom; c < candidateEnd && !won && !aborted_; ++c) {
        // A copy, because the recursive call appends to candidates_ and may move its storage.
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
    // An aborted search has not tried everything and proves nothing, so only a finished one is
    // recorded. The failed pairs are undone by now, so the key is again the one looked up above.
    if (!aborted_) lost_.insert(hash_, bits_.data());
    undoTo(mark);
    return false;
}
} // namespace levels::solver
