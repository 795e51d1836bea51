// Block faces: the pictures printed on the ivory top of every block.
//
// Faces 1..19 are all a single-sided game deals, so they come from as many
// different families and colours as possible: dragons, winds, bright
// symbols, the one-dot medallion, the bamboo shoot and the yin-yang. Faces
// 20..39 add the counted suits (dots 2-9, bamboo 2-9) and four more symbols.
#include "assets.h"

#include <cstdio>
#include <fstream>

namespace ag {
namespace {

// Float copies of the face size and its centre, so that shape code works in pixels without casts.
// x grows to the right and y grows downwards, so CY - 74 lies above the centre.
constexpr float W = kFaceW, H = kFaceH;
constexpr float CX = W * 0.5f, CY = H * 0.5f;

const Col kRed = hex(0xC8232C);
const Col kGreen = hex(0x1D8A4B);
const Col kBlue = hex(0x1F57B8);
const Col kNavy = hex(0x1C3A8E);
const Col kSky = hex(0x2A93DC);
const Col kTeal = hex(0x0F8088);
const Col kGold = hex(0xE6A514);
const Col kOrange = hex(0xEC7216);
const Col kPink = hex(0xE0458F);
const Col kViolet = hex(0x7B3DBE);
const Col kPlum = hex(0x9C3FB0);
const Col kInk = hex(0x25242C);
const Col kDkGreen = hex(0x17703F);
const Col kCrimson = hex(0xB51F30);
const Col kMaroon = hex(0x8E2446);
const Col kRoyal = hex(0x2F5FD8);
const Col kIndigo = hex(0x3A3F9E);
const Col kLime = hex(0x6BAF1E);
const Col kSunRed = hex(0xE4481C);

Sdf shifted(const Sdf& s, float dx, float dy) {
    return [s, dx, dy](float x, float y) { return s(x - dx, y - dy); };
}

// Distances are negative inside a shape, so adding to them pulls the edge inwards: with by = 2.5,
// a point 2 pixels inside reads +0.5 and now counts as outside.
Sdf inset(const Sdf& s, float by) {
    return [s, by](float x, float y) { return s(x, y) + by; };
}

Rect grow(Rect r, float by) { return Rect{r.x0 - by, r.y0 - by, r.x1 + by, r.y1 + by}; }

// An enamel-inlay look: soft shadow on the ivory, a darker rim, a body with a
// vertical gradient and a gloss on its upper half.
void enamel(Canvas& c, const Sdf& s, Col base, Rect box, float rim = 2.5f) {
    // The 14 extra pixels leave room for the shadow, which is moved down by 3.5 and blurred over
    // 6.
    Rect big = grow(box, 14);
    // The shadow goes first because the fills that follow have to cover it where the shape itself
    // lies.
    c.fill(shifted(s, 1.5f, 3.5f), Col{0.35f, 0.25f, 0.08f, 0.30f}, 6.0f, &big);
    // The whole shape is painted dark here. The body painted next is inset by rim, so what stays
    // visible of this fill is a border of that width.
    c.fill(s, darken(base, 0.42f), 1.0f, &big);
    Col top = lighten(base, 0.20f), bot = darken(base, 0.10f);
    // The gradients run from the top to the bottom of box, so the box has to fit the shape closely
    // and have some height: a loose box shows just part of the gradient. For a box from 100 to
    // 200, y = 150 is halfway, and clamp01 holds the end colours for pixels beyond it.
    float y0 = box.y0, y1 = box.y1;
    c.fill(
        inset(s, rim), [=](float, float y, float) { return mix(top, bot, clamp01((y - y0) / (y1 - y0))); }, 1.0f, &big);
    // The gloss is strongest at the top, with alpha 0.22, and is gone at 55 % of the height: for a
    // box from 100 to 300 it ends at y = 210. It is inset 3 pixels more than the body and has a
    // softer edge, so it does not touch the rim.
    float ymid = y0 + (y1 - y0) * 0.55f;
    c.fill(
        inset(s, rim + 3.0f),
        [=](float, float y, float) {
            return Col{1, 1, 1, 0.22f * (1.0f - smoothstep(y0, ymid, y))};
        },
        4.0f, &big);
}

// bold > 0 thickens thin glyphs so they still read on a small block.
void enamelText(Canvas& c, const std::string& font, const std::string& text, Col base, float cx, float cy, float mw,
                float mh, float rim = 2.5f, float bold = 0) {
    // The text is fitted into a box smaller by bold on each side, because the next line grows the
    // glyph by that amount again: mw = 190 with bold = 3 is fitted to 184 and comes out at most
    // 190 wide. The shape is held by a shared pointer, so copies of the lambda share one TextShape
    // and keep it alive.
    auto t = std::make_shared<TextShape>(font, text, cx, cy, mw - 2 * bold, mh - 2 * bold);
    Sdf s = [t, bold](float x, float y) { return (*t)(x, y) - bold; };
    // The ink box grows with the glyph, which keeps the gradient and the gloss matched to the
    // thickened outline.
    enamel(c, s, base, grow(t->inkBox(), bold), rim);
}

// ---- ivory ground -----------------------------------------------------------
void ivoryGround(Canvas& c) {
    const float r = 26;
    for (int y = 0; y < c.h(); ++y)
        for (int x = 0; x < c.w(); ++x) {
            // Samples are taken at pixel centres, half a pixel in from the corner.
            float px = x + 0.5f, py = y + 0.5f;
            // The shade runs mostly downwards and slightly to the right. The divisor is the value
            // of the sum at the bottom right corner, so t covers 0 to 1 over the face.
            float t = clamp01((px * 0.35f + py) / (W * 0.35f + H));
            Col col = mix(pal::ivoryHi, mix(pal::ivory, pal::ivoryLo, 0.55f), t);
            // gentle dome: brighter in the middle, warmer towards the rim
            float e = -sd::box(px, py, CX, CY, CX, CY, r); // distance inside the edge
            // edge is 1 on the rim and beyond the rounded corners, where e is negative, and falls
            // to 0 from 16 pixels inwards.
            float edge = 1.0f - smoothstep(0.0f, 16.0f, e);
            col = mix(col, hex(0xE2D2A8), edge * 0.55f);
            // This writes each pixel of the canvas, corners included, so the ground has to be laid
            // before a symbol is drawn; run later, it would wipe the symbol out.
            c.set(x, y, col);
        }
    // thin rounded inner border: a groove with a light lip under it
    Sdf border = [](float x, float y) { return sd::ring(sd::box(x, y, CX, CY, CX - 13, CY - 13, 20), 1.3f); };
    Sdf lip = [](float x, float y) { return sd::ring(sd::box(x, y, CX, CY + 1.6f, CX - 13, CY - 13, 20), 1.0f); };
    // The lip sits 1.6 pixels lower than the border and is painted before it, so the groove covers
    // its upper part and leaves a light line below.
    c.fill(lip, Col{1, 1, 1, 0.7f});
    c.fill(border, hex(0xC9B27E, 0.95f));
}

// ---- dots -----------------------------------------------------------------
void coin(Canvas& c, float cx, float cy, float r, Col col) {
    Sdf s = [=](float x, float y) { return sd::circle(x, y, cx, cy, r); };
    Rect box{cx - r, cy - r, cx + r, cy + r};
    // The rim scales with the coin: radius 50 gives 3.5 pixels. Below a radius of about 26 the
    // floor of 1.8 takes over.
    enamel(c, s, col, box, std::max(1.8f, r * 0.07f));
    Rect b2 = grow(box, 2);
    // ivory ring and centre: the classic coin look
    c.fill([=](float x, float y) { return sd::ring(sd::circle(x, y, cx, cy, r * 0.60f), r * 0.085f); },
           withA(pal::ivoryHi, 0.95f), 1.0f, &b2);
    c.fill([=](float x, float y) { return sd::circle(x, y, cx, cy, r * 0.20f); }, withA(pal::ivoryHi, 0.95f), 1.0f,
           &b2);
}

// Draws the dots for n from 1 to 9. One dot is a picture of its own and returns early; the other
// counts fill a list of coins that the loop at the end paints. Another n leaves the list empty and
// draws nothing.
void dots(Canvas& c, int n) {
    struct D {
        float x, y, r;
        Col c;
    };
    std::vector<D> v;
    switch (n) {
    case 1: {
        // the big medallion
        float r = 84;
        // The medallion is three discs of radius 84, 56 and 28, painted from the largest to the
        // smallest so that each leaves a ring of the one below. The pips of a ring are drawn
        // before the next disc but lie clear of it.
        Sdf outer = [=](float x, float y) { return sd::circle(x, y, CX, CY, r); };
        enamel(c, outer, kBlue, Rect{CX - r, CY - r, CX + r, CY + r}, 3);
        // Twelve pips, 30 degrees apart. Radius 70 is the middle of the blue ring between 56 and
        // 84, so pips of radius 7 cover 63 to 77.
        for (int i = 0; i < 12; ++i) {
            float a = float(i) * kPi / 6;
            float px = CX + 70 * std::cos(a), py = CY + 70 * std::sin(a);
            c.fill([=](float x, float y) { return sd::circle(x, y, px, py, 7); }, pal::ivoryHi);
        }
        Sdf mid = [=](float x, float y) { return sd::circle(x, y, CX, CY, 56); };
        enamel(c, mid, kGreen, Rect{CX - 56, CY - 56, CX + 56, CY + 56}, 2.5f);
        // Eight pips, 45 degrees apart and turned by half a step, so that none sits straight up,
        // down or sideways. They cover radii 33.5 to 46.5, inside the green ring between 28 and
        // 56.
        for (int i = 0; i < 8; ++i) {
            float a = float(i) * kPi / 4 + kPi / 8;
            V2 p{CX + 40 * std::cos(a), CY + 40 * std::sin(a)};
            c.fill([=](float x, float y) { return sd::circle(x, y, p.x, p.y, 6.5f); }, pal::ivoryHi);
        }
        Sdf in = [=](float x, float y) { return sd::circle(x, y, CX, CY, 28); };
        enamel(c, in, kRed, Rect{CX - 28, CY - 28, CX + 28, CY + 28}, 2);
        c.fill([=](float x, float y) { return sd::circle(x, y, CX, CY, 8); }, pal::ivoryHi);
        return;
    }
    case 2:
        v = {{CX, CY - 74, 50, kGreen}, {CX, CY + 74, 50, kBlue}};
        break;
    case 3:
        v = {{CX - 60, CY - 90, 40, kBlue}, {CX, CY, 40, kRed}, {CX + 60, CY + 90, 40, kGreen}};
        break;
    case 4:
        v = {{CX - 50, CY - 60, 42, kBlue},
             {CX + 50, CY - 60, 42, kGreen},
             {CX - 50, CY + 60, 42, kGreen},
             {CX + 50, CY + 60, 42, kBlue}};
        break;
    case 5:
        v = {{CX - 56, CY - 78, 36, kBlue},
             {CX + 56, CY - 78, 36, kGreen},
             {CX, CY, 36, kRed},
             {CX - 56, CY + 78, 36, kGreen},
             {CX + 56, CY + 78, 36, kBlue}};
        break;
    case 6:
        // Three rows of two, at CY - 94, CY and CY + 94; the top row is green and the other two
        // are red.
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 2; ++k)
                v.push_back({CX + (k ? 46.f : -46.f), CY + float(r - 1) * 94, 36, r == 0 ? kGreen : kRed});
        break;
    case 7:
        v = {{CX - 58, CY - 112, 28, kGreen}, {CX, CY - 80, 28, kGreen}, {CX + 58, CY - 48, 28, kGreen}};
        // Four red coins at CY + 30 and CY + 100, below the slanting line of three green ones.
        for (int r = 0; r < 2; ++r)
            for (int k = 0; k < 2; ++k) v.push_back({CX + (k ? 44.f : -44.f), CY + 30 + float(r) * 70, 31, kRed});
        break;
    case 8:
        // Subtracting 1.5 centres the four rows on the face: they land at CY - 108, CY - 36, CY +
        // 36 and CY + 108.
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 2; ++k) v.push_back({CX + (k ? 45.f : -45.f), CY + (float(r) - 1.5f) * 72, 31, kBlue});
        break;
    case 9: {
        const Col rows[3] = {kBlue, kRed, kGreen};
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k) v.push_back({CX + float(k - 1) * 64, CY + float(r - 1) * 94, 29, rows[r]});
        break;
    }
    }
    for (const D& d : v) coin(c, d.x, d.y, d.r, d.c);
}

