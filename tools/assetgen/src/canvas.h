// Small software painter used by the asset generator.
//
// Everything is drawn from signed distance functions (negative inside, in
// pixels), which gives clean anti-aliased edges at any size and makes
// outlines, rims and soft shadows one-liners. Glyphs from DejaVu are turned
// into distance fields too, so text goes through the same path.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ag {

constexpr float kPi = 3.14159265358979f;

struct V2 {
    float x = 0, y = 0;
};
inline V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
inline V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
inline V2 operator*(V2 a, float s) { return {a.x * s, a.y * s}; }
inline float dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
inline float len(V2 a) { return std::sqrt(dot(a, a)); }

inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float smoothstep(float e0, float e1, float x) {
    float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Straight (not premultiplied) colour, components 0..1.
struct Col {
    float r = 0, g = 0, b = 0, a = 1;
};
Col hex(uint32_t rgb, float a = 1.0f);
Col mix(Col a, Col b, float t);
inline Col lighten(Col c, float t) { return mix(c, Col{1, 1, 1, c.a}, t); }
inline Col darken(Col c, float t) { return mix(c, Col{0, 0, 0, c.a}, t); }
inline Col withA(Col c, float a) { return Col{c.r, c.g, c.b, a}; }

using Sdf = std::function<float(float, float)>;
// Paint gets the pixel centre and the distance to the shape's edge.
using Paint = std::function<Col(float, float, float)>;

struct Rect {
    float x0, y0, x1, y1;
};

class Canvas {
public:
    Canvas() = default;
    Canvas(int w, int h);

    int w() const { return w_; }
    int h() const { return h_; }

    void clear(Col c);
    // Straight-colour source over destination with extra coverage.
    void blend(int x, int y, Col c, float cov);
    Col get(int x, int y) const;   // straight colour
    void set(int x, int y, Col c); // straight colour
    float alpha(int x, int y) const { return p_[(size_t(y) * w_ + x) * 4 + 3]; }

    // Fill a shape. soft <= 1 gives a one-pixel anti-aliased edge; larger
    // values give a feathered edge that wide (used for glows and shadows).
    void fill(const Sdf& sdf, const Paint& paint, float soft = 1.0f, const Rect* box = nullptr);
    void fill(const Sdf& sdf, Col c, float soft = 1.0f, const Rect* box = nullptr);

    // Draw another canvas on top (both premultiplied internally).
    void draw(const Canvas& src, int dx, int dy, float opacity = 1.0f);
    // Gaussian blur of all channels.
    void blur(float sigma);
    // Everything multiplied by opacity.
    void fade(float opacity);

    // Writes an RGBA PNG. Fully transparent pixels get the colour of their
    // nearest visible neighbour so that filtering never pulls in black.
    bool savePng(const std::string& path) const;

    const std::vector<float>& raw() const { return p_; }

private:
    int w_ = 0, h_ = 0;
    std::vector<float> p_; // premultiplied RGBA
};

// ---- distance functions ---------------------------------------------------
namespace sd {
float circle(float px, float py, float cx, float cy, float r);
float box(float px, float py, float cx, float cy, float hw, float hh, float r = 0);
float segment(float px, float py, V2 a, V2 b, float r);
float polygon(float px, float py, const std::vector<V2>& v);
float ellipse(float px, float py, float cx, float cy, float rx, float ry);
// Arc of a circle of radius r around c from angle a0 to a1 (radians,
// counter-clockwise in screen space means y down), stroke half-width hw,
// round caps.
float arc(float px, float py, V2 c, float r, float a0, float a1, float hw);
// Distance to a polyline with round joins, stroke half-width hw.
float polyline(float px, float py, const std::vector<V2>& pts, float hw);
inline float unite(float a, float b) { return std::min(a, b); }
inline float subtract(float a, float b) { return std::max(a, -b); }
inline float intersect(float a, float b) { return std::max(a, b); }
inline float ring(float d, float hw) { return std::fabs(d) - hw; }
} // namespace sd

std::vector<V2> quadBezier(V2 a, V2 c, V2 b, int steps);
std::vector<V2> cubicBezier(V2 a, V2 c1, V2 c2, V2 b, int steps);
std::vector<V2> regularStar(V2 c, float rOuter, float rInner, int points, float rot);
// A filled arrow head (triangle) at tip pointing along dir.
std::vector<V2> arrowHead(V2 tip, V2 dir, float length, float halfWidth);

// ---- text -----------------------------------------------------------------
// A glyph run turned into a distance field, placed so that its ink box is
// centred at (cx, cy) and fits into a box of maxW x maxH pixels.
class TextShape {
public:
    // font: file name inside the DejaVu folder, e.g. "DejaVuSans-Bold.ttf".
    TextShape(const std::string& font, const std::string& utf8, float cx, float cy, float maxW, float maxH);
    float operator()(float x, float y) const;
    Rect inkBox() const { return ink_; }
    // Returns false (and the generator refuses to go on) if any code point
    // of the text is missing from the font.
    static bool fontHas(const std::string& font, const std::string& utf8);

private:
    int fw_ = 0, fh_ = 0;      // field size
    float scale_ = 1;          // canvas pixels per field pixel
    float ox_ = 0, oy_ = 0;    // canvas position of field (0,0)
    std::vector<float> field_; // signed distance in canvas pixels
    Rect ink_{};
};

Sdf textSdf(const std::string& font, const std::string& utf8, float cx, float cy, float maxW, float maxH);

// ---- misc -----------------------------------------------------------------
// Deterministic random numbers (splitmix64), independent of the C++ library.
class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed) {}
    uint64_t next();
    float uniform(); // [0,1)
    float range(float a, float b) { return a + (b - a) * uniform(); }

private:
    uint64_t s_;
};

// Smooth value noise in [0,1] and its fractal sum; periodic with period
// `period` cells so textures tile if they need to.
float valueNoise(float x, float y, uint32_t seed, int period);
float fbm(float x, float y, int octaves, uint32_t seed, int period);

// Makes sure a directory exists (recursively).
bool ensureDir(const std::string& path);

// Downscaled copy (box filter) - used for previews of how things read small.
Canvas downscale(const Canvas& src, int w, int h);

} // namespace ag
