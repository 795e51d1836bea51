// Skies, the block body and the glow sprites.
#include "assets.h"

namespace ag {

namespace {

// 4x4 ordered dither, +-0.5 of an 8-bit step: hides banding in the dark
// gradients and still compresses well.
float bayer(int x, int y) {
    static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // The matrix holds 0 to 15 once each, so the offsets average zero over a 4x4 tile and do not
    // shift brightness. For x = 5, y = 0 the masks pick 8, giving 8.5 / 16 - 0.5 = 0.03125.
    return (float(m[y & 3][x & 3]) + 0.5f) / 16.0f - 0.5f;
}

// Adds light instead of blending: b's alpha is ignored, a's is kept, and channels may pass 1.
// drawSky clamps them in its last pass.
Col add(Col a, Col b, float k) { return Col{a.r + b.r * k, a.g + b.g * k, a.b + b.b * k, a.a}; }

} // namespace

SkyStyle skyGreen() {
    SkyStyle s;
    s.deep = hex(0x04201F);
    s.mid = hex(0x0F4F4C);
    s.glow = hex(0x2E9C8A);
    s.haze = hex(0x7FE0C4);
    s.bokeh1 = hex(0xC8FFF0);
    s.bokeh2 = hex(0xFFF3C4);
    s.stars = 40;
    s.seed = 11;
    return s;
}

SkyStyle skyBlue() {
    SkyStyle s;
    s.deep = hex(0x06051C);
    s.mid = hex(0x1B1A5E);
    s.glow = hex(0x4B3B9E);
    s.haze = hex(0xB07CE0);
    s.bokeh1 = hex(0xFFC44A);
    s.bokeh2 = hex(0xFFE7A8);
    // The alpha is the strength of the glow, not transparency: drawSky skips the glow at 0 and
    // otherwise scales both of its weights by it.
    s.warm = hex(0xF0A536, 0.42f);
    s.bokehGain = 2.3f;
    // Fractions of width and height, so at 1024 x 1024 the glow sits near pixel (799, 307).
    s.warmAt = V2{0.78f, 0.30f};
    s.stars = 140;
    s.seed = 23;
    return s;
}

// Paints in passes that read back the pixels before them: gradient and nebula, warm glow, discs,
// stars, dither. The dither has to stay last, since light added after it would not be spread over
// the 8-bit steps.
Canvas drawSky(int w, int h, const SkyStyle& st) {
    Canvas c(w, h);
    const float aspect = float(w) / float(h);
    const int period = 4; // noise cells across the width: the sky wraps left/right
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float u = (x + 0.5f) / float(w), v = (y + 0.5f) / float(h);
            // domain-warped nebula
            float nx = u * period, ny = v * period / aspect;
            // Dividing ny by aspect keeps the noise cells square: at 720 x 1280 a cell is 180 px
            // both ways. The two fields built here only displace the lookup for n, which draws
            // blobs out into curls.
            float wx = fbm(nx + 3.1f, ny + 1.7f, 4, st.seed + 1, period);
            float wy = fbm(nx + 7.3f, ny + 4.2f, 4, st.seed + 2, period);
            float n = fbm(nx + 1.6f * wx, ny + 1.6f * wy, 5, st.seed + 3, 0);
            float neb = smoothstep(0.38f, 0.78f, n);
            // radial falloff: calm bright middle, dark rim
            float dx = (u - 0.5f) * aspect, dy = v - 0.46f;
            // Distance is measured in picture heights, so the bright middle stays round on a tall
            // canvas. In a bottom corner of a square sky r is about 1.02, which leaves almost
            // nothing of centre.
            float r = std::sqrt(dx * dx + dy * dy) / 0.72f;
            float centre = 1.0f - smoothstep(0.0f, 1.05f, r);
            Col col = mix(st.deep, st.mid, centre);
            // Squaring centre pulls the glow inward: the weight is 0.55 in the middle but about
            // 0.14 where centre is 0.5.
            col = mix(col, st.glow, centre * centre * 0.55f);
            col = add(col, st.haze, neb * (0.10f + 0.16f * centre));
            // faint wisps
            float wisp = smoothstep(0.55f, 0.9f, fbm(nx * 2.0f + wx, ny * 2.0f - wy, 4, st.seed + 4, 0));
            col = add(col, st.haze, wisp * 0.05f * centre);
            // The rim starts to darken before centre has run out at 1.05. At r = 1.02 vig is about
            // 0.36, so some 28% of the deep colour is mixed in.
            float vig = smoothstep(0.7f, 1.5f, r);
            col = mix(col, st.deep, vig * 0.8f);
            c.set(x, y, col);
        }
    // a warm glow off to one side (the second sky's golden light)
    if (st.warm.a > 0) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float dx = (x + 0.5f) / float(w) - st.warmAt.x, dy = (y + 0.5f) / float(h) - st.warmAt.y;
                float g = std::exp(-(dx * dx + dy * dy) / (2 * 0.16f * 0.16f));
                Col col = c.get(x, y);
                // Adding keeps the nebula visible through the glow; the mix after it pulls the hue
                // towards the warm colour. With alpha 0.42 the peak weights are 0.252 and 0.21.
                Col lit = add(col, st.warm, g * st.warm.a * 0.6f);
                c.set(x, y, mix(lit, withA(st.warm, 1), g * st.warm.a * 0.5f));
            }
    }
    // bokeh: soft discs of light, added like light on a lens
    Rng rng(st.seed * 977u + 5u);
    // Density follows the area, with 10 discs as a floor: 56 at 1024 x 1024, 50 at 720 x 1280.
    int count = int(46.0f * float(w * h) / (1024.0f * 1024.0f)) + 10;
    for (int i = 0; i < count; ++i) {
        float bx = rng.range(0.0f, float(w));
        float by = rng.range(0.0f, float(h));
        float big = rng.uniform();
        // Radii are given for a width of 1024 and scaled to w. The same big value dims the large
        // discs to 0.55 below, so that they do not swamp the small ones.
        float br = (big < 0.75f ? rng.range(6.0f, 26.0f) : rng.range(30.0f, 80.0f)) * float(w) / 1024.0f;
        float dxn = bx / float(w) - 0.5f, dyn = by / float(h) - 0.5f;
        float fall = 1.0f - smoothstep(0.2f, 0.75f, std::sqrt(dxn * dxn + dyn * dyn));
        // fall fades discs towards the corners, but 0.35 of their strength remains there. With a
        // gain of 2.3 the strongest small disc near the middle reaches 0.16 * 2.3 = 0.368.
        float a = rng.range(0.04f, 0.16f) * (0.35f + 0.65f * fall) * (big < 0.75f ? 1.0f : 0.55f) * st.bokehGain;
        Col bc = rng.uniform() < 0.6f ? st.bokeh1 : st.bokeh2;
        float soft = std::max(2.0f, br * 0.18f);
        // Clipping to the canvas lets a disc hang over an edge with just its visible part painted.
        int x0 = std::max(0, int(bx - br - soft)), x1 = std::min(w, int(bx + br + soft) + 1);
        int y0 = std::max(0, int(by - br - soft)), y1 = std::min(h, int(by + br + soft) + 1);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                float d = sd::circle(x + 0.5f, y + 0.5f, bx, by, br);
                float cov = 1.0f - smoothstep(-soft * 0.5f, soft * 0.5f, d);
                if (cov <= 0) continue;
                // Full at the outline and gone at 35% of the radius inwards, so the disc is
                // brighter at its edge than in its middle, where 0.6 of the light is left.
                float rim = 1.0f - smoothstep(0.0f, br * 0.35f, -d);
                c.set(x, y, add(c.get(x, y), bc, cov * a * (0.6f + 0.4f * rim)));
            }
    }
    // a sprinkle of tiny stars
    for (int i = 0; i < st.stars; ++i) {
        float sx = rng.range(0.0f, float(w)), sy = rng.range(0.0f, float(h));
        float sr = rng.range(0.6f, 1.6f), a = rng.range(0.25f, 0.8f);
        for (int y = std::max(0, int(sy) - 3); y < std::min(h, int(sy) + 4); ++y)
            for (int x = std::max(0, int(sx) - 3); x < std::min(w, int(sx) + 4); ++x) {
                float d = std::hypot(x + 0.5f - sx, y + 0.5f - sy);
                float g = std::exp(-d * d / (2 * sr * sr));
                c.set(x, y, add(c.get(x, y), st.bokeh1, g * a));
            }
    }
    // dither into the 8-bit steps
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Col col = c.get(x, y);
            float d = bayer(x, y) / 255.0f;
            // Clamping comes first, because the added light may have passed 1 and the small offset
            // would then be lost. Alpha is set to 1, so the sky is opaque.
            c.set(x, y, Col{clamp01(col.r) + d, clamp01(col.g) + d, clamp01(col.b) + d, 1});
        }
    return c;
}

