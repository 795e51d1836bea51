#include "engine/backend/sdl/TexelScale.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

float largestTexelsPerPixel(const Mat4& clipFromLocal, Vec2 drawable, Vec2 texels) {
    constexpr float kNever = std::numeric_limits<float>::infinity();
    const Vec4 alongX = clipFromLocal[0], alongY = clipFromLocal[1];
    const glm::mat2 texelsFromLocal(texels.x, 0.0f, 0.0f, texels.y);
    float most = 0.0f;
    // Under perspective the scale changes smoothly and steadily across a flat quad, so its
    // corners and centre bound it.
    for (const Vec2 at : {Vec2(-0.5f, -0.5f), Vec2(0.5f, -0.5f), Vec2(-0.5f, 0.5f), Vec2(0.5f, 0.5f), Vec2(0.0f)}) {
        const Vec4 clip = clipFromLocal * Vec4(at, 0.0f, 1.0f);
        if (clip.w <= 1e-6f) return kNever;
        // How the pixel position moves with the local position: the derivative of the
        // perspective division, scaled from normalised coordinates to pixels.
        auto pixelsAlong = [&](const Vec4& d) {
            return (Vec2(d) * clip.w - Vec2(clip) * d.w) / (clip.w * clip.w) * 0.5f * drawable;
        };
        const glm::mat2 pixelsFromLocal(pixelsAlong(alongX), pixelsAlong(alongY));
        // Seen edge-on, the quad's two sides fall on one line on screen.
        const float spread = glm::length(pixelsFromLocal[0]) * glm::length(pixelsFromLocal[1]);
        if (!(std::abs(glm::determinant(pixelsFromLocal)) > 1e-5f * spread)) return kNever;
        // Columns: the texels one pixel step along the screen's x and y crosses.
        const glm::mat2 texelsFromPixels = texelsFromLocal * glm::inverse(pixelsFromLocal);
        most = std::max({most, glm::length(texelsFromPixels[0]), glm::length(texelsFromPixels[1])});
    }
    return most;
}

} // namespace engine
