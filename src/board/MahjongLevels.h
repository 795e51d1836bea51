#pragma once

#include <string>
#include <vector>

#include "board/DualLevel.h"
#include "board/SingleLevel.h"

namespace engine {
class Log;
class Resources;
} // namespace engine

namespace levels {

// The level catalogue, built by probing the layout files "Levels/d1", "Levels/d2", ... and
// "Levels/s1", ... Index i of a list is file number i + 1: a list ends at the first number
// with no file, or whose head cannot be read (an error is logged), never skipping one.
class MahjongLevels {
public:
    std::vector<DualLevel> DualLevels;
    std::vector<SingleLevel> SingleLevels;

    // Fills both lists afresh from the layout files among `resources`; a malformed head is
    // logged to `log`.
    void initializeLevels(const engine::Resources& resources, engine::Log& log);

    // Reads the head of the layout at that resource path ("Levels/d3") into the name,
    // layer count and size of the last read. False when there is no such text, or (with an
    // error logged) when its head is malformed.
    bool readCurrentLevel(const std::string& LevelName, const engine::Resources& resources, engine::Log& log);

    // The display scale from a layer count and the first layer's column and row counts.
    void calcCurrentSize(float l, float w, float h);

    // Results of the last readCurrentLevel / calcCurrentSize.
    const std::string& lastName() const { return currentName; }
    int lastLayers() const { return currentLayers; }
    float lastSize() const { return currentSize; }

private:
    std::string currentName;
    int currentLayers = 0;
    [[maybe_unused]] int currentWidth = 0;  // never set
    [[maybe_unused]] int currentHeight = 0; // never set
    float currentSize = 0.0f;
};

} // namespace levels
