#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "board/solver/LostTable.h"
#include "board/solver/PairMove.h"
#include "board/solver/SolverModel.h"

namespace levels::solver {

// Weights of a move order: of the blocks a pair sets free, of the blocks that wait for the
// pair, of the blocks it holds back directly, and of a random jitter.
struct Ordering {
    int freed = 0;
    int held = 0;
    int weight = 0;
    int jitter = 0;
};

// One depth-first attempt: its move order, the seed of its jitter, the node count at which
// it stops, and whether every position also gets the deeper lost-position test.
struct Attempt {
    Ordering ordering;
    std::uint64_t jitterSeed = 0;
    std::uint64_t nodeLimit = 0;
    bool deepTest = false;
    // Looked at every thousand nodes or so: once raised, the attempt stops as if out of nodes.
    const std::atomic<bool>* cancel = nullptr;
};

// The exact search over one deal: depth-first from the untouched board, with a safe
// forced-move rule (when every remaining block of a face is free, all of them go at once),
// moves ordered by the attempt's weights, dead-end tests, and a table of lost positions
// that every attempt shares (a lost position stays lost).
class Search {
public:
    explicit Search(const SolverModel& model);

    // Runs one attempt from the untouched board. True: won, and moves() holds the order.
    // False: lost, or out of nodes when outOfNodes() says so.
    bool run(const Attempt& attempt);

    bool outOfNodes() const { return aborted_; }
    std::uint64_t nodes() const { return nodes_; } // over every attempt so far
    const std::vector<PairMove>& moves() const { return moves_; }

private:
    struct Candidate {
        int a;
        int b;
        int score;
    };

    const SolverModel& m_;
    Ordering ordering_;
    std::uint64_t jitter_ = 0;
    std::uint64_t limit_ = 0; // node count at which the current attempt stops
    const std::atomic<bool>* cancel_ = nullptr;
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

    bool isFree(int b) const;
    void toggleFaceBit(int r);
    bool deadlocked() const;
    bool deepDeadlocked();
    void remove(int r);
    void restore(int r);
    void play(int a, int b);
    void undoTo(std::size_t mark);
    void collectFree(std::size_t from, std::vector<int>& groupStart);
    int freedBy(int a, int b);
    bool dfs();
};

} // namespace levels::solver
