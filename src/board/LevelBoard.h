#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "board/model/BoardBlock.h"
#include "board/model/BoardMatrix.h"
#include "board/model/PlayMode.h"
#include "engine/GameObject.h"

namespace engine {
class Random;
class Scene;
class Transform;
struct Template;
} // namespace engine

namespace levels {

// What the play board (currentLevel) and the preview (showLevel) share: a view of a board
// matrix read from a layout resource, the container and block objects in the scene, the
// block placement and the size diagnostics. Written once so both show the same board. The
// matrix is the view's own unless it shows another's (the play session's).
class LevelBoard {
public:
    LevelBoard(const LevelBoard&) = delete;
    LevelBoard& operator=(const LevelBoard&) = delete;
    ~LevelBoard() = default;

    // The board shown: the stack of layer grids, its counts and sizes, and its rules.
    BoardMatrix& board() { return *board_; }
    const BoardMatrix& board() const { return *board_; }

    // The board container; every block is its child.
    engine::ObjectRef LevelContainer;
    // The placed blocks by block index; an entry goes null once its block has left the scene.
    std::vector<engine::ObjectRef> blocksOnLevel;

    // True once a layout has been read; false while the board is empty because the file
    // was missing or malformed (the reason is in readError and was logged once).
    bool loaded() const { return loaded_; }
    const std::optional<std::string>& readError() const { return readError_; }

    // Writes the board and block sizes to the debug log, one "Name: value" line each.
    void levelPositionDebug() const;

    // Sattolo's shuffle on the game's random generator: every element leaves its place.
    static void RandomizeArray(std::span<int> arr, engine::Random& random);

    engine::Scene& scene() const { return *scene_; }

protected:
    explicit LevelBoard(engine::Scene& scene);
    // From here on the view shows `matrix`, which outlives it.
    void viewBoard(BoardMatrix& matrix) { board_ = &matrix; }

    // A layout's file name from outside the assets (the stored catalogue, the shared
    // state) must be a plain name under "Levels/". A name that is not is refused with one
    // error line, and the board stays empty as for a missing file.
    bool acceptFileName(std::string_view fileName);

    // Reads the layout text found at resource path `path` (none when the resource is
    // missing) with the strict reader. On any problem one error line is logged, the board
    // keeps its empty initial state and false is returned. With the mode it is played in,
    // a layout the level checker turns away for a block under a hole is refused too: the
    // game would let the player take a block that is visibly buried.
    bool readLayout(std::string_view path, const std::optional<std::string>& text,
                    std::optional<PlayMode> played = std::nullopt);

    // Places one block per cell holding 1, in block-index order, as children of
    // `container` at their places in its space; block j shows face deal[j] and goes to
    // blocksOnLevel[j] (which must hold blocksCount entries). A face without a template is
    // logged once per call and its blocks are left out (null entries).
    void placeBlocks(std::span<const int> deal, engine::Transform& container);
    // One block object from its face's template, in its cell of `container` and named
    // after it; blocksOnLevel is left to the caller.
    engine::GameObject& placeBlock(const engine::Template& face, const BoardBlock& block, engine::Transform& container);

private:
    engine::Scene* scene_;
    BoardMatrix ownBoard_;
    BoardMatrix* board_ = &ownBoard_;
    bool loaded_ = false;
    std::optional<std::string> readError_;
};

} // namespace levels
