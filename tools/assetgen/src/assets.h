// The asset families the generator writes. Each returns false on failure
// (the message is already printed).
#pragma once

#include "canvas.h"
#include "icon_sizes.h"

#include <string>

namespace ag {

// Face count of the game: faces 1..39, slot 0 is a plain ivory face.
constexpr int kFaceCount = 39;
constexpr int kFaceW = 256;
constexpr int kFaceH = 358;
constexpr int kAtlasCols = 8;
constexpr int kAtlasRows = 5;

// Shared palette.
namespace pal {
inline const Col ivoryHi = hex(0xFFFBEE);
inline const Col ivory = hex(0xF8F0DA);
inline const Col ivoryLo = hex(0xEADDBB);
inline const Col jade = hex(0x1E8A5A);
inline const Col jadeHi = hex(0x4CC08A);
inline const Col jadeLo = hex(0x0E5A3A);
inline const Col gold = hex(0xE8B53A);
inline const Col goldHi = hex(0xFFE9A0);
inline const Col goldLo = hex(0x9C6A12);
inline const Col ink = hex(0x23232B);
} // namespace pal

// Look of a sky / backdrop.
struct SkyStyle {
    Col deep, mid, glow, haze, bokeh1, bokeh2;
    Col warm{0, 0, 0, 0}; // extra light, alpha = strength
    V2 warmAt{0.5f, 0.5f};
    int stars = 0;
    float bokehGain = 1.0f;
    uint32_t seed = 1;
};
SkyStyle skyGreen();
SkyStyle skyBlue();
Canvas drawSky(int w, int h, const SkyStyle& style);

// Draws face n (0 = blank) into a kFaceW x kFaceH canvas.
Canvas drawFace(int n);

bool genFaces(const std::string& root, const std::string& preview);
// The clear set: large shapes and numerals, textures/faces_clear/atlas.png at half cell size.
Canvas drawClearFace(int n);
bool genClearFaces(const std::string& root, const std::string& preview);
bool genTextures(const std::string& root, const std::string& preview);
bool genUi(const std::string& root, const std::string& preview);
// The campaign map's background tiles (ui/map_0.png ...).
bool genMap(const std::string& root);
bool genSounds(const std::string& root);
// The app icon, size x size pixels.
Canvas drawIcon(int size);
// The app icon at every size the desktop's hicolor theme uses: icons/<size>.png.
bool genIcons(const std::string& root, const std::string& preview);

} // namespace ag
