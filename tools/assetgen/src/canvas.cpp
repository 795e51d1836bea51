/*
 * Paints into a float RGBA buffer: a distance function tells how far a pixel centre is from a
 * shape, and Canvas::fill turns that into coverage and blends. The sd functions and the point
 * lists from the curve helpers can be wrapped as such a function; textSdf makes one from rendered
 * text by measuring distances on a grid. Colours go in and out straight but are stored multiplied
 * by alpha, which blending, blur, fade and downscaling rely on; savePng divides it out again.
 * SDL_ttf must be started before text is built, and opened fonts stay in one shared cache.
 */
#include "canvas.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <stdexcept>

#ifndef ASSETGEN_FONT_DIR
#define ASSETGEN_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace ag {

// Takes 0xRRGGBB and ignores the top byte; alpha comes from the second argument. 0xff8000 gives r
// = 1, g = 128/255 = 0.502, b = 0.
Col hex(uint32_t rgb, float a) {
    return Col{float((rgb >> 16) & 0xff) / 255.0f, float((rgb >> 8) & 0xff) / 255.0f, float(rgb & 0xff) / 255.0f, a};
}

// Mixes straight colours, alpha included. t is not clamped, so values outside 0..1 extrapolate
// past a or b.
Col mix(Col a, Col b, float t) {
    return Col{lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

// ---------------------------------------------------------------------------
Canvas::Canvas(int w, int h) : w_(w), h_(h), p_(size_t(w) * h * 4, 0.0f) {}

// Replaces what was there instead of blending over it, so a clear colour really empties the
// canvas.
void Canvas::clear(Col c) {
    for (size_t i = 0; i < p_.size(); i += 4) {
        p_[i] = c.r * c.a;
        p_[i + 1] = c.g * c.a;
        p_[i + 2] = c.b * c.a;
        p_[i + 3] = c.a;
    }
}

void Canvas::blend(int x, int y, Col c, float cov) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    float a = clamp01(c.a * cov);
    if (a <= 0) return;
    float* d = &p_[(size_t(y) * w_ + x) * 4];
    float k = 1 - a;
    d[0] = c.r * a + d[0] * k;
    d[1] = c.g * a + d[1] * k;
    d[2] = c.b * a + d[2] * k;
    d[3] = a + d[3] * k;
}

// Divides the stored colour by alpha to make it straight again. Nearly clear pixels return clear
// black, because the division would blow up rounding noise or divide by zero. x and y must be on
// the canvas; unlike blend, nothing is checked here.
Col Canvas::get(int x, int y) const {
    const float* d = &p_[(size_t(y) * w_ + x) * 4];
    if (d[3] <= 1e-6f) return Col{0, 0, 0, 0};
    return Col{d[0] / d[3], d[1] / d[3], d[2] / d[3], d[3]};
}

// Overwrites the pixel, with no blending and no bounds check; x and y must be on the canvas.
void Canvas::set(int x, int y, Col c) {
    float* d = &p_[(size_t(y) * w_ + x) * 4];
    d[0] = c.r * c.a;
    d[1] = c.g * c.a;
    d[2] = c.b * c.a;
    d[3] = c.a;
}

// Samples the shape at pixel centres and blends the paint by the resulting coverage. A box saves
// work on large canvases but also cuts: nothing outside it is drawn, so it must include the soft
// edge too.
void Canvas::fill(const Sdf& sdf, const Paint& paint, float soft, const Rect* box) {
    int x0 = 0, y0 = 0, x1 = w_, y1 = h_;
    if (box) {
        // Widened to whole pixels, then cut to the canvas. A box from 2.3 to 5.1 covers columns 2
        // to 5, since x1 = 6 is exclusive.
        x0 = std::max(0, int(std::floor(box->x0)));
        y0 = std::max(0, int(std::floor(box->y0)));
        x1 = std::min(w_, int(std::ceil(box->x1)));
        y1 = std::min(h_, int(std::ceil(box->y1)));
    }
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            float d = sdf(px, py);
            float cov;
            // The one-pixel edge is centred on distance 0: d = -0.5 is full, 0 is half, 0.5 is
            // none. The soft edge is centred the same way, so soft = 8 fades from full at d = -4
            // to none at d = 4.
            if (soft <= 1.0f) cov = clamp01(0.5f - d);
            else cov = 1.0f - smoothstep(-soft * 0.5f, soft * 0.5f, d);
            if (cov <= 0) continue;
            blend(x, y, paint(px, py, d), cov);
        }
    }
}

