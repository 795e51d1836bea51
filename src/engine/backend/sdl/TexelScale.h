#pragma once

#include "engine/Math.h"

namespace engine {

// The most texels that one screen pixel spans anywhere on a flat quad: the corners at
// (+-0.5, +-0.5, 0) in `clipFromLocal`'s space, the whole texture of `texels` over it.
// Where it stays at or below 1 the texture is only ever magnified, and a sampler without
// mipmaps gives the very pixels trilinear filtering gives, for less work. A quad that
// reaches behind the camera gives infinity.
float largestTexelsPerPixel(const Mat4& clipFromLocal, Vec2 drawable, Vec2 texels);

// Below this a quad counts as magnified everywhere: a margin for the driver taking its
// derivatives between neighbouring pixels rather than exactly.
inline constexpr float kOnlyMagnified = 0.98f;

} // namespace engine
