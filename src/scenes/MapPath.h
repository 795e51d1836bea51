#pragma once

// The road of the campaign map, shared by the map scene (where the nodes stand) and the
// asset generator (which paints the road into the map's background), so that the two
// cannot drift apart. Reference pixels, y up from the bottom edge of the map, x from its
// middle. Standard library only: the generator builds on its own.

#include <cmath>

namespace scenes::mappath {

inline constexpr float kWidth = 1500.0f; // wider than a 3:4 tablet shows
inline constexpr int kNodesPerSwing = 8;
inline constexpr float kNodeSpacing = 225.0f;
// One background tile holds one full swing of the road, so the tiles repeat seamlessly.
inline constexpr float kTileHeight = kNodesPerSwing * kNodeSpacing;
// Distinct background tiles ("ui/map_0" ...); painted as one loop, repeated upwards.
inline constexpr int kTileCount = 3;
inline constexpr float kFirstNodeY = 300.0f;
inline constexpr float kTopMargin = 420.0f;

// The road's middle at height y.
inline float roadX(float y) {
    const float t = 6.2831853f * (y - kFirstNodeY) / kTileHeight;
    return 290.0f * std::sin(t) + 60.0f * std::sin(2.0f * t);
}

inline float nodeY(int index) { return kFirstNodeY + static_cast<float>(index) * kNodeSpacing; }

inline float mapHeight(int nodes) { return nodeY(nodes - 1) + kTopMargin; }

} // namespace scenes::mappath