// Wraps the colour in a paint that ignores its arguments, so both overloads share one loop.
void Canvas::fill(const Sdf& sdf, Col c, float soft, const Rect* box) {
    fill(
        sdf, [c](float, float, float) { return c; }, soft, box);
}

// Source pixels that land off this canvas are skipped, so dx and dy may be negative and src may be
// the larger one. Both buffers hold premultiplied colour, hence the source is scaled by opacity
// alone and not by its alpha again.
void Canvas::draw(const Canvas& src, int dx, int dy, float opacity) {
    for (int y = 0; y < src.h_; ++y) {
        int ty = y + dy;
        if (ty < 0 || ty >= h_) continue;
        for (int x = 0; x < src.w_; ++x) {
            int tx = x + dx;
            if (tx < 0 || tx >= w_) continue;
            const float* s = &src.p_[(size_t(y) * src.w_ + x) * 4];
            float* d = &p_[(size_t(ty) * w_ + tx) * 4];
            float a = s[3] * opacity;
            float k = 1 - a;
            for (int c = 0; c < 3; ++c) d[c] = s[c] * opacity + d[c] * k;
            d[3] = a + d[3] * k;
        }
    }
}

// Runs a one-dimensional kernel along the rows into tmp, then along the columns back into p_,
// which equals a full two-dimensional Gaussian at far less cost. A sigma up to 0.1 changes
// nothing. Working on premultiplied values keeps the colour of clear pixels out of the result.
void Canvas::blur(float sigma) {
    if (sigma <= 0.1f) return;
    // The kernel is cut at three sigma, where the weights are close to zero: sigma = 2 gives r = 6
    // and 13 weights.
    int r = int(std::ceil(sigma * 3));
    std::vector<float> k(size_t(2 * r + 1));
    float sum = 0;
    for (int i = -r; i <= r; ++i) {
        const int at = i + r;
        sum += k[size_t(at)] = std::exp(-float(i * i) / (2 * sigma * sigma));
    }
    // The weights must sum to 1, or flat areas would change brightness and alpha.
    for (float& v : k) v /= sum;
    std::vector<float> tmp(p_.size());
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (int i = -r; i <= r; ++i) {
                // Repeats the border pixel beyond the canvas, so edges do not fade towards clear.
                int sx = std::clamp(x + i, 0, w_ - 1);
                const float* s = &p_[(size_t(y) * w_ + sx) * 4];
                const int at = i + r;
                float kw = k[size_t(at)];
                for (int c = 0; c < 4; ++c) acc[c] += s[c] * kw;
            }
            for (int c = 0; c < 4; ++c) tmp[(size_t(y) * w_ + x) * 4 + c] = acc[c];
        }
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (int i = -r; i <= r; ++i) {
                int sy = std::clamp(y + i, 0, h_ - 1);
                // Reads tmp and writes p_; reading p_ here would mix in rows this pass has already
                // blurred.
                const float* s = &tmp[(size_t(sy) * w_ + x) * 4];
                const int at = i + r;
                float kw = k[size_t(at)];
                for (int c = 0; c < 4; ++c) acc[c] += s[c] * kw;
            }
            for (int c = 0; c < 4; ++c) p_[(size_t(y) * w_ + x) * 4 + c] = acc[c];
        }
}

// Scaling colour and alpha together keeps the straight colour as it was; scaling alpha alone would
// brighten it.
void Canvas::fade(float opacity) {
    for (float& v : p_) v *= opacity;
}