// ---- bamboo ---------------------------------------------------------------
void stick(Canvas& c, float cx, float cy, float length, float width, Col col, float tilt = 0) {
    float hw = width * 0.5f, hl = length * 0.5f;
    float ca = std::cos(tilt), sa = std::sin(tilt);
    // local frame: u across, v along the stick
    auto local = [=](float x, float y, float& u, float& v) {
        // Turns the sample point back by tilt around the stick's centre, so the shapes below can
        // be described as if the stick stood upright. As y grows downwards, a positive tilt leans
        // the top of the stick to the right.
        float dx = x - cx, dy = y - cy;
        u = dx * ca + dy * sa;
        v = -dx * sa + dy * ca;
    };
    Sdf body = [=](float x, float y) {
        float u, v;
        local(x, y, u, v);
        // slightly waisted stick between nodes
        float wv = hw * (0.86f + 0.14f * std::fabs(std::cos(v / hl * kPi)));
        // The half-width wv is full at the middle and both ends, where the nodes sit, and 0.86 of
        // that halfway between them: a stick 32 wide has a half-width of 16 at the nodes and about
        // 13.8 at the waist. This works because the cosine's size is 1 at v = 0 and v = hl, and 0
        // at v = hl / 2.
        return sd::box(u, v, 0, 0, wv, hl, hw * 0.8f);
    };
    // Half the length plus half the width is at least half the stick's diagonal, so this square
    // holds the stick at whatever tilt it has.
    float ext = hl + hw;
    Rect box{cx - ext, cy - ext, cx + ext, cy + ext};
    // This box ignores the tilt, which keeps the gradient on the stick's own height. A stick of
    // 114 by 28 tilted by 0.22 reaches about 26 pixels sideways, still within the 28 that enamel's
    // margin gives it; a much steeper tilt would pass that.
    enamel(c, body, col, Rect{cx - hw, cy - hl, cx + hw, cy + hl}, 2.2f);
    // nodes: dark band with a light lip, at both ends and the middle
    for (int i = -1; i <= 1; ++i) {
        // The end nodes are pulled in from the tips by 0.55 of the half-width: for a stick of 122
        // by 32 they lie 52.2 pixels from the middle instead of 61.
        float nv = float(i) * (hl - hw * 0.55f);
        Sdf node = [=](float x, float y) {
            float u, v;
            local(x, y, u, v);
            // The larger of two distances is the overlap of two shapes. The band is cut to the
            // body grown by 0.8, so it follows the stick's side and stands out from it by no more
            // than that.
            return std::max(sd::box(u, v, 0, nv, hw * 1.08f, 2.6f, 2.0f), body(x, y) - 0.8f);
        };
        c.fill(node, darken(col, 0.45f), 1.0f, &box);
        Sdf lipS = [=](float x, float y) {
            float u, v;
            local(x, y, u, v);
            // The lip lies 4.2 pixels further down the stick than its band and is cut to the body
            // shrunk by 2, which keeps it off the dark rim.
            return std::max(sd::box(u, v, 0, nv + 4.2f, hw * 0.8f, 1.2f, 1.0f), body(x, y) + 2.0f);
        };
        c.fill(lipS, Col{1, 1, 1, 0.35f}, 1.0f, &box);
    }
    // a highlight streak down the left side
    Sdf streak = [=](float x, float y) {
        float u, v;
        local(x, y, u, v);
        // A negative u is the left side in the stick's own frame, so the streak tilts with it. It
        // stops 1.1 half-widths short of both tips, clear of the rounded ends.
        return sd::box(u, v, -hw * 0.42f, 0, hw * 0.12f, hl - hw * 1.1f, hw * 0.12f);
    };
    c.fill(streak, Col{1, 1, 1, 0.30f}, 1.5f, &box);
}

