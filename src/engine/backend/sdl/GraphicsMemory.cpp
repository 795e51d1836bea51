/*
 * Keeps a running byte count per GL object, keyed by kind and id, so that a release needs no size
 * and an unknown id changes nothing.
 */
#include "engine/backend/sdl/GraphicsMemory.h"

#include <algorithm>

namespace engine {

GraphicsMemory& GraphicsMemory::shared() {
    static GraphicsMemory account;
    return account;
}

void GraphicsMemory::allocated(Kind kind, GLuint id, std::int64_t bytes) {
    if (id == 0) return;
    released(kind, id); // storage made again for the same object replaces the old
    objects_[key(kind, id)] = bytes;
    (kind == Kind::Texture ? now_.textures : now_.renderBuffers) += bytes;
    // Both figures are copied together, so the peak is one real moment, not two separate maxima.
    if (now_.total() > peak_.total()) peak_ = now_;
}

void GraphicsMemory::released(Kind kind, GLuint id) {
    const auto it = objects_.find(key(kind, id));
    if (it == objects_.end()) return;
    (kind == Kind::Texture ? now_.textures : now_.renderBuffers) -= it->second;
    objects_.erase(it);
}

// Each side halves per level but stays at least 1: 4x2 with 3 levels is 32 + 8 + 4 = 44 bytes.
std::int64_t GraphicsMemory::rgbaTextureBytes(int width, int height, int levels) {
    std::int64_t bytes = 0;
    for (int level = 0; level < levels; ++level) {
        bytes += static_cast<std::int64_t>(std::max(1, width >> level)) * std::max(1, height >> level) * 4;
    }
    return bytes;
}

} // namespace engine