// Converts to straight 8-bit colour, spreads colour from visible pixels into clear ones, then
// writes the file. Returns false if the surface or the file cannot be made; an error from the
// write is also printed.
bool Canvas::savePng(const std::string& path) const {
    const size_t n = size_t(w_) * h_;
    std::vector<float> rgb(n * 3, 0.0f);
    std::vector<uint8_t> known(n, 0);
    std::vector<uint8_t> a8(n);
    for (size_t i = 0; i < n; ++i) {
        float a = clamp01(p_[i * 4 + 3]);
        a8[i] = uint8_t(std::lround(a * 255.0f));
        // Tests the rounded alpha, so a pixel that would be stored as 0 counts as invisible, and
        // the division below never meets a zero alpha.
        if (a8[i] > 0) {
            for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = clamp01(p_[i * 4 + c] / a);
            known[i] = 1;
        }
    }
    // Bleed colour into the invisible pixels, a ring at a time.
    for (int pass = 0; pass < 12; ++pass) {
        // New pixels are marked in a copy, so a pass reads only colours known before it began and
        // grows the area by exactly one ring. Marking them in known would smear colour along the
        // scan direction. Twelve passes reach at most 12 pixels.
        std::vector<uint8_t> next = known;
        bool any = false;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                size_t i = size_t(y) * w_ + x;
                if (known[i]) continue;
                float acc[3] = {0, 0, 0};
                int cnt = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int sx = x + dx, sy = y + dy;
                        if (sx < 0 || sy < 0 || sx >= w_ || sy >= h_) continue;
                        size_t j = size_t(sy) * w_ + sx;
                        if (!known[j]) continue;
                        for (int c = 0; c < 3; ++c) acc[c] += rgb[j * 3 + c];
                        ++cnt;
                    }
                if (cnt) {
                    for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = acc[c] / float(cnt);
                    next[i] = 1;
                    any = true;
                }
            }
        known.swap(next);
        // Nothing was added: either all pixels are known or the image has no visible pixel to
        // start from.
        if (!any) break;
    }
    // Whatever is still unknown takes the mean visible colour.
    float mean[3] = {0, 0, 0};
    // Counts visible pixels and not the bled ones. With none at all the mean stays black, which
    // avoids dividing by zero.
    size_t cnt = 0;
    for (size_t i = 0; i < n; ++i)
        if (a8[i] > 0) {
            for (int c = 0; c < 3; ++c) mean[c] += rgb[i * 3 + c];
            ++cnt;
        }
    if (cnt)
        for (float& m : mean) m /= float(cnt);

    // RGBA32 means the bytes lie in memory as R, G, B, A on any machine, which the byte writes
    // below depend on.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    SDL_LockSurface(s);
    for (int y = 0; y < h_; ++y) {
        // Rows are found through pitch because SDL may pad them beyond w * 4 bytes.
        uint8_t* row = static_cast<uint8_t*>(s->pixels) + size_t(y) * s->pitch;
        for (int x = 0; x < w_; ++x) {
            size_t i = size_t(y) * w_ + x;
            for (int c = 0; c < 3; ++c) {
                float v = known[i] ? rgb[i * 3 + c] : mean[c];
                row[x * 4 + c] = uint8_t(std::lround(clamp01(v) * 255.0f));
            }
            row[x * 4 + 3] = a8[i];
        }
    }
    SDL_UnlockSurface(s);
    std::filesystem::path p(path);
    if (p.has_parent_path()) ensureDir(p.parent_path().string());
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) std::fprintf(stderr, "assetgen: cannot write %s: %s\n", path.c_str(), IMG_GetError());
    return rc == 0;
}