// Draws the bamboo for n from 1 to 9. The single shoot has its own picture and returns early; the
// other counts are rows of sticks. Another n matches no case and draws nothing.
void bamboo(Canvas& c, int n) {
    const float L = 122, Wd = 32;
    switch (n) {
    case 1: {
        // a young bamboo shoot with two leaves
        auto leaf = [&](V2 base, float ang, float l, float w, Col col) {
            // a lens: the overlap of two circles through base and tip
            V2 dir{std::cos(ang), std::sin(ang)}, nrm{-dir.y, dir.x};
            V2 tip = base + dir * l, mid = base + dir * (l * 0.5f);
            // s is how far the leaf bulges to each side, and R is the radius of the arc through
            // base and tip with that bulge. For a leaf of 100 by 28, s = 14 and R = (2500 + 196) /
            // 28, about 96.3. The width w must be above zero, as s is a divisor.
            float s = w * 0.5f, R = (l * l * 0.25f + s * s) / (2 * s);
            // The centres lie R - s to either side of the leaf's middle, 82.3 in the same example,
            // so each circle reaches just 14 pixels past the middle line on the far side.
            V2 c1 = mid + nrm * (R - s), c2 = mid - nrm * (R - s);
            Sdf lens = [=](float x, float y) {
                return std::max(sd::circle(x, y, c1.x, c1.y, R), sd::circle(x, y, c2.x, c2.y, R));
            };
            // The box spans base to tip and is padded by s on all sides, because the leaf may
            // point in any direction and its bulge can then stick out in x and in y.
            Rect bb{std::min(base.x, tip.x) - s, std::min(base.y, tip.y) - s, std::max(base.x, tip.x) + s,
                    std::max(base.y, tip.y) + s};
            enamel(c, lens, col, bb, 2.0f);
            // The rib starts 6 pixels from the base and ends at 85 % of the length, short of the
            // point where the leaf becomes too narrow for it.
            V2 rib = base + dir * (l * 0.85f);
            c.fill([=](float x, float y) { return sd::segment(x, y, base + dir * 6.0f, rib, 1.3f); },
                   Col{1, 1, 1, 0.45f});
        };
        // Both angles point upwards, as a negative sine means up here: the first leaf goes to the
        // right, the second to the left. They are drawn before the sticks, which then cover the
        // bases 12 pixels off the centre line.
        leaf({CX + 12, CY - 44}, -0.55f, 100, 28, hex(0x3FA45B));
        leaf({CX - 12, CY + 34}, kPi + 0.5f, 92, 26, hex(0x2E9450));
        stick(c, CX, CY - 64, 104, 46, kGreen);
        stick(c, CX, CY + 54, 122, 46, kGreen);
        // a red band tying the shoot
        Sdf tie = [](float x, float y) { return sd::box(x, y, CX, CY - 6, 30, 8, 3); };
        // The upper stick ends at CY - 12 and the lower one starts at CY - 7. The band covers CY -
        // 14 to CY + 2 and is painted last, so it hides the gap; moving a stick means checking
        // that it still does.
        enamel(c, tie, kRed, Rect{CX - 30, CY - 14, CX + 30, CY + 2}, 1.5f);
        return;
    }
    case 2:
        stick(c, CX, CY - 72, L, Wd, kGreen);
        stick(c, CX, CY + 72, L, Wd, kGreen);
        break;
    case 3:
        stick(c, CX, CY - 72, L, Wd, kGreen);
        stick(c, CX - 42, CY + 72, L, Wd, kGreen);
        stick(c, CX + 42, CY + 72, L, Wd, kGreen);
        break;
    case 4:
        // The colour is green where row and column have the same index and blue elsewhere, so
        // equal colours stand diagonally.
        for (int r = 0; r < 2; ++r)
            for (int k = 0; k < 2; ++k)
                stick(c, CX + (k ? 44.f : -44.f), CY + (r ? 72.f : -72.f), L, Wd, r == k ? kGreen : kBlue);
        break;
    case 5:
        for (int r = 0; r < 2; ++r)
            for (int k = 0; k < 2; ++k) stick(c, CX + (k ? 60.f : -60.f), CY + (r ? 76.f : -76.f), 112, 30, kGreen);
        stick(c, CX, CY, 150, 30, kRed);
        break;
    case 6:
        for (int r = 0; r < 2; ++r)
            for (int k = 0; k < 3; ++k)
                stick(c, CX + float(k - 1) * 58, CY + (r ? 72.f : -72.f), L, 30, r ? kBlue : kGreen);
        break;
    case 7:
        // The three rows of 86-pixel sticks are centred at CY - 100, CY - 4 + 8 and CY + 100, so
        // the group reaches from CY - 143 to CY + 143 with gaps of 18 and 10 pixels.
        stick(c, CX, CY - 100, 86, 30, kRed);
        for (int r = 0; r < 2; ++r)
            for (int k = 0; k < 3; ++k) stick(c, CX + float(k - 1) * 58, CY + 4 + float(r) * 96, 86, 30, kGreen);
        break;
    case 8:
        // two rows of four, each row leaning into an M and a W
        for (int r = 0; r < 2; ++r)
            for (int k = 0; k < 4; ++k) {
                // In the upper row the second stick leans its top to the left and the third to the
                // right, which gives the M. The lower row flips both signs and gives the W. The
                // outer sticks stay upright.
                float tilt = (k == 1 ? -0.22f : k == 2 ? 0.22f : 0.0f) * (r ? -1.f : 1.f);
                stick(c, CX + (float(k) - 1.5f) * 49, CY + (r ? 72.f : -72.f), L - 8, 28, r ? kBlue : kGreen, tilt);
            }
        break;
    case 9:
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                stick(c, CX + float(k - 1) * 58, CY + float(r - 1) * 96, 84, 30, k == 1 ? kRed : kGreen);
        break;
    }
}

