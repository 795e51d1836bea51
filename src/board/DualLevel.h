#pragma once

#include <string>

namespace levels {

// A double-sided level of the catalogue; part of the settings file's content.
struct DualLevel {
    bool solved = false;
    float solveTime = 0.0f; // never set by the game
    std::string levelName;  // name line of the layout file
    std::string fileName;   // "d" + file number, under "Levels/"
    float size = 0.0f;      // display scale of the board
};

} // namespace levels