// ---------------------------------------------------------------------------
namespace sd {
float circle(float px, float py, float cx, float cy, float r) { return std::hypot(px - cx, py - cy) - r; }

// hw and hh are half sizes and r rounds the corners. The box is shrunk by r, measured, and grown
// again. With r = 0, a point (13, 9) from the centre of a 10 x 5 half-size box has q = (3, 4) and
// distance 5; at the centre max(-10, -5) gives -5.
float box(float px, float py, float cx, float cy, float hw, float hh, float r) {
    float qx = std::fabs(px - cx) - hw + r;
    float qy = std::fabs(py - cy) - hh + r;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Projects the point onto the line through a and b, and clamps to the ends, which gives round caps
// of radius r.
float segment(float px, float py, V2 a, V2 b, float r) {
    V2 pa{px - a.x, py - a.y};
    V2 ba = b - a;
    float bb = dot(ba, ba);
    // A segment of zero length would divide by zero; h = 0 turns it into a circle around a.
    float h = bb > 0 ? clamp01(dot(pa, ba) / bb) : 0.0f;
    return len(pa - ba * h) - r;
}

// Distance to the nearest edge, negated when an odd number of edges is crossed, so either winding
// works. Needs at least one vertex, because v[0] is read before the loop. Distances stay squared
// until the end to take one square root.
float polygon(float px, float py, const std::vector<V2>& v) {
    const size_t n = v.size();
    V2 p{px, py};
    float d = dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        V2 e = v[j] - v[i];
        V2 w = p - v[i];
        float ee = dot(e, e);
        V2 b = w - e * (ee > 0 ? clamp01(dot(w, e) / ee) : 0.0f);
        d = std::min(d, dot(b, b));
        // Flips the sign when the edge passes p's height with p on the crossing side, going up or
        // down. The half-open test, >= on one end and < on the other, makes a vertex shared by two
        // edges count once.
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

float ellipse(float px, float py, float cx, float cy, float rx, float ry) {
    // Good-enough approximation (exact on the axes, smooth elsewhere).
    float x = (px - cx) / rx, y = (py - cy) / ry;
    // k0 is 1 on the outline and k1 measures how fast it changes per pixel. With rx = 10 and a
    // point 20 along the x axis, k0 = 2 and k1 = 0.2, so the result is 2 * 1 / 0.2 = 10. At the
    // centre k1 is 0, so that case is answered before dividing.
    float k0 = std::sqrt(x * x + y * y);
    float k1 = std::sqrt(x * x / rx / rx + y * y / ry / ry);
    if (k1 < 1e-6f) return -std::min(rx, ry);
    return k0 * (k0 - 1.0f) / k1;
}

// a1 must not be less than a0. Because the angle is moved to start at a0, arcs across the atan2
// jump at pi need no special case: for a0 = 3 and a1 = 4, an angle of -2.5 becomes 3.78 and lies
// in the sweep.
float arc(float px, float py, V2 c, float r, float a0, float a1, float hw) {
    float dx = px - c.x, dy = py - c.y;
    float ang = std::atan2(dy, dx);
    // bring ang into [a0, a0 + 2pi)
    while (ang < a0) ang += 2 * kPi;
    while (ang >= a0 + 2 * kPi) ang -= 2 * kPi;
    // Inside the sweep the stroke is a band around radius r. Outside it the nearer end point
    // counts, which makes the round caps.
    if (ang <= a1) return std::fabs(std::hypot(dx, dy) - r) - hw;
    V2 e0{c.x + r * std::cos(a0), c.y + r * std::sin(a0)};
    V2 e1{c.x + r * std::cos(a1), c.y + r * std::sin(a1)};
    float d0 = std::hypot(px - e0.x, py - e0.y), d1 = std::hypot(px - e1.x, py - e1.y);
    return std::min(d0, d1) - hw;
}

// With fewer than two points the distance stays at the largest float, so filling it paints
// nothing.
float polyline(float px, float py, const std::vector<V2>& pts, float hw) {
    float d = std::numeric_limits<float>::max();
    for (size_t i = 1; i < pts.size(); ++i) d = std::min(d, segment(px, py, pts[i - 1], pts[i], hw));
    return d;
}
} // namespace sd

// Returns steps + 1 points, both ends included. steps must be at least 1, since 0 would compute 0
// / 0. At t = 0.5 the weights are 0.25, 0.5 and 0.25.
std::vector<V2> quadBezier(V2 a, V2 c, V2 b, int steps) {
    std::vector<V2> out;
    for (int i = 0; i <= steps; ++i) {
        float t = float(i) / float(steps), u = 1 - t;
        out.push_back(a * (u * u) + c * (2 * u * t) + b * (t * t));
    }
    return out;
}

std::vector<V2> cubicBezier(V2 a, V2 c1, V2 c2, V2 b, int steps) {
    std::vector<V2> out;
    for (int i = 0; i <= steps; ++i) {
        float t = float(i) / float(steps), u = 1 - t;
        out.push_back(a * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + b * (t * t * t));
    }
    return out;
}

// Alternates outer and inner vertices, starting with an outer one at angle rot. Five points give
// ten vertices 36 degrees apart; with y down, rot = -pi/2 puts a tip at the top.
std::vector<V2> regularStar(V2 c, float ro, float ri, int points, float rot) {
    std::vector<V2> v;
    for (int i = 0; i < points * 2; ++i) {
        float a = rot + kPi * float(i) / float(points);
        float r = (i % 2 == 0) ? ro : ri;
        v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return v;
}

// dir may have any length except zero, as it is normalised here. Tip (10, 0), dir (1, 0), length 4
// and half-width 2 give (10, 0), (6, 2) and (6, -2).
std::vector<V2> arrowHead(V2 tip, V2 dir, float length, float halfWidth) {
    float l = len(dir);
    V2 d = dir * (1.0f / l);
    V2 n{-d.y, d.x};
    V2 base = tip - d * length;
    return {tip, base + n * halfWidth, base - n * halfWidth};
}

// ---------------------------------------------------------------------------
namespace {

// Opens a file once per size and throws on failure, so the result is never null. The cache owns
// the font and callers must not close it. The map has no lock, so text has to be built on one
// thread.
TTF_Font* font(const std::string& file, int size) {
    static std::map<std::pair<std::string, int>, TTF_Font*> cache;
    auto key = std::make_pair(file, size);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    std::string path = std::string(ASSETGEN_FONT_DIR) + "/" + file;
    TTF_Font* f = TTF_OpenFont(path.c_str(), size);
    if (!f) throw std::runtime_error("cannot open font " + path + ": " + TTF_GetError());
    cache[key] = f;
    return f;
}

// Expects valid UTF-8: the lead byte sets the length and continuation bytes add six bits apiece.
// C3 A9 gives 3, then 3 * 64 + 41 = 233, which is U+00E9. A sequence cut off by the end of the
// string stops there without reading past it.
std::vector<uint32_t> decodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        uint32_t cp;
        int n;
        if (c < 0x80) {
            cp = c;
            n = 1;
        } else if ((c >> 5) == 6) {
            cp = c & 0x1f;
            n = 2;
        } else if ((c >> 4) == 14) {
            cp = c & 0x0f;
            n = 3;
        } else {
            cp = c & 0x07;
            n = 4;
        }
        for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
        out.push_back(cp);
        i += size_t(n);
    }
    return out;
}

struct Mask {
    int w = 0, h = 0;
    std::vector<float> a;
};

// Renders in white and keeps just the alpha, which is the glyph coverage. The conversion fixes the
// byte order, so alpha is the fourth byte whatever format SDL_ttf returned.
Mask renderMask(const std::string& file, int size, const std::string& text) {
    TTF_Font* f = font(file, size);
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), white);
    if (!s) throw std::runtime_error(std::string("text render failed: ") + TTF_GetError());
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    Mask m;
    m.w = c->w;
    m.h = c->h;
    m.a.resize(size_t(m.w) * m.h);
    SDL_LockSurface(c);
    for (int y = 0; y < m.h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(c->pixels) + size_t(y) * c->pitch;
        for (int x = 0; x < m.w; ++x) m.a[size_t(y) * m.w + x] = float(row[x * 4 + 3]) / 255.0f;
    }
    SDL_UnlockSurface(c);
    SDL_FreeSurface(c);
    return m;
}

