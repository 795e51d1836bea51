#pragma once

#include <string>

#include "board/LevelBoard.h"

namespace engine {
class GameObject;
}

namespace levels {

// A small static copy of a level for the carousel: every block with a random face, under
// a fresh "LevelContainer" that ends up as a child of the target container, scaled to 0.7
// of the catalogue's size and tilted for the current mode. A plain object: once built,
// the preview lives on in its scene objects alone.
class showLevel : public LevelBoard {
public:
    explicit showLevel(engine::GameObject& container);

    // The container given at construction; the preview becomes its child.
    engine::ObjectRef TargetContainer;

    // Reads the layout "Levels/" + filename. A missing or malformed file is logged once
    // and leaves an empty preview.
    void readLevelFromAssets(const std::string& filename);

    // Builds the preview of catalogue entry LevelNumber of the "dual" or "single" list.
    void buildLevel(int LevelNumber, const std::string& LevelType);

private:
    float localSize = 0.0f;
};

} // namespace levels