// ---- dragons, winds, symbols ---------------------------------------------
void redDragon(Canvas& c) {
    // a box crossed by a tall bar
    Sdf s = [](float x, float y) {
        float boxRing = sd::ring(sd::box(x, y, CX, CY - 8, 70, 50, 10), 12);
        float bar = sd::box(x, y, CX, CY, 14, 128, 6);
        // The smaller of two distances joins the shapes into one, so enamel draws a single rim
        // around both and no line where the bar crosses the box.
        return std::min(boxRing, bar);
    };
    enamel(c, s, kRed, Rect{CX - 82, CY - 128, CX + 82, CY + 128}, 2.5f);
}

void greenDragon(Canvas& c) {
    // a dragon coiled around its red pearl: a swirl thinning towards the tail
    std::vector<V2> pts;
    // The curve starts straight above the origin and makes 1.3 turns (2.6 times pi) while its
    // radius grows from 40 to 94. The factor 1.22 stretches it to suit a face taller than it is
    // wide.
    for (int i = 0; i <= 240; ++i) {
        float t = float(i) / 240.0f;
        float ang = t * 2.6f * kPi - kPi * 0.5f;
        float r = 40 + 54 * t;
        pts.push_back({r * std::cos(ang), r * std::sin(ang) * 1.22f});
    }
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (V2 p : pts) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // A spiral is lopsided around its own origin, so its bounding box is measured and off moves
    // the middle of that box to the middle of the face.
    V2 off{CX - (x0 + x1) * 0.5f, CY - (y0 + y1) * 0.5f};
    for (V2& p : pts) p = p + off;
    Sdf s = [pts](float x, float y) {
        float best = 1e9f;
        for (size_t i = 1; i < pts.size(); ++i) {
            // t runs from nearly 0 at the inner end to nearly 1 at the outer one, so the
            // half-thickness shrinks from about 20 to about 9. The index starts at 1 because each
            // piece joins a point to the one before it.
            float t = float(i) / float(pts.size());
            best = std::min(best, sd::segment(x, y, pts[i - 1], pts[i], 20.0f - 11.0f * t));
        }
        return best;
    };
    enamel(c, s, kGreen, Rect{CX - 100, CY - 120, CX + 100, CY + 120}, 2.5f);
    // The spiral was built around (0, 0) and then moved by off, so off is now its origin, and the
    // pearl sits there rather than at the centre of the face.
    V2 pc = off;
    Sdf pearl = [pc](float x, float y) { return sd::circle(x, y, pc.x, pc.y, 20); };
    enamel(c, pearl, kRed, Rect{pc.x - 20, pc.y - 20, pc.x + 20, pc.y + 20}, 2);
}