// Both corners are inclusive. The box starts inside out, so a mask without ink leaves x1 < x0 and
// returns false. Alpha 5/255 = 0.0196 is ignored as too faint, 6/255 counts.
bool inkBounds(const Mask& m, int& x0, int& y0, int& x1, int& y1) {
    x0 = m.w;
    y0 = m.h;
    x1 = -1;
    y1 = -1;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x)
            if (m.a[size_t(y) * m.w + x] > 0.02f) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    return x1 >= x0;
}

// Felzenszwalb & Huttenlocher squared distance transform, one line.
void dt1d(const std::vector<double>& f, int n, std::vector<double>& d, std::vector<int>& v, std::vector<double>& z) {
    const double inf = 1e30;
    // Finds where the parabolas rooted at q and p meet. With f = 0 at both 0 and 2 the result is 4
    // / 4 = 1, halfway. q and p must differ.
    auto cross = [&](int q, int p) {
        return ((f[size_t(q)] + double(q) * q) - (f[size_t(p)] + double(p) * p)) / double(2 * q - 2 * p);
    };
    // Builds the lower envelope: parabola v[k] is the lowest from z[k] to z[k + 1], hence z needs
    // n + 1 entries.
    int k = 0;
    v[0] = 0;
    z[0] = -inf;
    z[1] = inf;
    for (int q = 1; q < n; ++q) {
        double s = cross(q, v[size_t(k)]);
        // Drops parabolas the new one hides. The -1e30 in z[0] ends the loop before k falls below
        // 0, as long as the input stays far smaller; edt feeds at most about 1e20.
        while (s <= z[size_t(k)]) {
            --k;
            s = cross(q, v[size_t(k)]);
        }
        ++k;
        v[size_t(k)] = q;
        z[size_t(k)] = s;
        z[size_t(k) + 1] = inf;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[size_t(k) + 1] < double(q)) ++k;
        int vk = v[size_t(k)];
        d[size_t(q)] = double(q - vk) * double(q - vk) + f[size_t(vk)];
    }
}

