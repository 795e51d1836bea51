#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <unordered_map>

namespace engine {

// The account of the graphics memory the game asks the driver for: texture storage and
// render buffers, in bytes, as their formats and sizes say (what a phone's driver must
// give, whatever a software driver keeps besides). One account for the context's objects;
// each is entered when its storage is made and leaves when it is deleted.
class GraphicsMemory {
public:
    enum class Kind { Texture, RenderBuffer };
    struct Figures {
        std::int64_t textures = 0;
        std::int64_t renderBuffers = 0;
        std::int64_t total() const { return textures + renderBuffers; }
    };

    // The account of this process's GL context.
    static GraphicsMemory& shared();

    void allocated(Kind kind, GLuint id, std::int64_t bytes);
    void released(Kind kind, GLuint id);
    Figures now() const { return now_; }
    // The figures when the total was highest.
    Figures peak() const { return peak_; }

    // Bytes of an RGBA8 texture of that size with `levels` mipmap levels.
    static std::int64_t rgbaTextureBytes(int width, int height, int levels);

private:
    static std::uint64_t key(Kind kind, GLuint id) { return static_cast<std::uint64_t>(kind) << 32 | id; }
    std::unordered_map<std::uint64_t, std::int64_t> objects_;
    Figures now_, peak_;
};

} // namespace engine