namespace {

// The side of a block: ivory layer on top, coloured body below.
Canvas blockSide(Col body, uint32_t seed) {
    const int w = 256, h = 64;
    Canvas c(w, h);
    const float seam = 25.0f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float py = y + 0.5f, px = x + 0.5f;
            Col col;
            if (py < seam) {
                float t = py / seam;
                col = mix(pal::ivoryHi, pal::ivoryLo, t * 0.8f);
                col = mix(col, hex(0xFFFFFF), (1 - smoothstep(0.0f, 3.0f, py)) * 0.5f); // top lip
            } else {
                float t = (py - seam) / (float(h) - seam);
                Col hi = lighten(body, 0.28f), lo = darken(body, 0.35f);
                // The two mixes meet at t = 0.35, where both smoothsteps are flat, so no edge
                // shows in the gradient.
                col = mix(hi, body, smoothstep(0.0f, 0.35f, t));
                col = mix(col, lo, smoothstep(0.35f, 1.0f, t));
                // faint marbling
                // (periodic across the width: the side wraps round the block)
                float m = fbm(px / float(w) * 6.0f, py / 24.0f, 4, seed, 6);
                // Peaks where m is 0.5. The threshold of 0.86 keeps m between 0.43 and 0.57, which
                // traces thin lines along the noise's middle contour.
                float vein = 1.0f - std::fabs(m * 2.0f - 1.0f);
                col = mix(col, lighten(body, 0.35f), smoothstep(0.86f, 0.98f, vein) * 0.12f);
                col = mix(col, darken(body, 0.2f), (1 - smoothstep(0.3f, 0.6f, m)) * 0.15f);
                col = mix(col, darken(body, 0.6f), (1 - smoothstep(0.0f, 2.5f, py - seam)) * 0.55f); // seam groove
            }
            c.set(x, y, col);
        }
    return c;
}

} // namespace