// Gives the distance from a pixel centre to the nearest marked one. Columns go first, then rows,
// and the root is taken after both because the second pass needs squared distances. The buffers
// fit the longer side and are reused for all lines.
std::vector<float> edt(const std::vector<uint8_t>& feature, int w, int h) {
    const double inf = 1e20;
    int n = std::max(w, h);
    std::vector<double> f(static_cast<size_t>(n)), d(static_cast<size_t>(n)), z(static_cast<size_t>(n) + 1);
    std::vector<int> v(static_cast<size_t>(n));
    std::vector<double> g(size_t(w) * h);
    for (size_t i = 0; i < g.size(); ++i) g[i] = feature[i] ? 0.0 : inf;
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) f[size_t(y)] = g[size_t(y) * w + x];
        dt1d(f, h, d, v, z);
        for (int y = 0; y < h; ++y) g[size_t(y) * w + x] = d[size_t(y)];
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) f[size_t(x)] = g[size_t(y) * w + x];
        dt1d(f, w, d, v, z);
        for (int x = 0; x < w; ++x) g[size_t(y) * w + x] = std::sqrt(d[size_t(x)]);
    }
    return std::vector<float>(g.begin(), g.end());
}

} // namespace

// Spaces and control characters (up to 32) need no glyph. A font that cannot be opened throws
// instead of returning false.
bool TextShape::fontHas(const std::string& file, const std::string& utf8) {
    TTF_Font* f = font(file, 32);
    for (uint32_t cp : decodeUtf8(utf8))
        if (cp > 32 && !TTF_GlyphIsProvided32(f, cp)) return false;
    return true;
}