void blueDragon(Canvas& c) {
    Sdf outer = [](float x, float y) { return sd::ring(sd::box(x, y, CX, CY, 82, 124, 14), 9); };
    enamel(c, outer, kBlue, Rect{CX - 90, CY - 132, CX + 90, CY + 132}, 2);
    Sdf inner = [](float x, float y) {
        float r = sd::ring(sd::box(x, y, CX, CY, 52, 94, 8), 4.5f);
        // corner studs
        float st = 1e9f;
        // The two low bits of i choose the corner: bit 0 gives left or right, bit 1 top or bottom,
        // so i = 2 is the lower left.
        for (int i = 0; i < 4; ++i)
            st = std::min(st, sd::box(x, y, CX + (i & 1 ? 52.f : -52.f), CY + (i & 2 ? 94.f : -94.f), 11, 11, 3));
        return std::min(r, st);
    };
    enamel(c, inner, kSky, Rect{CX - 62, CY - 104, CX + 62, CY + 104}, 1.5f);
}

void yinYang(Canvas& c) {
    const float R = 86;
    Sdf disc = [=](float x, float y) { return sd::circle(x, y, CX, CY, R); };
    Rect box{CX - R, CY - R, CX + R, CY + R};
    enamel(c, disc, kRed, box, 3);
    // the dark half: right half-disc plus the upper small disc minus the lower one
    Sdf dark = [=](float x, float y) {
        // CX - x is negative right of the centre line, so the larger of the two distances keeps
        // the right half of a disc 3 pixels smaller than the red one, which leaves a red border.
        float half = std::max(sd::circle(x, y, CX, CY, R - 3), CX - x);
        float up = sd::circle(x, y, CX, CY - R / 2, R / 2 - 1.5f);
        float down = sd::circle(x, y, CX, CY + R / 2, R / 2 - 1.5f);
        // Taking the larger of one distance and the negative of another cuts the second shape out
        // of the first. The upper disc is joined on before the lower one is cut away.
        return std::max(std::min(half, up), -down);
    };
    // With a rim this thin the body covers nearly all of the darker outline, so no border shows
    // along the curve between the halves.
    enamel(c, dark, kInk, box, 0.01f);
    // Each eye has the colour of the opposite half: red in the dark upper lobe, dark in the red
    // lower one. They come last so that neither half covers them.
    c.fill([=](float x, float y) { return sd::circle(x, y, CX, CY - R / 2, 13); }, kRed);
    c.fill([=](float x, float y) { return sd::circle(x, y, CX, CY + R / 2, 13); }, kInk);
}

