#pragma once

#include <string>

#include "board/LevelBoard.h"
#include "board/model/PlayMode.h"

namespace engine {
class GameObject;
}

namespace levels {

class MahjongLevels;

// A small static copy of a level for the carousel: every block with a random face, under
// a fresh "LevelContainer" that ends up as a child of the target container, scaled to 0.7
// of the catalogue's size (less for a board over 9 cells across: see slotFit) and tilted
// for the mode being chosen. A plain object: once
// built, the preview lives on in its scene objects alone.
class showLevel : public LevelBoard {
public:
    // `catalogue` gives the previews their sizes (none: an error is logged at the build and
    // the preview gets size 0); `mode` is the new-game screen's mode, which tilts the preview.
    showLevel(engine::GameObject& container, const MahjongLevels* catalogue, PlayMode mode);

    // The container given at construction; the preview becomes its child.
    engine::ObjectRef TargetContainer;

    // Reads the layout "Levels/" + filename. A missing or malformed file, or a file name
    // that is not a plain name, is logged once and leaves an empty preview.
    void readLevelFromAssets(const std::string& filename);

    // Builds the preview of catalogue entry LevelNumber of the "dual" or "single" list.
    void buildLevel(int LevelNumber, const std::string& LevelType);

    // What the catalogue's scale is multiplied by so a board of that many columns and rows
    // stays in its slot of the carousel: 1 up to 9 cells across, 9 / cells beyond.
    static float slotFit(int columns, int rows);

private:
    float localSize = 0.0f;
    const MahjongLevels* catalogue_;
    PlayMode mode_;
};

} // namespace levels