TextShape::TextShape(const std::string& file, const std::string& utf8, float cx, float cy, float maxW, float maxH) {
    if (!fontHas(file, utf8)) throw std::runtime_error("font " + file + " lacks a glyph of '" + utf8 + "'");
    // Measure first, then render at about three field pixels per canvas pixel.
    const int probe = 200;
    Mask m = renderMask(file, probe, utf8);
    int x0, y0, x1, y1;
    if (!inkBounds(m, x0, y0, x1, y1)) throw std::runtime_error("text has no ink: " + utf8);
    // Probe ink of 400 x 150 for a box of 80 x 60 gives fit = min(0.2, 0.4) = 0.2 and size 200 *
    // 0.2 * 3 = 120. The ink is then about 240 wide and scale_ about 1/3.
    float fit = std::min(maxW / float(x1 - x0 + 1), maxH / float(y1 - y0 + 1));
    int size = std::clamp(int(std::lround(float(probe) * fit * 3.0f)), 8, 1400);
    m = renderMask(file, size, utf8);
    inkBounds(m, x0, y0, x1, y1);
    float iw = float(x1 - x0 + 1), ih = float(y1 - y0 + 1);
    // Measured again from the real ink, because rounding, the size limits and hinting keep the
    // second render from matching the estimate exactly.
    scale_ = std::min(maxW / iw, maxH / ih);

    // Pad so that outlines and glows far from the ink still see real distances.
    int pad = int(std::ceil(48.0f / scale_)) + 2;
    fw_ = int(iw) + 2 * pad;
    fh_ = int(ih) + 2 * pad;
    std::vector<float> a(size_t(fw_) * fh_, 0.0f);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) a[size_t(y - y0 + pad) * fw_ + (x - x0 + pad)] = m.a[size_t(y) * m.w + x];
    std::vector<uint8_t> in(a.size()), out(a.size());
    for (size_t i = 0; i < a.size(); ++i) {
        in[i] = a[i] >= 0.5f;
        out[i] = !in[i];
    }
    std::vector<float> dIn = edt(in, fw_, fh_);   // distance to nearest inside pixel
    std::vector<float> dOut = edt(out, fw_, fh_); // distance to nearest outside pixel
    field_.resize(a.size());
    for (size_t i = 0; i < a.size(); ++i) {
        // edt measures between centres while the outline lies halfway, hence the 0.5: two
        // neighbours across the edge get -0.5 and 0.5. Partly covered pixels near it then use
        // their coverage, so 0.8 becomes -0.3.
        float d = in[i] ? -(dOut[i] - 0.5f) : (dIn[i] - 0.5f);
        // Sharpen the boundary with the anti-aliased coverage.
        if (a[i] > 0.0f && a[i] < 1.0f && std::fabs(d) <= 1.0f) d = 0.5f - a[i];
        // Stored in canvas pixels, so fill's edge width is the same for any text size.
        field_[i] = d * scale_;
    }
    ox_ = cx - iw * scale_ * 0.5f - float(pad) * scale_;
    oy_ = cy - ih * scale_ * 0.5f - float(pad) * scale_;
    ink_ = Rect{cx - iw * scale_ * 0.5f, cy - ih * scale_ * 0.5f, cx + iw * scale_ * 0.5f, cy + ih * scale_ * 0.5f};
}

// Interpolates between the four nearest samples; the 0.5 is there because samples sit at cell
// centres. Outside the field the distance to its border is added, so values keep growing instead
// of going flat.
float TextShape::operator()(float x, float y) const {
    float fx = (x - ox_) / scale_ - 0.5f;
    float fy = (y - oy_) / scale_ - 0.5f;
    float cxm = std::clamp(fx, 0.0f, float(fw_ - 1));
    float cym = std::clamp(fy, 0.0f, float(fh_ - 1));
    float extra = std::hypot(fx - cxm, fy - cym) * scale_;
    // Stopping at the second-last cell keeps ix + 1 and iy + 1 inside; on the last cell tx or ty
    // is then 1.
    int ix = std::min(int(cxm), fw_ - 2), iy = std::min(int(cym), fh_ - 2);
    float tx = cxm - float(ix), ty = cym - float(iy);
    auto at = [&](int xx, int yy) { return field_[size_t(yy) * fw_ + xx]; };
    float top = lerp(at(ix, iy), at(ix + 1, iy), tx);
    float bot = lerp(at(ix, iy + 1), at(ix + 1, iy + 1), tx);
    return lerp(top, bot, ty) + extra;
}

