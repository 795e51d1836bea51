#pragma once

#include <GLES3/gl3.h>

namespace engine {

// A texture and the part of it that is not fully see-through, in texels: the whole when
// it has no see-through edges (x0, y0 the first column and row from the top, x1, y1 past
// the last). What a picture covers on screen is found from it.
struct OpaqueBounds {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Grows by the row `y` of RGBA texels.
    void addRow(const unsigned char* row, int width, int y);
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

struct GlTexture {
    GLuint id = 0;
    int width = 0;
    int height = 0;
    OpaqueBounds opaque; // empty: fully see-through, or not known (then the whole counts)
    explicit operator bool() const { return id != 0; }
};

} // namespace engine