void wind(Canvas& c, const char* letter, Col col) {
    // W is a wide letter, and fitting it into 170 pixels would make it lower than the other three,
    // so it gets 212.
    float mw = letter[0] == 'W' ? 212 : 170;
    enamelText(c, "DejaVuSans-Bold.ttf", letter, col, CX, CY, mw, 200, 3);
    // small red compass diamond under the letter
    Sdf d = [](float x, float y) { return (std::fabs(x - CX) + std::fabs(y - (CY + 134))) * 0.7071f - 9; };
    // The factor 0.7071 turns the sum of both offsets into the true distance from a slanted edge,
    // so rims have an even width. The tips lie 9 / 0.7071, about 12.7 pixels, from the centre.
    enamel(c, d, kRed, Rect{CX - 12, CY + 122, CX + 12, CY + 146}, 1.5f);
}

void symbol(Canvas& c, const char* glyph, Col col, float mw = 188, float mh = 220, float bold = 0) {
    enamelText(c, "DejaVuSans.ttf", glyph, col, CX, CY, mw, mh, 3, bold);
}

void sun(Canvas& c) {
    const int rays = 12;
    Sdf r = [](float x, float y) {
        float best = 1e9f;
        for (int i = 0; i < rays; ++i) {
            float a = float(i) * 2 * kPi / rays;
            V2 d{std::cos(a), std::sin(a)}, n{-d.y, d.x};
            V2 c0{CX, CY};
            // Long rays with an even index alternate with shorter ones, so the first ray, which
            // points right, is a long one; rays has to stay even for this to close up around the
            // circle.
            float ro = (i % 2) ? 84.f : 100.f;
            std::vector<V2> tri{c0 + d * ro, c0 + d * 52.0f + n * 15.0f, c0 + d * 52.0f - n * 15.0f};
            // Subtracting 2 grows the triangle by 2 pixels and rounds its points.
            best = std::min(best, sd::polygon(x, y, tri) - 2.0f);
        }
        return best;
    };
    enamel(c, r, kOrange, Rect{CX - 100, CY - 100, CX + 100, CY + 100}, 2);
    Sdf disc = [](float x, float y) { return sd::circle(x, y, CX, CY, 54); };
    // The disc of radius 54 is painted after the rays and covers their bases, which lie at 52 from
    // the centre.
    enamel(c, disc, kSunRed, Rect{CX - 54, CY - 54, CX + 54, CY + 54}, 2.5f);
}

// Maps a face number to its picture. Numbers without a case of their own are the counted suits,
// handled under default; a number outside the known ones leaves the bare ivory.
void drawSymbolFace(Canvas& c, int n) {
    switch (n) {
    case 1:
        redDragon(c);
        break;
    case 2:
        greenDragon(c);
        break;
    case 3:
        blueDragon(c);
        break;
    case 4:
        wind(c, "N", kNavy);
        break;
    case 5:
        wind(c, "E", kDkGreen);
        break;
    case 6:
        wind(c, "S", kCrimson);
        break;
    case 7:
        wind(c, "W", kInk);
        break;
    case 8:
        symbol(c, "\u2605", kGold, 214, 214);
        break; // star
    case 9:
        symbol(c, "\u2665", hex(0xD9263B), 190, 190);
        break; // heart
    case 10:
        symbol(c, "\u2744", kSky, 200, 210);
        break; // snowflake
    case 11:
        symbol(c, "\u273F", kPink, 200, 200); // florette
        // The yellow heart of the flower is painted over the glyph, so it has to follow symbol.
        c.fill([](float x, float y) { return sd::circle(x, y, CX, CY, 16); }, hex(0xF4C542));
        break;
    case 12:
        sun(c);
        break;
    case 13:
        symbol(c, "\u2693", kTeal, 190, 224, 3);
        break; // anchor
    case 14:
        symbol(c, "\u266A", kViolet, 176, 224, 2);
        break; // note
    case 15:
        symbol(c, "\u2663", kInk, 190, 200);
        break; // club
    case 16:
        symbol(c, "\u2602", kRoyal, 206, 224, 3.5f);
        break; // umbrella
    case 17:
        dots(c, 1);
        break;
    case 18:
        bamboo(c, 1);
        break;
    case 19:
        yinYang(c);
        break;
    case 36:
        symbol(c, "\u2660", kIndigo, 180, 200);
        break; // spade
    case 37:
        symbol(c, "\u2666", kLime, 170, 220);
        break; // diamond
    case 38:
        symbol(c, "\u2740", kPlum, 200, 200); // white florette
        c.fill([](float x, float y) { return sd::circle(x, y, CX, CY, 14); }, hex(0xF4C542));
        break;
    case 39:
        symbol(c, "\u265B", kMaroon, 196, 214, 3);
        break; // crown
    default:
        // The counted suits start at two, as the single dot and the single shoot are faces 17 and
        // 18: face 20 gives 2 dots, 27 gives 9, 28 gives 2 sticks and 35 gives 9.
        if (n >= 20 && n <= 27) dots(c, n - 18);
        else if (n >= 28 && n <= 35) bamboo(c, n - 26);
        break;
    }
}

