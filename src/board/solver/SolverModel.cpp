#include "board/solver/SolverModel.h"

#include <algorithm>

#include "board/model/CoveringTable.h"

namespace levels::solver {

namespace {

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
void computeMustBefore(SolverModel& m, const std::vector<Waits>& waits) {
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

} // namespace

SolverModel buildModel(const BoardMatrix& board, std::span<const int> deal, PlayMode mode) {
    SolverModel m;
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
        // Plain copies: the lambdas below capture them, and not every compiler lets a
        // lambda capture a structured binding.
        const int x = cells[uj].x;
        const int y = cells[uj].y;
        const int z = cells[uj].z;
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
    const auto W = static_cast<std::size_t>(m.words);
    for (std::size_t x = 0; x < un; ++x)
        for (std::size_t w = 0; w < W; ++w)
            for (std::uint64_t p = m.mustBefore[x * W + w]; p != 0; p &= p - 1)
                ++m.heldBack[w * 64 + static_cast<std::size_t>(__builtin_ctzll(p))];
    return m;
}

} // namespace levels::solver
