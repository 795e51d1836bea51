#pragma once

#include <optional>
#include <string>
#include <vector>

#include "board/CompFreePair.h"
#include "board/FreePair.h"
#include "board/LevelBoard.h"
#include "board/LevelChoice.h"

namespace engine {
class Scene;
}

namespace levels {

// The board model of the level being played: the board matrix of the selected layout, its
// block objects under the scene's "pyramid", the free-block rules (inherited from
// BoardMatrix: blockExist, checkSideRemovePossibility, checkRemoveFromFront,
// checkRemoveFromBack, removeBlock, calcShift) and the free-pair count with its markers.
// A plain object owned by the play-scene controller for the life of its scene, which
// hands it the level to read and the mode it is played in.
class currentLevel : public LevelBoard {
public:
    currentLevel(engine::Scene& scene, LevelChoice choice);

    const LevelChoice& choice() const { return choice_; }

    int availableBlocksCount = 0;     // free blocks found by the last countFreePair
    float localSize = 1.0f;           // uniform scale of the board container
    std::vector<FreePair> FreeBlocks; // free blocks of the last countFreePair, highest face first

    // Reads the chosen layout "Levels/" + choice().fileName. A missing or malformed file is
    // logged once and leaves the board empty (loaded() false).
    void readLevelFromAssets();

    // Deals faces in pairs (the faces of the chosen mode) and places every block under
    // "pyramid", then scales the container by localSize and, on the back side, turns it to
    // (0, 0, 180).
    void buildLevel();
    // Destroys every object tagged "block"; they leave the scene at the end of the frame.
    void clearBlocksOnScene();

    // The front rule while the front faces the player, else the back rule.
    bool checkRemovePossibility(int x, int y, int z) const;

    // Rebuilds FreeBlocks and availableBlocksCount, marks every free block with a "mark"
    // child (once), and returns the number of free pairs.
    int countFreePair();

    // The blocks on the board by block index, read from their names: empty entries for
    // blocks gone or on their way out.
    BoardBlocks boardBlocks() const;
    // Makes blocksOnLevel show `blocks` (the matrix is the caller's): an unchanged entry
    // keeps its object, a changed or new one gets a new object in its cell, and objects
    // whose entry went leave the scene. Returns the indices given new objects.
    std::vector<int> showBlocks(const BoardBlocks& blocks);
    // Takes the free marker off every block that is no longer free. Removals only ever free
    // blocks, but a board given back by an undo covers some again.
    void unmarkCoveredBlocks();

private:
    LevelChoice choice_;
    std::optional<std::string> levelFile; // the loaded layout text
    bool markTemplateReported_ = false;   // a missing marker template is logged once
};

} // namespace levels
