#pragma once

namespace engine {

// What one frame cost the renderer.
struct RenderStats {
    int drawCalls = 0;
    int tiles = 0; // copies of custom shapes drawn instanced
};

} // namespace engine
