#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "board/CompFreePair.h"
#include "board/FreePair.h"
#include "board/LevelBoard.h"
#include "board/LevelChoice.h"
#include "board/model/BoardBlock.h"
#include "board/model/PlaySession.h"
#include "engine/Math.h"

namespace engine {
class Scene;
class Transform;
} // namespace engine

namespace levels {

// The board of the level being played as the scene shows it: a view of the play session's
// board matrix (the selected layout, board()), its block objects under the scene's
// "pyramid", the free-block rules and the free-pair count with its markers. What each block
// shows and the side turned up are the session's; this view keeps the objects in step. A plain object owned by the
// play-scene controller for the life of its scene, which hands it the level to read, the mode it is played in and the
// session (a view made without one keeps its own).
class currentLevel : public LevelBoard {
    std::unique_ptr<PlaySession> ownSession_;
    PlaySession* session_;

public:
    currentLevel(engine::Scene& scene, LevelChoice choice, PlaySession* session = nullptr);

    const LevelChoice& choice() const { return choice_; }
    PlaySession& session() { return *session_; }
    const PlaySession& session() const { return *session_; }

    // The side facing the player and the blocks left on the board: the session's.
    Side& currentSide;
    int& blocksCount;

    // The free-block rules of the board shown (BoardMatrix's).
    bool checkRemoveFromFront(int x, int y, int z) const { return board().checkRemoveFromFront(x, y, z); }
    bool checkRemoveFromBack(int x, int y, int z) const { return board().checkRemoveFromBack(x, y, z); }
    // Sets the cell to 0 and lowers blocksCount by one.
    void removeBlock(int x, int y, int z) { board().removeBlock(x, y, z); }

    int availableBlocksCount = 0;     // free blocks found by the last countFreePair
    float localSize = 1.0f;           // uniform scale of the board container
    std::vector<FreePair> FreeBlocks; // free blocks of the last countFreePair, highest face first

    // Reads the chosen layout "Levels/" + choice().fileName. A missing or malformed file,
    // or a file name that is not a plain name, is logged once and leaves the board empty
    // (loaded() false).
    void readLevelFromAssets();

    // Deals faces in pairs (the faces of the chosen mode) and places every block under
    // "pyramid", then scales the container by localSize and, on the back side, turns it to
    // (0, 0, 180).
    void buildLevel();
    // Places the blocks of a game kept from an earlier run instead of a deal: each with its
    // own face and block index, in a block list of `slots` places, on the side `currentSide`
    // names; the board matrix keeps only their cells. False, with the reason logged, when
    // they do not fit the layout read (it changed since); the board then stays untouched.
    bool restoreBlocks(std::span<const BoardBlock> blocks, int slots);
    // Destroys every object tagged "block"; they leave the scene at the end of the frame.
    void clearBlocksOnScene();

    // The front rule while the front faces the player, else the back rule.
    bool checkRemovePossibility(int x, int y, int z) const;

    // Rebuilds FreeBlocks and availableBlocksCount, marks every free block with a "mark"
    // child (once), and returns the number of free pairs. It also notes from which sides
    // each block is free and brings the look of the board up to date (refreshLook).
    int countFreePair();

    // The look of the board as the last count left it and as the board is turned now: each
    // marker shows on the face the camera sees only when its block is free from that face
    // of the board (a block free only from the far face shows no rim), blocks that
    // cannot be taken are dimmed a little, and the farther a block lies from the camera the
    // darker it is, so the layers read at rest; the selected block is tinted amber; a
    // selection or hint glow shows on the face the camera sees.
    void refreshLook();
    // refreshLook, but only when the board changed since the last refresh: the container
    // turned or moved, or anything under it was placed, added, removed or switched on or
    // off. The play scene calls it every frame, so the look follows a turn or a spin while
    // a board at rest costs nothing. True when it refreshed.
    bool refreshLookIfChanged();

    // How much darker a block that cannot be taken is, and the shade of the layer farthest
    // from the camera (the nearest is at full light). The darkest free block stays lighter
    // than the lightest blocked one, so "dim" means only "cannot be taken".
    static constexpr float kDimmed = 0.7f;
    static constexpr float kFarthestLayer = 0.82f;
    static_assert(kFarthestLayer > kDimmed + 0.1f, "a free block on the farthest layer reads as blocked");
    // The selected block is lit amber as a whole, the face still plain through it.
    static constexpr engine::Color kSelectedLight{1.14f, 0.97f, 0.6f, 1.0f};

    // The blocks on the board by block index, as the session has them: empty entries for
    // blocks gone or on their way out.
    BoardBlocks boardBlocks() const;
    // The block index of a block object on the board; nothing for any other object.
    std::optional<int> indexOf(const engine::GameObject& block) const;
    // Makes blocksOnLevel show the session's blocks (the matrix is the caller's), where the
    // objects showed `shownBefore`: an unchanged entry keeps its object, a changed or new one
    // gets a new object in its cell, and objects whose entry went leave the scene. Returns
    // the indices given new objects.
    std::vector<int> showBlocks(const BoardBlocks& shownBefore);
    // Takes the free marker off every block that is no longer free. Removals only ever free
    // blocks, but a board given back by an undo covers some again.
    void unmarkCoveredBlocks();

private:
    // Turns of the container are given in the frame the board rests in: the world, or
    // whatever holds the turning object above the container (a lean towards the camera),
    // so a leaning board keeps its lean.
    static engine::Quat restingFrame(const engine::Transform& container);

    LevelChoice choice_;
    std::optional<std::string> levelFile; // the loaded layout text
    bool markTemplateReported_ = false;   // a missing marker template is logged once
    // By block index, from the last count: from which sides each block is free.
    static constexpr unsigned char kFreeFront = 1;
    static constexpr unsigned char kFreeBack = 2;
    std::vector<unsigned char> freeSides_;
    // The board as the last refresh left it: the container's subtree changes and its world
    // placement.
    struct LookState {
        std::uint64_t changes = 0;
        engine::Mat4 world{0.0f};
        bool operator==(const LookState&) const = default;
    };
    std::optional<LookState> lastLook_;
    std::optional<LookState> lookState() const;
};

} // namespace levels