// ---- the clear set --------------------------------------------------------
// Faces told apart without colour: a large numeral over a large dark shape, both
// near-black on the ivory so they read in greyscale and for every kind of colour
// vision. Eleven shapes cycle, so two faces with one shape are eleven or more apart and
// never share a digit in the same place; of two faces eleven apart one has the shape solid,
// the other outlined.
constexpr int kClearShapes = 11;
// Four inks against eleven shapes have no common factor, so a pair of shape and ink comes back
// only after 44 faces.
const Col kClearInk[4] = {hex(0x101018), hex(0x7A0E14), hex(0x0B3D1E), hex(0x0E2466)};

// dir = 1 points the triangle up and -1 points it down. With r = 80 the tip is 84 pixels from cy,
// the base 68 on the other side, and the base is 176 wide.
Sdf clearTriangle(float cx, float cy, float r, float dir) {
    std::vector<V2> t{
        {cx, cy - dir * r * 1.05f}, {cx + r * 1.1f, cy + dir * r * 0.85f}, {cx - r * 1.1f, cy + dir * r * 0.85f}};
    return [t](float x, float y) { return sd::polygon(x, y, t); };
}

// Returns the shape for a kind from 0 to 10, roughly r in half-size. Kind 10 has no case of its
// own and falls to default, so a new shape needs both a case and a larger kClearShapes. The
// lambdas capture by value because they outlive this call.
Sdf clearShape(int kind, float cx, float cy, float r) {
    switch (kind) {
    case 0: // disc
        return [=](float x, float y) { return sd::circle(x, y, cx, cy, r); };
    case 1: // square
        return [=](float x, float y) { return sd::box(x, y, cx, cy, r * 0.86f, r * 0.86f, 4); };
    case 2:
        return clearTriangle(cx, cy, r, 1.0f);
    case 3: // diamond
        // The tips lie 0.78 r / 0.7071 from the centre, about 88 pixels for r = 80, so the diamond
        // looks as heavy as the disc.
        return [=](float x, float y) { return (std::fabs(x - cx) + std::fabs(y - cy)) * 0.7071f - r * 0.78f; };
    case 4: // plus
        return [=](float x, float y) {
            return std::min(sd::box(x, y, cx, cy, r, r * 0.32f, 3), sd::box(x, y, cx, cy, r * 0.32f, r, 3));
        };
    case 5: // ring
        return [=](float x, float y) { return sd::ring(sd::circle(x, y, cx, cy, r * 0.76f), r * 0.26f); };
    case 6:
        return clearTriangle(cx, cy, r, -1.0f);
    case 7: // a saltire (x)
        return [=](float x, float y) {
            V2 a{cx - r * 0.8f, cy - r * 0.8f}, b{cx + r * 0.8f, cy + r * 0.8f};
            V2 c{cx + r * 0.8f, cy - r * 0.8f}, d{cx - r * 0.8f, cy + r * 0.8f};
            return std::min(sd::segment(x, y, a, b, r * 0.24f), sd::segment(x, y, c, d, r * 0.24f));
        };
    case 8: { // five-pointed star
        // The corners are worked out once here and kept in the lambda, not again for each pixel.
        // The start angle of minus a quarter turn puts the first point at the top.
        std::vector<V2> st = regularStar({cx, cy + r * 0.08f}, r * 1.12f, r * 0.48f, 5, -kPi / 2);
        return [st](float x, float y) { return sd::polygon(x, y, st); };
    }
    case 9: // hollow square
        return [=](float x, float y) { return sd::ring(sd::box(x, y, cx, cy, r * 0.66f, r * 0.66f, 3), r * 0.22f); };
    default: // two bars
        return [=](float x, float y) {
            return std::min(sd::box(x, y, cx, cy - r * 0.5f, r, r * 0.26f, 3),
                            sd::box(x, y, cx, cy + r * 0.5f, r, r * 0.26f, 3));
        };
    }
}

void drawClearSymbol(Canvas& c, int n) {
    // n counts from 1, hence the n - 1. Face 15 gives 14: kind 3, the diamond; ink 2; and 14 / 11
    // = 1, which is odd, so it is outlined.
    const int kind = (n - 1) % kClearShapes;
    const Col ink = kClearInk[(n - 1) % 4];
    const float sy = CY + 86;
    Sdf shape = clearShape(kind, CX, sy, 80);
    // Faces 1 to 11 are solid, 12 to 22 outlined, 23 to 33 solid again. The outline is a band from
    // 0 to 14 pixels inside the shape's edge, so both forms have the same outer size.
    if ((n - 1) / kClearShapes % 2 == 0) {
        c.fill(shape, ink);
        // a thin ivory line inside the shape keeps its outline crisp when small
        c.fill([shape](float x, float y) { return sd::ring(shape(x, y) + 9, 2.0f); }, withA(pal::ivoryHi, 0.8f));
    } else {
        // the next face of the same shape has it drawn as a bold outline
        c.fill([shape](float x, float y) { return sd::ring(shape(x, y) + 7, 7.0f); }, ink);
    }
    // Two digits get a wider box, so their height does not drop too far below that of a single
    // digit.
    auto t =
        std::make_shared<TextShape>("DejaVuSans-Bold.ttf", std::to_string(n), CX, CY - 80, n < 10 ? 130 : 204, 150);
    // The numeral is grown by 4 pixels after fitting, so it can reach down to CY - 1. The tallest
    // shape below starts at CY + 2, so there is little room to enlarge either.
    c.fill([t](float x, float y) { return (*t)(x, y) - 4; }, ink);
}

} // namespace

