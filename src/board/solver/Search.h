#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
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
    // Whether the positions also get the relaxed-game test of small face sets (see relaxedLost).
    bool relaxedTest = false;
    bool relaxedTriples = false;    // and at the root, triples of faces too
    bool relaxedPairs = false;      // and below the root, pairs of linked faces too
    std::size_t candidateBatch = 8; // candidates a node holds at a time (at least 1)
    bool narrow = true;             // try only the pairs of a face that narrows (see narrowFace)
    // Looked at on every node: once raised, the attempt stops as if out of nodes.
    const std::atomic<bool>* cancel = nullptr;
};

// Where an attempt stands after a slice of it.
enum class SearchStatus { Running, Won, Lost, OutOfNodes };

// The exact search over one deal: depth-first from the untouched board, with a safe
// forced-move rule (when every remaining block of a face is free, all of them go at once),
// moves ordered by the attempt's weights and narrowed to one face's pairs where that face
// is sure to pair two of its free blocks, dead-end tests, and a table of lost positions
// that every attempt shares (a lost position stays lost). The depth-first walk keeps its
// own stack, so an attempt runs in slices of a few nodes and picks up where it stopped;
// the free blocks of each face are kept up to date at every removal, so a node costs what
// its free blocks cost, not what the board holds.
class Search {
public:
    // Face sets of the relaxed-game test hold at most this many blocks.
    static constexpr std::size_t kRelaxedBlocks = 14;
    // Positions one relaxed-game test searches at most.
    static constexpr int kRelaxedStates = 64;
    // Candidates held on the path at most (a memory bound): past it the attempt stops as if
    // out of nodes.
    static constexpr std::size_t kMaxCandidates = std::size_t{1} << 20;
    // Candidates a node holds at a time by default: the next batch, in move order, is made
    // when the last is spent, so the path holds a few per level, however many pairs are free.
    static constexpr std::size_t kBatch = 8;

    explicit Search(const SolverModel& model);

    // Runs one attempt from the untouched board. True: won, and moves() holds the order.
    // False: lost, or out of nodes when outOfNodes() says so.
    bool run(const Attempt& attempt);

    // The same in slices: begin() sets the attempt up, each resume() runs at most `quota`
    // more nodes and says where the attempt stands (Running: call again).
    void begin(const Attempt& attempt);
    SearchStatus resume(std::uint64_t quota);

    // Plays pairs from the current position without a search (each must be free), and takes
    // every move back: what tests use to reach a position by different orders.
    void playMoves(std::span<const PairMove> moves);
    void takeBackAll() { undoTo(0); }
    // The position's key: the Zobrist hash of the removed blocks, and the removed blocks as
    // bits (what the lost table compares).
    std::uint64_t positionHash() const { return hash_; }
    std::span<const std::uint64_t> removedBits() const { return bits_; }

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
    // A node of the depth-first walk: the moves before it (and its forced moves after), the
    // batch of its candidates in candidates_[first, end), the next one to try, the moves
    // before the one under way, and whether candidates past the batch are left.
    struct Frame {
        std::size_t mark;
        std::size_t first;
        std::size_t end;
        std::size_t next;
        std::size_t before;
        bool more;
    };

    std::vector<std::uint8_t> removed_, leftOpen_, rightOpen_, freeNow_;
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
    std::vector<std::vector<int>> faceFree_; // the free blocks of each face, kept at every removal
    std::vector<int> freeSlot_;              // where a free block sits in its face's list, or -1
    std::vector<int> scratch_;               // one face's free blocks, sorted
    std::vector<Candidate> candidates_;      // candidate pairs of the nodes on the path
    std::vector<Frame> frames_;
    bool opening_ = false; // the position reached is a node still to open
    SearchStatus status_ = SearchStatus::Lost;

    // A copy of the board's free-block counters for the relaxed game.
    struct RelaxState {
        std::vector<int> front, back;
        std::vector<std::uint8_t> left, right, gone;
        int remaining = 0;
    };
    // What a block is in the relaxed game under test: free to go alone, one of the set's
    // blocks (searched), or one of a face's last two (they go together once both are free).
    static constexpr std::uint8_t kInMask = 1;
    static constexpr std::uint8_t kLastPair = 2;
    std::vector<std::uint8_t> inSet_;
    std::vector<int> twin_;           // the other block of a last pair
    std::vector<int> lastPairs_;      // the blocks of last pairs in the test under way
    std::vector<int> setBlocks_;      // the set's blocks still on the board
    std::vector<RelaxState> relax_;   // one per depth of the relaxed search
    std::vector<std::uint32_t> memo_; // per set mask: generation << 2 | answer
    std::uint32_t generation_ = 0;
    int relaxedStates_ = 0;                // positions the relaxed test under way has searched
    std::vector<int> work_;                // closure work list
    std::vector<std::uint64_t> faceLinks_; // per face: the faces it is linked to (bit per face)
    std::vector<int> changedFaces_;        // faces whose blocks went since the parent position
    bool relaxOn_ = false;
    bool relaxTriples_ = false;
    bool relaxPairs_ = false;
    std::size_t batch_ = kBatch;
    bool narrow_ = true;
    bool rootPairsListed_ = false;
    bool rootTriplesListed_ = false;
    std::vector<std::array<int, 3>> rootSets_; // face sets of the root's test (0: no face)
    std::size_t rootTested_ = 0;
    bool rootLost_ = false;

    bool isFree(int b) const;
    // Whether a face's pairing is searched in a relaxed test: more than its last two blocks.
    bool searched(int f) const { return remainingOfFace_[static_cast<std::size_t>(f)] > 2; }
    bool relaxedLost(std::span<const int> faces);
    bool relaxedWins(std::size_t depth, std::uint32_t mask);
    void relaxedRemove(RelaxState& s, int r);
    void relaxedClose(RelaxState& s);
    bool relaxedFree(const RelaxState& s, int b) const;
    bool relaxedNodeLost();
    void listRootSets(bool triples);
    bool testRootSets(std::uint64_t stop);
    void linkFaces();
    void toggleFaceBit(int r);
    void updateFree(int b);
    void updateAround(int r);
    bool deadlocked(bool everyBlock) const;
    bool deepDeadlocked();
    void remove(int r);
    void restore(int r);
    void play(int a, int b);
    void undoTo(std::size_t mark);
    const std::vector<int>& sortedFree(int face);
    bool inert(int b) const;
    const std::vector<int>& pairableFree(int face);
    int freedBy(int a, int b);
    int narrowFace() const;
    // The next batch of the position's candidates in move order, after `after` if given;
    // true when more are left past it.
    bool makeBatch(const Candidate* after);
    // Opens the position reached: forced moves, then won, lost (false) or its candidates.
    bool open();
    void abandon();
};

} // namespace levels::solver