bool genTextures(const std::string& root, const std::string& preview) {
    const std::string dir = root + "/textures";
    ensureDir(dir);
    bool ok = true;
    ok &= drawSky(1024, 1024, skyGreen()).savePng(dir + "/texture.png");
    ok &= drawSky(1024, 1024, skyBlue()).savePng(dir + "/texture2.png");
    ok &= blockSide(pal::jade, 31).savePng(dir + "/block_side.png");
    ok &= blockSide(hex(0x2553B0), 37).savePng(dir + "/block_side_blue.png");

    // soft white glow
    {
        Canvas g(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                float dx = x + 0.5f - 32, dy = y + 0.5f - 32;
                float r2 = dx * dx + dy * dy;
                float a = 0.85f * std::exp(-r2 / (2 * 9.0f * 9.0f)) + 0.15f * std::exp(-r2 / (2 * 3.0f * 3.0f));
                a *= 1.0f - smoothstep(26.0f, 32.0f, std::sqrt(r2));
                g.set(x, y, Col{1, 1, 1, clamp01(a)});
            }
        ok &= g.savePng(dir + "/sparkle.png");
    }
    // selection ring: block-shaped glow with a clear middle
    {
        Canvas s(kFaceW, kFaceH);
        const float cx = kFaceW * 0.5f, cy = kFaceH * 0.5f;
        for (int y = 0; y < kFaceH; ++y)
            for (int x = 0; x < kFaceW; ++x) {
                float d = sd::box(x + 0.5f, y + 0.5f, cx, cy, cx - 14, cy - 14, 24);
                float sig = d > 0 ? 7.0f : 16.0f;
                float glow = std::exp(-d * d / (2 * sig * sig));
                float line = clamp01(6.5f - std::fabs(d));
                float core = clamp01(2.5f - std::fabs(d));
                Col col = mix(hex(0xFFC21A), hex(0xFF9A10), clamp01(std::fabs(d) / 24.0f));
                col = mix(col, hex(0xFFF4C8), core);
                s.set(x, y, withA(col, clamp01(glow * 0.8f + line)));
            }
        ok &= s.savePng(dir + "/select.png");
    }
    // keyboard focus ring: a hard white line in a dark border just inside the block's outline,
    // clear elsewhere, so it reads on light and dark tiles and beside every glow
    {
        Canvas f(kFaceW, kFaceH);
        const float cx = kFaceW * 0.5f, cy = kFaceH * 0.5f;
        for (int y = 0; y < kFaceH; ++y)
            for (int x = 0; x < kFaceW; ++x) {
                // wide enough to stay a few pixels thick on a phone's 40-pixel tile
                float d = std::fabs(sd::box(x + 0.5f, y + 0.5f, cx, cy, cx - 22, cy - 22, 24));
                float core = clamp01(11.0f - d);
                float border = clamp01(20.0f - d);
                f.set(x, y, withA(mix(hex(0x14213D), hex(0xFFFFFF), core), border));
            }
        ok &= f.savePng(dir + "/focus.png");
    }
    // free-block marker: a soft green rim just inside the block's outline, clear in the
    // middle so the face picture stays readable on every free block
    {
        Canvas m(kFaceW, kFaceH);
        const float cx = kFaceW * 0.5f, cy = kFaceH * 0.5f;
        for (int y = 0; y < kFaceH; ++y)
            for (int x = 0; x < kFaceW; ++x) {
                float d = sd::box(x + 0.5f, y + 0.5f, cx, cy, cx - 12, cy - 12, 22);
                float sig = d > 0 ? 5.0f : 11.0f;
                float glow = std::exp(-d * d / (2 * sig * sig));
                float line = clamp01(3.5f - std::fabs(d));
                Col col = mix(hex(0x3EE07A), hex(0xE9FFEF), clamp01(2.0f - std::fabs(d)) * 0.6f);
                m.set(x, y, withA(col, clamp01(glow * 0.55f + line * 0.8f)));
            }
        ok &= m.savePng(dir + "/mark.png");
    }
    // hint highlight: a light sky-blue wash over the whole face under a bright rim and a
    // wide glow, unlike the green free rim and the amber selection
    {
        Canvas h(kFaceW, kFaceH);
        const float cx = kFaceW * 0.5f, cy = kFaceH * 0.5f;
        for (int y = 0; y < kFaceH; ++y)
            for (int x = 0; x < kFaceW; ++x) {
                float d = sd::box(x + 0.5f, y + 0.5f, cx, cy, cx - 13, cy - 13, 24);
                float sig = d > 0 ? 6.0f : 20.0f;
                float glow = std::exp(-d * d / (2 * sig * sig));
                float line = clamp01(5.0f - std::fabs(d));
                float wash = d < 0 ? 0.2f : 0.0f;
                Col col = mix(hex(0x56C8FF), hex(0xEAF8FF), clamp01(2.5f - std::fabs(d)) * 0.8f);
                h.set(x, y, withA(col, clamp01(std::max(wash, glow * 0.7f) + line * 0.9f)));
            }
        ok &= h.savePng(dir + "/hint.png");
    }
    if (!preview.empty()) {
        ensureDir(preview);
        downscale(drawSky(1024, 1024, skyGreen()), 512, 512).savePng(preview + "/sky1_half.png");
    }
    return ok;
}

} // namespace ag