// Face 0 is the bare ivory ground, which the atlas also holds.
Canvas drawClearFace(int n) {
    Canvas c(kFaceW, kFaceH);
    ivoryGround(c);
    if (n > 0) drawClearSymbol(c, n);
    return c;
}

bool genClearFaces(const std::string& root, const std::string& preview) {
    // Half the cell size of the first set: flat shapes stay sharp and the browser's data small.
    const int cw = kFaceW / 2, ch = kFaceH / 2;
    const std::string dir = root + "/textures/faces_clear";
    // The folder has to exist before the files are written, since an output stream does not create
    // one.
    ensureDir(dir);
    Canvas atlas(cw * kAtlasCols, ch * kAtlasRows);
    std::string json = "{\n  \"image\": \"atlas.png\",\n  \"width\": " + std::to_string(atlas.w()) +
                       ",\n  \"height\": " + std::to_string(atlas.h()) + ",\n  \"cell\": [" + std::to_string(cw) +
                       ", " + std::to_string(ch) + "],\n  \"columns\": " + std::to_string(kAtlasCols) +
                       ",\n  \"rows\": " + std::to_string(kAtlasRows) + ",\n  \"faces\": [\n";
    // The loop includes face 0, so the grid needs kFaceCount + 1 cells. Cells fill left to right,
    // then top to bottom.
    for (int n = 0; n <= kFaceCount; ++n) {
        int x = (n % kAtlasCols) * cw, y = (n / kAtlasCols) * ch;
        // The face is drawn at full size and then shrunk, so the pixel sizes in the drawing code
        // hold for both sets.
        atlas.draw(downscale(drawClearFace(n), cw, ch), x, y);
        char line[160];
        // The last entry gets no comma, as JSON does not allow one there. The 160 bytes hold the
        // text even with five of the longest 32-bit numbers.
        std::snprintf(line, sizeof line, "    {\"face\": %d, \"x\": %d, \"y\": %d, \"w\": %d, \"h\": %d}%s\n", n, x, y,
                      cw, ch, n == kFaceCount ? "" : ",");
        json += line;
    }
    json += "  ]\n}\n";
    if (!atlas.savePng(dir + "/atlas.png")) return false;
    std::ofstream(dir + "/atlas.json") << json;
    if (!preview.empty()) {
        ensureDir(preview);
        // Multiplying before dividing keeps the integer result exact in width: 60 pixels for each
        // column. The height is divided by the cell width too, which keeps the proportions.
        downscale(atlas, atlas.w() * 60 / cw, atlas.h() * 60 / cw).savePng(preview + "/clear_small.png");
    }
    return true;
}

Canvas drawFace(int n) {
    Canvas c(kFaceW, kFaceH);
    ivoryGround(c);
    if (n > 0) drawSymbolFace(c, n);
    return c;
}

bool genFaces(const std::string& root, const std::string& preview) {
    const std::string dir = root + "/textures/faces";
    ensureDir(dir);
    Canvas atlas(kFaceW * kAtlasCols, kFaceH * kAtlasRows);
    // The keys are the same as in the clear set and just the cell size differs, so one reader can
    // handle both.
    std::string json = "{\n  \"image\": \"atlas.png\",\n  \"width\": " + std::to_string(atlas.w()) +
                       ",\n  \"height\": " + std::to_string(atlas.h()) + ",\n  \"cell\": [" + std::to_string(kFaceW) +
                       ", " + std::to_string(kFaceH) + "],\n  \"columns\": " + std::to_string(kAtlasCols) +
                       ",\n  \"rows\": " + std::to_string(kAtlasRows) + ",\n  \"faces\": [\n";
    for (int n = 0; n <= kFaceCount; ++n) {
        Canvas f = drawFace(n);
        // Each numbered face is also saved as a picture of its own; the blank face 0 goes into the
        // atlas alone. A failed save ends the run before the atlas is written.
        if (n > 0 && !f.savePng(dir + "/" + std::to_string(n) + ".png")) return false;
        int x = (n % kAtlasCols) * kFaceW, y = (n / kAtlasCols) * kFaceH;
        atlas.draw(f, x, y);
        char line[160];
        std::snprintf(line, sizeof line, "    {\"face\": %d, \"x\": %d, \"y\": %d, \"w\": %d, \"h\": %d}%s\n", n, x, y,
                      kFaceW, kFaceH, n == kFaceCount ? "" : ",");
        json += line;
    }
    json += "  ]\n}\n";
    if (!atlas.savePng(dir + "/atlas.png")) return false;
    std::ofstream(dir + "/atlas.json") << json;
    if (!preview.empty()) {
        ensureDir(preview);
        // how the atlas reads when a block is about 60 px wide on a phone
        downscale(atlas, atlas.w() * 60 / kFaceW, atlas.h() * 60 / kFaceW).savePng(preview + "/atlas_small.png");
        downscale(atlas, atlas.w() / 2, atlas.h() / 2).savePng(preview + "/atlas_half.png");
    }
    return true;
}

} // namespace ag
