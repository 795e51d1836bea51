// The campaign map's background: a painted landscape along the map's road, drawn as one
// loop and cut into tiles that repeat seamlessly upwards. The road comes from the game's
// own description of it (scenes/MapPath.h), so the nodes stand on it.
#include "assets.h"
#include "scenes/MapPath.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ag {

namespace {

namespace mp = scenes::mappath;

// Half the map's reference resolution: flat cartoon shapes stay crisp enough and the
// tiles stay small.
constexpr float kRefPerPx = 2.0f;
// Canvas size in pixels. The height is built from whole tiles, so cutting the loop at the end
// leaves no remainder.
constexpr int kW = int(mp::kWidth / kRefPerPx);
constexpr int kTileH = int(mp::kTileHeight / kRefPerPx);
constexpr int kH = kTileH * mp::kTileCount;

// Canvas rows run down from the loop's top; the map's y runs up from its bottom.
float refY(float py) { return (float(kH) - py) * kRefPerPx; }
// Column of the road's centre at a canvas row: the row is turned into map units for roadX, and the
// offset it returns is scaled back to pixels from the canvas's middle.
float roadPx(float py) { return float(kW) * 0.5f + mp::roadX(refY(py)) / kRefPerPx; }
float roadSlope(float py) { return (roadPx(py + 1.0f) - roadPx(py - 1.0f)) * 0.5f; }
// Approximates the distance at right angles to the road by shrinking the sideways gap with the
// road's slope. With a slope of 1 and a gap of 10 pixels the result is about 7.1, so a slanting
// stretch keeps its width instead of looking thinner.
float roadDistance(float px, float py) {
    const float s = roadSlope(py);
    return std::fabs(px - roadPx(py)) / std::sqrt(1.0f + s * s);
}

// In canvas pixels. Painting the road and keeping things off it both use this value, so they
// change together.
constexpr float kRoadHalfWidth = 17.0f;

// The three landscapes of the loop, bottom to top: bamboo meadows, blossom and lakes,
// pine hills. Each tile is mostly one of them; they blend at the tiles' edges.
enum Theme { kMeadow, kBlossom, kHills, kThemes };

// Distance on a circle of length 1, for phases from 0 to 1: 0.95 and 0.05 are 0.1 apart, not 0.9.
float periodicDistance(float a, float b) {
    float d = std::fabs(a - b);
    return std::min(d, 1.0f - d);
}

// Gives each landscape's share at a canvas row; the shares add up to 1. The centres lie at 1/6,
// 1/2 and 5/6 of the loop, each with a bell curve of width 0.11. At a centre its own landscape has
// about 98 percent, and halfway between two centres both have about half. The periodic distance
// makes the loop's top and bottom rows agree.
void themeWeights(float py, float w[kThemes]) {
    const float phase = refY(py) / (mp::kTileHeight * mp::kTileCount);
    float sum = 0;
    for (int k = 0; k < kThemes; ++k) {
        const float d = periodicDistance(phase, (float(k) + 0.5f) / float(kThemes));
        w[k] = std::exp(-d * d / (2 * 0.11f * 0.11f));
        sum += w[k];
    }
    for (int k = 0; k < kThemes; ++k) w[k] /= sum;
}

// The two ends of a landscape's grass ramp; paintGround picks bands between them.
struct Ground {
    Col light, dark;
};
// Indexed by Theme, so the rows must keep the order of that enum.
const Ground kGround[kThemes] = {
    {hex(0xA3D070), hex(0x5E9C4A)},
    {hex(0xB2D97C), hex(0x6FA955)},
    {hex(0xBCC47E), hex(0x7E9352)},
};

// Shapes are filled with hard edges: flat colours with hard edges keep the tiles small,
// and the map is drawn magnified and filtered, which softens them again.
void fill(Canvas& c, const Sdf& sdf, const Paint& paint, const Rect& box) {
    // Only pixels inside the box are tested, so a box must enclose its whole shape or the shape is
    // cut off. Clipping to the canvas leaves the loops empty for a box that lies wholly outside,
    // which lets callers paint wrapped copies without checking them first.
    const int x0 = std::max(0, int(std::floor(box.x0))), y0 = std::max(0, int(std::floor(box.y0)));
    const int x1 = std::min(c.w(), int(std::ceil(box.x1))), y1 = std::min(c.h(), int(std::ceil(box.y1)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Samples at the pixel's centre. The distance is negative inside the shape and is
            // handed on to the paint, which can use it to shade towards the edge.
            const float px = float(x) + 0.5f, py = float(y) + 0.5f, d = sdf(px, py);
            if (d < 0) c.blend(x, y, paint(px, py, d), 1.0f);
        }
}
void fill(Canvas& c, const Sdf& sdf, Col col, const Rect& box) {
    fill(
        c, sdf, [col](float, float, float) { return col; }, box);
}

void paintGround(Canvas& c) {
    constexpr float cell = 135.0f; // divides the loop's height: the noise wraps with it
    // Number of noise cells in the loop's height, after which the noise has to repeat for the top
    // to meet the bottom.
    const int period = int(float(kH) / cell);
    for (int y = 0; y < kH; ++y) {
        float w[kThemes];
        // The shares depend on the row alone, so both grass colours are mixed once per row and
        // reused across it.
        themeWeights(float(y) + 0.5f, w);
        Col light{0, 0, 0, 1}, dark{0, 0, 0, 1};
        for (int k = 0; k < kThemes; ++k) {
            light = Col{light.r + kGround[k].light.r * w[k], light.g + kGround[k].light.g * w[k],
                        light.b + kGround[k].light.b * w[k], 1};
            dark = Col{dark.r + kGround[k].dark.r * w[k], dark.g + kGround[k].dark.g * w[k],
                       dark.b + kGround[k].dark.b * w[k], 1};
        }
        for (int x = 0; x < kW; ++x) {
            const float u = (float(x) + 0.5f) / cell, v = (float(y) + 0.5f) / cell;
            // Flat bands of grass, as a painted map has them: few colours keep the picture small.
            const float n = smoothstep(0.25f, 0.75f, fbm(u, v, 3, 501, period));
            // Turns the noise into one of four steps: 0, 1/3, 2/3 or 1. For n = 0.6, 2.4 is
            // floored to 2 and gives 2/3. The cap matters when n is exactly 1, which would
            // otherwise give 4/3 and overshoot the light colour.
            const float band = std::min(3.0f, std::floor(n * 4.0f)) / 3.0f;
            Col col = mix(dark, light, band);
            c.set(x, y, col);
        }
    }
}

// ---- water ---------------------------------------------------------------------------

Sdf pondShape(float cx, float cy, float rx, float ry, uint32_t seed) {
    // Stretches the ellipse's radii by up to 13 percent with the angle. The factors 3 and 5 must
    // stay whole numbers, or the outline would show a step on the left, where atan2 jumps from pi
    // to -pi.
    return [=](float x, float y) {
        const float a = std::atan2(y - cy, x - cx);
        const float wobble =
            1.0f + 0.08f * std::sin(3 * a + float(seed)) + 0.05f * std::sin(5 * a + 2.0f * float(seed));
        return sd::ellipse(x, y, cx, cy, rx * wobble, ry * wobble);
    };
}

void paintPond(Canvas& c, float cx, float cy, float rx, float ry, uint32_t seed) {
    // Leaves room for the 13 percent wobble and the bank around it.
    const Rect box{cx - rx * 1.3f - 12, cy - ry * 1.3f - 12, cx + rx * 1.3f + 12, cy + ry * 1.3f + 12};
    Sdf pond = pondShape(cx, cy, rx, ry, seed);
    // Subtracting 6 from the distance grows the pond by that much. The sand goes down first and
    // the water covers its middle, leaving a rim as the bank.
    fill(
        c, [&](float x, float y) { return pond(x, y) - 6; }, hex(0xD8C48A), box);
    // The water darkens from the pond's top to its bottom and turns paler over the last 7 pixels
    // before the shore, where d climbs from -7 to 0.
    fill(
        c, pond,
        [=](float, float y, float d) {
            Col deep = mix(hex(0x4FA6D6), hex(0x2F7FB3), clamp01((y - (cy - ry)) / (2 * ry)));
            return mix(deep, hex(0x9FD8F0), smoothstep(-7, 0, d) * 0.7f);
        },
        box);
    // a glint and lily pads
    fill(
        c,
        [=](float x, float y) { return sd::ellipse(x, y, cx - rx * 0.35f, cy - ry * 0.35f, rx * 0.22f, ry * 0.08f); },
        Col{1, 1, 1, 0.35f}, box);
    Rng rng(seed * 31 + 7);
    for (int i = 0; i < 3; ++i) {
        const float a = rng.range(0, 2 * kPi), r = rng.range(0.3f, 0.65f);
        const float px = cx + std::cos(a) * rx * r, py = cy + std::sin(a) * ry * r, s = rng.range(4.5f, 7.0f);
        fill(
            c,
            [=](float x, float y) {
                // Cuts a narrow slot from the pad's centre out through its right side.
                return sd::subtract(sd::circle(x, y, px, py, s),
                                    sd::box(x, y, px + s * 0.6f, py - s * 0.2f, s * 0.6f, 1.2f));
            },
            hex(0x4E9A46), box);
    }
}

// A brook across the map, with a wooden bridge where the road crosses it.
float brookY(float x, float y0) { return y0 + 18.0f * std::sin(x / 70.0f) + 9.0f * std::sin(x / 29.0f + 1.3f); }

void paintBrook(Canvas& c, float y0) {
    // The middle line swings at most 27 pixels from y0, and the sloping bank adds about 20 more,
    // so 60 holds the whole brook.
    const Rect box{0, y0 - 60, float(kW), y0 + 60};
    auto dist = [=](float x, float y) {
        // Same slope correction as for the road, but turned round: the brook runs across, so the
        // gap is measured vertically.
        const float e = 1.0f, s = (brookY(x + e, y0) - brookY(x - e, y0)) * 0.5f;
        return std::fabs(y - brookY(x, y0)) / std::sqrt(1 + s * s);
    };
    fill(
        c, [&](float x, float y) { return dist(x, y) - 17; }, hex(0xCDB983), box);
    // Water reaches 12 pixels from the middle line and the sand below it 17, which leaves a bank
    // of 5 on each side.
    fill(
        c, [&](float x, float y) { return dist(x, y) - 12; },
        [&](float x, float y, float d) {
            const float ripple = 0.5f + 0.5f * std::sin(x / 9.0f + y / 3.0f);
            return mix(mix(hex(0x3E93C8), hex(0x5DB2DE), ripple * 0.5f), hex(0xA6DDF2), smoothstep(-4, 0, d) * 0.6f);
        },
        box);
}

// Centres the bridge where the road meets the brook and turns it to follow the road. It goes on
// after paintRoad, since the deck has to cover the road's surface.
void paintBridge(Canvas& c, float y0) {
    // The road crosses the brook near its middle line.
    float py = y0;
    // Closes in on the crossing by repetition: take the road's column at the current row, then the
    // brook's row at that column. Both curves bend, so there is no direct formula to use here.
    for (int i = 0; i < 6; ++i) py = brookY(roadPx(py), y0);
    const float px = roadPx(py), tilt = std::atan(roadSlope(py));
    const float ca = std::cos(tilt), sa = std::sin(tilt);
    // Turns canvas coordinates into the bridge's own, with u across the road and v along it. A
    // step along the road, in proportion sin(tilt) to cos(tilt), changes v only.
    auto local = [=](float x, float y, float& u, float& v) {
        u = (x - px) * ca - (y - py) * sa;
        v = (x - px) * sa + (y - py) * ca;
    };
    const Rect box{px - 60, py - 60, px + 60, py + 60};
    Sdf deck = [=](float x, float y) {
        float u, v;
        local(x, y, u, v);
        // Half sizes: 22 across covers the road with its border, which ends at 20, and 24 along
        // reaches past the brook's bank at 17.
        return sd::box(u, v, 0, 0, 22, 24, 3);
    };
    // Sampling the deck at x - 3, y - 4 moves the shadow 3 pixels right and 4 down.
    fill(
        c, [&](float x, float y) { return deck(x - 3, y - 4); }, Col{0, 0, 0, 0.3f}, box);
    fill(c, deck, hex(0x7A4E2A), box);
    fill(
        c, [&](float x, float y) { return deck(x, y) + 2; },
        [=](float x, float y, float) {
            float u, v;
            local(x, y, u, v);
            // Planks repeat every 8 pixels along the road, the first 1.2 being the dark gap. On
            // the deck v stays within 24 of zero, so adding 40 keeps the sum positive and the
            // pattern does not mirror at the middle.
            const float plank = std::fmod(std::fabs(v + 40.0f), 8.0f);
            return plank < 1.2f ? hex(0x8A5C33) : mix(hex(0xC8955A), hex(0xB07D47), clamp01((u + 20) / 40));
        },
        box);
    for (float side : {-1.0f, 1.0f}) {
        Sdf rail = [=](float x, float y) {
            float u, v;
            local(x, y, u, v);
            return sd::box(u, v, side * 23, 0, 3, 26, 2);
        };
        fill(c, rail, hex(0x5E3A1E), box);
    }
}

// ---- the road ------------------------------------------------------------------------

void paintRoad(Canvas& c) {
    // A fixed seed places the same pebbles on every run.
    Rng rng(909);
    for (int y = 0; y < kH; ++y) {
        const float py = float(y) + 0.5f, centre = roadPx(py);
        // The 8 extra pixels hold the 3-pixel border and the wider cut a row makes through a
        // slanting road. They suffice up to a slope of about 0.75; a steeper road would need a
        // wider scan.
        const int x0 = std::max(0, int(centre - kRoadHalfWidth - 8)),
                  x1 = std::min(kW, int(centre + kRoadHalfWidth + 8));
        for (int x = x0; x < x1; ++x) {
            const float d = roadDistance(float(x) + 0.5f, py);
            // Unlike the shapes painted with fill, the road has soft edges. The border covers
            // fully up to 19 pixels from the centre and fades out at 20.
            const float edge = clamp01(kRoadHalfWidth + 3.0f - d);
            if (edge <= 0) continue;
            c.blend(x, y, hex(0x9C7A45), edge);
            // The surface fades from 16 to 17 pixels, on top of the border, and its colour darkens
            // from the middle outwards.
            const float inner = clamp01(kRoadHalfWidth - d);
            if (inner > 0) c.blend(x, y, mix(hex(0xE9D29C), hex(0xD9BC7E), d / kRoadHalfWidth), inner);
        }
    }
    // pebbles along the way
    for (int i = 0; i < kH / 6; ++i) {
        // The offset stays within 13 pixels of the centre, so even the largest pebble keeps off
        // the border.
        const float py = rng.range(0, float(kH)), off = rng.range(-kRoadHalfWidth + 4, kRoadHalfWidth - 4);
        const float px = roadPx(py) + off, r = rng.range(1.2f, 2.4f);
        const Rect box{px - 4, py - 4, px + 4, py + 4};
        fill(
            c, [=](float x, float y) { return sd::circle(x, y, px, py, r); }, hex(0xB89A66), box);
    }
}

// ---- things on the land ----------------------------------------------------------------

enum Kind { kTree, kBlossomTree, kPine, kBamboo, kBush, kRock, kHouse, kPagoda, kMountain };

// Something standing on the land. Its x and y mark the foot on the ground, from which it is drawn
// upwards, and size scales its proportions. The seed drives its random details, so painting it
// again at another height gives the same picture.
struct Thing {
    Kind kind;
    float x, y, size;
    uint32_t seed;
};

// Two flat tones, lit from the upper left, as a painted map shades its things.
Paint shaded(Col hi, Col lo, float cx, float cy, float r) {
    return [=](float x, float y, float) {
        // Grows downwards and, half as fast, to the right. The tone flips in a narrow band around
        // 0.1: with r = 20 the centre gives 0 and takes hi, while a point 4 pixels lower gives 0.2
        // and takes 85 percent of lo.
        const float k = ((x - cx) * 0.5f + (y - cy)) / r;
        return mix(hi, lo, smoothstep(-0.05f, 0.05f, k - 0.1f) * 0.85f + 0.15f * clamp01(k * 0.5f + 0.5f) * 0.0f);
    };
}

// Flat dark ellipse at a thing's foot, moved right by a quarter of its width to suit light from
// the left. Callers paint it first so that the thing covers it.
void groundShadow(Canvas& c, float x, float y, float rx, float ry, const Rect& box) {
    fill(
        c, [=](float px, float py) { return sd::ellipse(px, py, x + rx * 0.25f, y, rx, ry); },
        Col{0.05f, 0.18f, 0.05f, 0.3f}, box);
}

// Paints a round tree from back to front: shadow, trunk, outline, crown, highlight. The crown is a
// union of four circles scattered by the seed, and hides the top of the trunk.
void paintCanopy(Canvas& c, const Thing& t, Col hi, Col lo, Col outline) {
    const float s = t.size;
    const Rect box{t.x - s * 1.6f, t.y - s * 2.0f, t.x + s * 1.6f, t.y + s * 0.8f};
    groundShadow(c, t.x, t.y + s * 0.1f, s * 0.95f, s * 0.35f, box);
    fill(
        c, [=](float x, float y) { return sd::box(x, y, t.x, t.y - s * 0.3f, s * 0.13f, s * 0.35f, 2); }, hex(0x6B4423),
        box);
    Rng rng(t.seed);
    std::vector<V2> blobs;
    blobs.reserve(4);
    for (int i = 0; i < 4; ++i)
        blobs.push_back({t.x + rng.range(-0.45f, 0.45f) * s, t.y - s * 0.9f + rng.range(-0.35f, 0.3f) * s});
    const float r = s * 0.55f;
    Sdf crown = [=](float x, float y) {
        float d = 1e9f;
        // The smallest of the distances gives the union of the circles.
        for (const V2& b : blobs) d = std::min(d, sd::circle(x, y, b.x, b.y, r));
        return d;
    };
    // The crown grown by 2 pixels; the crown itself then covers all but that rim.
    fill(
        c, [&](float x, float y) { return crown(x, y) - 2; }, outline, box);
    fill(c, crown, shaded(hi, lo, t.x, t.y - s * 0.9f, s), box);
    fill(
        c,
        [&](float x, float y) {
            // The larger of two distances is their overlap. The highlight stays 3 pixels inside
            // the crown and within a circle at its upper left.
            return std::max(crown(x, y) + 3, sd::circle(x, y, t.x - s * 0.3f, t.y - s * 1.25f, s * 0.45f));
        },
        Col{1, 1, 1, 0.16f}, box);
}

void paintPine(Canvas& c, const Thing& t) {
    const float s = t.size;
    const Rect box{t.x - s, t.y - s * 2.6f, t.x + s, t.y + s * 0.6f};
    groundShadow(c, t.x, t.y, s * 0.7f, s * 0.26f, box);
    fill(
        c, [=](float x, float y) { return sd::box(x, y, t.x, t.y - s * 0.2f, s * 0.1f, s * 0.25f, 1); }, hex(0x5A3A1E),
        box);
    // Three tiers from the bottom up, each narrower and painted over the one below. A tier is 0.95
    // of the size tall but the next starts only 0.55 higher, so they overlap without gaps.
    for (int i = 0; i < 3; ++i) {
        const float base = t.y - s * (0.35f + 0.55f * float(i)), w = s * (0.75f - 0.17f * float(i));
        std::vector<V2> tri{{t.x - w, base}, {t.x, base - s * 0.95f}, {t.x + w, base}};
        // Subtracting 1.5 rounds the triangle's corners; the outline below grows it by the same
        // amount again.
        Sdf shape = [tri](float x, float y) { return sd::polygon(x, y, tri) - 1.5f; };
        fill(
            c, [&](float x, float y) { return shape(x, y) - 1.5f; }, hex(0x1E4A30), box);
        fill(c, shape, shaded(hex(0x5FA56A), hex(0x2C6B45), t.x, base - s * 0.5f, s * 0.6f), box);
    }
}

void paintBamboo(Canvas& c, const Thing& t) {
    const float s = t.size;
    const Rect box{t.x - s * 1.4f, t.y - s * 3.0f, t.x + s * 1.4f, t.y + s * 0.6f};
    groundShadow(c, t.x, t.y, s * 0.9f, s * 0.25f, box);
    Rng rng(t.seed);
    const int stalks = 4 + int(rng.uniform() * 3);
    for (int i = 0; i < stalks; ++i) {
        const float x = t.x + rng.range(-0.7f, 0.7f) * s, top = t.y - s * rng.range(1.8f, 2.7f);
        const float lean = rng.range(-0.12f, 0.12f) * s;
        const V2 a{x, t.y}, b{x + lean, top};
        // A dark stroke under a thinner light one leaves an outline along both sides of the stalk.
        fill(
            c, [=](float px, float py) { return sd::segment(px, py, a, b, 3.6f); }, hex(0x3F7A2E), box);
        fill(
            c, [=](float px, float py) { return sd::segment(px, py, a, b, 2.4f); }, hex(0x9BD064), box);
        // Joints at 0.2, 0.42, 0.64 and 0.86 of the stalk, placed along its lean.
        for (float k = 0.2f; k < 1.0f; k += 0.22f) {
            const V2 n{a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k};
            fill(
                c, [=](float px, float py) { return sd::box(px, py, n.x, n.y, 3.6f, 0.9f); }, hex(0x4E8A35), box);
        }
        // leaves near the top
        for (int l = 0; l < 3; ++l) {
            const float k = rng.range(0.6f, 1.0f), dir = rng.uniform() < 0.5f ? -1.0f : 1.0f;
            const V2 n{a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k};
            const V2 tip{n.x + dir * s * 0.55f, n.y - s * rng.range(0.0f, 0.25f)};
            fill(
                c, [=](float px, float py) { return sd::segment(px, py, n, tip, 2.6f); }, hex(0x5FA840), box);
        }
    }
}

void paintBush(Canvas& c, const Thing& t, Col hi, Col lo) {
    const float s = t.size;
    const Rect box{t.x - s * 1.6f, t.y - s * 1.4f, t.x + s * 1.6f, t.y + s * 0.6f};
    groundShadow(c, t.x, t.y, s * 1.1f, s * 0.3f, box);
    // Three overlapping circles joined by taking the smallest distance.
    Sdf shape = [=](float x, float y) {
        return std::min({sd::circle(x, y, t.x - s * 0.5f, t.y - s * 0.35f, s * 0.5f),
                         sd::circle(x, y, t.x + s * 0.45f, t.y - s * 0.3f, s * 0.45f),
                         sd::circle(x, y, t.x, t.y - s * 0.6f, s * 0.55f)});
    };
    fill(
        c, [&](float x, float y) { return shape(x, y) - 1.5f; }, darken(lo, 0.35f), box);
    fill(c, shape, shaded(hi, lo, t.x, t.y - s * 0.5f, s * 0.6f), box);
    Rng rng(t.seed);
    // The seed decides whether this bush carries yellow dots.
    if (rng.uniform() < 0.5f)
        for (int i = 0; i < 4; ++i) {
            const float px = t.x + rng.range(-0.7f, 0.7f) * s, py = t.y - s * rng.range(0.3f, 0.8f);
            fill(
                c, [=](float x, float y) { return sd::circle(x, y, px, py, 1.8f); }, hex(0xF6E27A), box);
        }
}

void paintRock(Canvas& c, const Thing& t) {
    const float s = t.size;
    const Rect box{t.x - s * 1.5f, t.y - s * 1.5f, t.x + s * 1.5f, t.y + s * 0.7f};
    groundShadow(c, t.x, t.y, s * 1.0f, s * 0.3f, box);
    Rng rng(t.seed);
    std::vector<V2> pts;
    for (int i = 0; i < 7; ++i) {
        // The angles run from pi to 2 pi. Rows grow downwards, so a negative sine points up and
        // the seven points form an arch from left to right, uneven through r. The polygon closes
        // along a nearly flat bottom.
        const float a = kPi + kPi * float(i) / 6.0f;
        const float r = s * rng.range(0.75f, 1.05f);
        pts.push_back({t.x + std::cos(a) * r, t.y - s * 0.1f + std::sin(a) * r * 0.8f});
    }
    Sdf shape = [pts](float x, float y) { return sd::polygon(x, y, pts) - 2.0f; };
    fill(
        c, [&](float x, float y) { return shape(x, y) - 1.5f; }, hex(0x55534C), box);
    fill(c, shape, shaded(hex(0xC9C6BA), hex(0x807D72), t.x, t.y - s * 0.4f, s * 0.7f), box);
}

// Builds a house of one floor or a pagoda of three, each floor with its own walls, door and roof.
// Painting goes upwards, and base carries the foot of the next floor.
void paintHouse(Canvas& c, const Thing& t, bool pagoda) {
    const float s = t.size;
    const Rect box{t.x - s * 1.6f, t.y - s * 2.6f, t.x + s * 1.6f, t.y + s * 0.6f};
    groundShadow(c, t.x, t.y, s * 1.2f, s * 0.3f, box);
    const int floors = pagoda ? 3 : 1;
    float base = t.y;
    for (int f = 0; f < floors; ++f) {
        // Floors narrow as they rise: 0.8, 0.65 and 0.5 of the size.
        const float w = s * (0.8f - 0.15f * float(f)), h = s * (pagoda ? 0.45f : 0.6f);
        fill(
            c, [=](float x, float y) { return sd::box(x, y, t.x, base - h * 0.5f, w * 0.8f, h * 0.5f, 1); },
            hex(0x4A3526), box);
        // Light walls, 1.5 pixels smaller on each side, so the dark box behind shows as a frame.
        fill(
            c,
            [=](float x, float y) { return sd::box(x, y, t.x, base - h * 0.5f, w * 0.8f - 1.5f, h * 0.5f - 1.5f, 1); },
            hex(0xF3E6C8), box);
        fill(
            c, [=](float x, float y) { return sd::box(x, y, t.x, base - h * 0.35f, w * 0.18f, h * 0.35f, 1); },
            hex(0x7A4A2A), box);
        const float roofBase = base - h, roofW = w * 1.25f, roofH = s * (pagoda ? 0.32f : 0.55f);
        std::vector<V2> roof{{t.x - roofW, roofBase + 2},
                             {t.x - roofW * 0.55f, roofBase - roofH},
                             {t.x + roofW * 0.55f, roofBase - roofH},
                             {t.x + roofW, roofBase + 2}};
        Sdf shape = [roof](float x, float y) { return sd::polygon(x, y, roof); };
        fill(
            c, [&](float x, float y) { return shape(x, y) - 1.5f; }, hex(0x5A1410), box);
        fill(c, shape, shaded(hex(0xE0553F), hex(0xA3271C), t.x, roofBase - roofH * 0.5f, roofW), box);
        // The next floor starts 60 percent up this roof, so its walls cover the roof's top and no
        // gap shows between them.
        base = roofBase - roofH * 0.6f;
    }
}

void paintMountain(Canvas& c, const Thing& t) {
    const float s = t.size;
    const Rect box{t.x - s * 1.3f, t.y - s * 1.3f, t.x + s * 1.3f, t.y + s * 0.3f};
    Rng rng(t.seed);
    // The seed moves the summit sideways by up to 15 percent of the size; the hill, its lit side
    // and the snow all follow it.
    const V2 peak{t.x + rng.range(-0.15f, 0.15f) * s, t.y - s * 1.1f};
    std::vector<V2> hill{{t.x - s * 1.2f, t.y},
                         {peak.x - s * 0.15f, peak.y + s * 0.06f},
                         peak,
                         {peak.x + s * 0.12f, peak.y + s * 0.08f},
                         {t.x + s * 1.2f, t.y}};
    Sdf shape = [hill](float x, float y) { return sd::polygon(x, y, hill); };
    fill(
        c, [&](float x, float y) { return shape(x, y) - 2; }, hex(0x4E4B40), box);
    // Splits the hill at the summit's column, the left side lit and the right in shade.
    fill(
        c, shape, [=](float x, float, float) { return x < peak.x ? hex(0xA39C84) : hex(0x7E7862); }, box);
    // Uses the hill's own three summit points, so the cap follows the skyline; the other points
    // form its jagged lower edge.
    std::vector<V2> snow{{peak.x - s * 0.33f, peak.y + s * 0.32f},
                         {peak.x - s * 0.15f, peak.y + s * 0.06f},
                         peak,
                         {peak.x + s * 0.12f, peak.y + s * 0.08f},
                         {peak.x + s * 0.3f, peak.y + s * 0.3f},
                         {peak.x + s * 0.12f, peak.y + s * 0.24f},
                         {peak.x - s * 0.05f, peak.y + s * 0.34f},
                         {peak.x - s * 0.2f, peak.y + s * 0.26f}};
    fill(
        c, [snow](float x, float y) { return sd::polygon(x, y, snow); }, hex(0xF7F8F4), box);
}

void paintThing(Canvas& c, const Thing& t) {
    switch (t.kind) {
    case kTree:
        paintCanopy(c, t, hex(0x7CC35A), hex(0x2F7A3A), hex(0x1F4F27));
        break;
    case kBlossomTree:
        paintCanopy(c, t, hex(0xFFC9DC), hex(0xD7678F), hex(0x8E3357));
        break;
    case kPine:
        paintPine(c, t);
        break;
    case kBamboo:
        paintBamboo(c, t);
        break;
    case kBush:
        paintBush(c, t, hex(0x8CCB60), hex(0x3E8A3E));
        break;
    case kRock:
        paintRock(c, t);
        break;
    case kHouse:
        paintHouse(c, t, false);
        break;
    case kPagoda:
        paintHouse(c, t, true);
        break;
    case kMountain:
        paintMountain(c, t);
        break;
    }
}

// Scatters the land's things clear of the road, the water and each other; the loop wraps,
// so a thing near the top edge also stands below the bottom edge.
struct Scatter {
    // Things accepted so far. clear() tests against them, so each must be added before the next
    // place is tried.
    std::vector<Thing> things;
    // Boxes around the ponds and brooks, in canvas pixels.
    std::vector<Rect> keepOut;

    // Tells whether a circle of radius r at this place is free. It only tests; the caller adds the
    // thing.
    bool clear(float x, float y, float r) const {
        // Room for half the road, the thing and 6 pixels more: a radius of 8 needs a distance of
        // at least 31.
        if (roadDistance(x, y) < kRoadHalfWidth + r + 6) return false;
        for (const Rect& k : keepOut)
            if (x + r > k.x0 && x - r < k.x1 && y + r > k.y0 && y - r < k.y1) return false;
        for (const Thing& t : things) {
            float dy = std::fabs(t.y - y);
            // Measures across the loop's seam when that is shorter, so things at rows 5 and kH - 5
            // count as 10 apart.
            dy = std::min(dy, float(kH) - dy);
            // Lets neighbours overlap a little: sizes 30 and 20 need 45 pixels between them, not
            // 50.
            if (std::hypot(t.x - x, dy) < (t.size + r) * 0.9f) return false;
        }
        return true;
    }
};

// Turns a number from 0 to 1 into a kind by cumulative limits. In the meadow these give 40 percent
// bamboo, 32 trees, 18 bushes and 10 rocks. The default case is the hills.
Kind pickKind(Theme theme, float u) {
    switch (theme) {
    case kMeadow:
        return u < 0.4f ? kBamboo : u < 0.72f ? kTree : u < 0.9f ? kBush : kRock;
    case kBlossom:
        return u < 0.38f ? kBlossomTree : u < 0.62f ? kTree : u < 0.88f ? kBush : kRock;
    default:
        return u < 0.5f ? kPine : u < 0.78f ? kRock : kBush;
    }
}

// Draws a size in canvas pixels for the kinds pickKind returns. The other kinds get theirs from
// genMap, and the default takes no number from rng.
float kindSize(Kind kind, Rng& rng) {
    switch (kind) {
    case kTree:
    case kBlossomTree:
        return rng.range(22, 30);
    case kPine:
        return rng.range(20, 27);
    case kBamboo:
        return rng.range(18, 24);
    case kBush:
        return rng.range(11, 16);
    case kRock:
        return rng.range(10, 16);
    default:
        return 24;
    }
}

} // namespace

// Paints the whole loop on one canvas and saves it as tiles. Later paint covers earlier, so the
// order matters: ground, water, road, bridges, flowers, then standing things. Places are chosen
// from fixed seeds in a single sequence; one more or one fewer draw from rng shifts everything
// chosen after it.
bool genMap(const std::string& root) {
    Canvas c(kW, kH);
    paintGround(c);

    Scatter scatter;
    // Water first: two ponds by the road's side and a brook with its bridge in each tile.
    struct Pond {
        float x, y, rx, ry;
    };
    // Rows count from the canvas top in tile heights, so larger values lie nearer the loop's
    // bottom.
    const Pond ponds[] = {{150, float(kTileH) * 2.6f, 62, 34},
                          {610, float(kTileH) * 2.25f, 54, 30},
                          {600, float(kTileH) * 1.45f, 70, 38},
                          {140, float(kTileH) * 1.2f, 58, 32},
                          {160, float(kTileH) * 0.35f, 64, 36}};
    uint32_t seed = 1;
    for (const Pond& p : ponds) {
        // Leaves out a pond the road comes too near, as may happen when the road's course changes.
        // A pond 62 wide on each side needs 89 pixels from the centre line.
        if (roadDistance(p.x, p.y) < p.rx + kRoadHalfWidth + 10) continue;
        paintPond(c, p.x, p.y, p.rx, p.ry, seed++);
        scatter.keepOut.push_back({p.x - p.rx - 10, p.y - p.ry - 10, p.x + p.rx + 10, p.y + p.ry + 10});
    }
    // Brooks cross halfway between two nodes, never under one.
    std::vector<float> brooks;
    // nodeY is in map units from the bottom, so it is halved and taken from the canvas height.
    // Subtracting half a node spacing more moves the brook up the map, as rows grow downwards.
    for (int between : {2, 12})
        brooks.push_back(float(kH) - mp::nodeY(between) / kRefPerPx - mp::kNodeSpacing * 0.5f / kRefPerPx);
    for (float y0 : brooks) {
        paintBrook(c, y0);
        // Spans the full width; 48 covers the brook's swing together with its bank.
        scatter.keepOut.push_back({0, y0 - 48, float(kW), y0 + 48});
    }
    paintRoad(c);
    for (float y0 : brooks) paintBridge(c, y0);

    // Landmarks: mountains at the hills' far sides, a pagoda and two houses.
    Rng rng(4242);
    // Rows within the canvas's first tile, which is the top of the loop.
    const float hillsTop = float(kTileH) * 0.15f, hillsBottom = float(kTileH) * 0.85f;
    for (int i = 0; i < 6; ++i) {
        const float y = hillsTop + (hillsBottom - hillsTop) * float(i) / 5.0f;
        // One candidate near each side per step. A braced list is evaluated from left to right,
        // which fixes the order of the two draws.
        for (float x : {rng.range(40, 120), rng.range(630, 710)})
            if (scatter.clear(x, y, 60))
                scatter.things.push_back({kMountain, x, y, rng.range(60, 80), uint32_t(rng.next() & 0xffff)});
    }
    const Thing landmarks[] = {{kPagoda, 620, float(kTileH) * 0.55f, 30, 1},
                               {kHouse, 130, float(kTileH) * 1.7f, 24, 2},
                               {kHouse, 630, float(kTileH) * 2.78f, 22, 3}};
    for (Thing t : landmarks) {
        // Moves a blocked landmark down in steps of 12 pixels, 40 at most. The loop can also end
        // without a free place, so the test is repeated and the landmark is then left out.
        for (int tries = 0; tries < 40 && !scatter.clear(t.x, t.y, t.size * 1.3f); ++tries) t.y += 12;
        if (scatter.clear(t.x, t.y, t.size * 1.3f)) scatter.things.push_back(t);
    }

    // The limit of 250 includes mountains and landmarks; the limit on tries ends the loop when
    // little room is left.
    for (int tries = 0; tries < 9000 && scatter.things.size() < 250; ++tries) {
        const float x = rng.range(10, float(kW) - 10), y = rng.range(0, float(kH));
        float w[kThemes];
        themeWeights(y, w);
        float u = rng.uniform();
        Theme theme = kHills;
        for (int k = 0; k < kThemes; ++k) {
            // Picks a landscape by its share. With shares 0.5, 0.5 and 0 and u = 0.7, the first
            // fails, u drops to 0.2 and the second is taken. If rounding leaves u past the last
            // share, theme keeps its starting value, the hills.
            if (u < w[k]) {
                theme = Theme(k);
                break;
            }
            u -= w[k];
        }
        const Kind kind = pickKind(theme, rng.uniform());
        const float size = kindSize(kind, rng);
        // The size is drawn first because the test needs it, so a rejected try uses up random
        // numbers too.
        if (!scatter.clear(x, y, size)) continue;
        scatter.things.push_back({kind, x, y, size, uint32_t(rng.next() & 0xffff)});
    }

    // Flowers in small clusters on the meadows and among the blossom.
    for (int i = 0; i < 140; ++i) {
        const float x = rng.range(10, float(kW) - 10), y = rng.range(0, float(kH));
        float w[kThemes];
        themeWeights(y, w);
        // Flowers fade out with the landscape: none where the hills have more than 60 percent.
        if (w[kHills] > 0.6f || !scatter.clear(x, y, 8)) continue;
        const Col petals[] = {hex(0xFFFFFF), hex(0xF7D94C), hex(0xF29AC0), hex(0xE86A5A)};
        const Col petal = petals[rng.next() % 4];
        for (int k = 0; k < 5; ++k) {
            const float px = x + rng.range(-9, 9), py = y + rng.range(-6, 6);
            for (float dy : {-float(kH), 0.0f, float(kH)}) {
                // Each petal is painted at three heights a loop apart, so one cut off at the top
                // edge continues at the bottom. Copies off the canvas are clipped by fill.
                const Rect box{px - 4, py + dy - 4, px + 4, py + dy + 4};
                fill(
                    c, [=](float ax, float ay) { return sd::circle(ax, ay, px, py + dy, 2.0f); }, petal, box);
            }
        }
    }

    // Sorts by foot from top to bottom, so things nearer the viewer are painted later and cover
    // those behind.
    std::sort(scatter.things.begin(), scatter.things.end(), [](const Thing& a, const Thing& b) { return a.y < b.y; });
    for (const Thing& t : scatter.things)
        for (float dy : {-float(kH), 0.0f, float(kH)}) {
            // The same wrapping for whole things: a tree rooted just below the top edge loses its
            // crown there, and the copy one loop lower paints that crown at the bottom.
            Thing copy = t;
            copy.y += dy;
            paintThing(c, copy);
        }

    // Cut into tiles: tile 0 is the loop's bottom.
    bool ok = true;
    for (int k = 0; k < mp::kTileCount; ++k) {
        Canvas tile(kW, kTileH);
        // Shifts the loop up so that this tile's rows land on the small canvas. With three tiles,
        // tile 0 moves it by two tile heights and shows the lowest third.
        tile.draw(c, 0, -(kH - kTileH * (k + 1)));
        // A tile that fails to save makes the result false, but the remaining tiles are still
        // written.
        ok &= tile.savePng(root + "/ui/map_" + std::to_string(k) + ".png");
    }
    return ok;
}

} // namespace ag