// std::function needs a copyable target, so copies share one field through the pointer and keep it
// alive.
Sdf textSdf(const std::string& font, const std::string& utf8, float cx, float cy, float maxW, float maxH) {
    auto t = std::make_shared<TextShape>(font, utf8, cx, cy, maxW, maxH);
    return [t](float x, float y) { return (*t)(x, y); };
}

// ---------------------------------------------------------------------------
uint64_t Rng::next() {
    // The state moves by a fixed step and the output is a scrambled copy of it. Unsigned
    // wrap-around is part of the method.
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Takes the top 24 bits, which a float holds exactly, so the largest result is 1 - 2^-24 and never
// rounds up to 1.
float Rng::uniform() { return float(next() >> 40) / float(1ull << 24); }

// The same cell and seed always give the same value, from 0 to 1 inclusive. Casting to unsigned
// makes negative cells and overflow well defined.
static float hashCell(int x, int y, uint32_t seed) {
    uint32_t h = (uint32_t(x) * 0x8da6b343u) ^ (uint32_t(y) * 0xd8163841u) ^ (seed * 0xcb1ab31fu);
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return float(h & 0xffffff) / float(0xffffff);
}

float valueNoise(float x, float y, uint32_t seed, int period) {
    int xi = int(std::floor(x)), yi = int(std::floor(y));
    float tx = x - float(xi), ty = y - float(yi);
    // The second modulo handles negative cells: -1 with period 4 becomes -1 + 4 = 3. A period of 0
    // or less turns wrapping off.
    auto wrap = [period](int v) { return period > 0 ? ((v % period) + period) % period : v; };
    float a = hashCell(wrap(xi), wrap(yi), seed), b = hashCell(wrap(xi + 1), wrap(yi), seed);
    float c = hashCell(wrap(xi), wrap(yi + 1), seed), d = hashCell(wrap(xi + 1), wrap(yi + 1), seed);
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    return lerp(lerp(a, b, tx), lerp(c, d, tx), ty);
}

// The period doubles with the coordinates, so all octaves repeat over the same area. Dividing by
// norm keeps the sum in 0..1; three octaves add up to 0.875. octaves must be at least 1.
float fbm(float x, float y, int octaves, uint32_t seed, int period) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * valueNoise(x, y, seed + uint32_t(o) * 101u, period);
        norm += amp;
        x *= 2;
        y *= 2;
        if (period > 0) period *= 2;
        amp *= 0.5f;
    }
    return sum / norm;
}

// Judged by the error code, because create_directories returns false for a folder that already
// exists, which is a success here.
bool ensureDir(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return !ec;
}

Canvas downscale(const Canvas& src, int w, int h) {
    Canvas out(w, h);
    float sx = float(src.w()) / float(w), sy = float(src.h()) / float(h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float acc[4] = {0, 0, 0, 0};
            int n = 0;
            // Neighbouring output pixels share their cut-off, so no source pixel is counted twice
            // or missed. Ten columns shrunk to four are split 0-1, 2-4, 5-6 and 7-9.
            for (int yy = int(float(y) * sy); yy < int(float(y + 1) * sy); ++yy)
                for (int xx = int(float(x) * sx); xx < int(float(x + 1) * sx); ++xx) {
                    const float* p = &src.raw()[(size_t(yy) * src.w() + xx) * 4];
                    for (int c = 0; c < 4; ++c) acc[c] += p[c];
                    ++n;
                }
            if (!n) continue;
            float a = acc[3] / float(n);
            // The average is premultiplied and set multiplies by alpha, so it is divided out
            // first.
            if (a > 0) out.set(x, y, Col{acc[0] / float(n) / a, acc[1] / float(n) / a, acc[2] / float(n) / a, a});
        }
    return out;
}

} // namespace ag
