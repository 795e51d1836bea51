// Interface pictures: round buttons, counters, dialogs, switches, logos,
// the gesture hint, map nodes and the splash backdrop.
#include "assets.h"

#include <cstdio>

namespace ag {
namespace {

// The returned shape looks up its point moved back by dx and dy, which moves the shape itself
// forward: positive dy puts it lower, since y grows down the canvas. The closure holds its own
// copy of s, so a temporary may be passed in and calls may be nested; two shifts add up.
Sdf shifted(const Sdf& s, float dx, float dy) {
    return [s, dx, dy](float x, float y) { return s(x - dx, y - dy); };
}
// Distances are negative inside a shape, so taking `by` off pushes the edge outwards and a
// negative `by` pulls it in. For a disc of radius 80, grown(disc, -5) is zero at radius 75. The
// layered fills below rest on this: one shape, drawn from its largest size to its smallest.
Sdf grown(const Sdf& s, float by) {
    return [s, by](float x, float y) { return s(x, y) - by; };
}
// The blend depends on y alone and is clamped, so rows above y0 keep the top colour and rows below
// y1 the bottom one. With y0 = 10 and y1 = 86, row 48 gets an even mix. y0 and y1 must differ,
// because their difference is the divisor.
Paint vgrad(Col top, Col bottom, float y0, float y1) {
    return [=](float, float y, float) { return mix(top, bottom, clamp01((y - y0) / (y1 - y0))); };
}

// Paints straight onto the canvas, so it has to come before the shape that casts it. The later
// fills cover the middle, and what stays visible is the part that sticks out below and the soft
// edge.
void shadow(Canvas& c, const Sdf& s, float dy, float soft, float a) {
    c.fill(shifted(s, 0, dy), Col{0.02f, 0.06f, 0.04f, a}, soft);
}

const Col kWhite{1, 1, 1, 1};
// Hi is the colour at the top of a button and Lo the one at the bottom. The round buttons, the
// chevrons, the hand's cuff and the open map node blend just these two; Mid is used only as the
// middle band of wideButton.
const Col kBtnHi = hex(0x5FD39A);
const Col kBtnMid = hex(0x1E9A60);
const Col kBtnLo = hex(0x0B5C3A);
const Col kRedHi = hex(0xFF7A6E);
const Col kRedMid = hex(0xD8382E);
const Col kRedLo = hex(0x8E1A16);

// ---- round buttons ---------------------------------------------------------
constexpr float BS = 192, BC = 96, BCY = 92, BR = 80;

// detail, if given, is repainted in detailCol inside the icon (shading of a part).
Canvas roundButton(const Sdf& icon, const Sdf& detail = nullptr, Col detailCol = Col{}) {
    // The disc reaches from row 12 to row 172 of 192, which leaves 12 px above it and 20 below.
    // The larger gap at the bottom gives the dropped shadow room, so a bigger BR or BCY needs a
    // new look at that margin.
    Canvas c(192, 192);
    Sdf disc = [](float x, float y) { return sd::circle(x, y, BC, BCY, BR); };
    shadow(c, disc, 6, 14, 0.45f);
    // gold rim
    c.fill(disc, vgrad(pal::goldHi, pal::goldLo, BCY - BR, BCY + BR));
    // Pulling the disc in by 5 px leaves a gold ring of that width. The body's gradient still runs
    // over the full height of the disc, so rim and body shade in step.
    Sdf body = grown(disc, -5);
    c.fill(body, vgrad(kBtnHi, kBtnLo, BCY - BR, BCY + BR));
    // soft inner light from below and a gloss cap on top
    c.fill([](float x, float y) { return sd::ellipse(x, y, BC, BCY + 38, 52, 30); }, Col{0.6f, 1, 0.8f, 0.12f}, 30);
    // The larger of two distances is the overlap of the two shapes. The circle of radius 71 trims
    // the top of the ellipse, which would otherwise come up to the edge of the body at radius 75.
    c.fill([](float x,
              float y) { return std::max(sd::ellipse(x, y, BC, BCY - 38, 56, 34), sd::circle(x, y, BC, BCY, BR - 9)); },
           Col{1, 1, 1, 0.22f}, 6);
    // the icon, white with a dark green drop
    c.fill(shifted(icon, 0, 3.5f), Col{0.02f, 0.25f, 0.12f, 0.55f}, 4);
    c.fill(icon, vgrad(kWhite, hex(0xDDF3E6), BCY - 45, BCY + 45));
    // An empty Sdf counts as false, so buttons without a detail skip this. Taking the overlap with
    // the icon keeps the detail colour off the button and out of holes cut in the icon, such as
    // the map's route. It must follow the icon's own fill or it would be painted over.
    if (detail) c.fill([&](float x, float y) { return std::max(icon(x, y), detail(x, y)); }, detailCol);
    return c;
}

// Icon shapes, drawn around (BC, BCY) within about 100 px.
float menuIcon(float x, float y) {
    // The start value is larger than any distance on the canvas, so the first bar replaces it. The
    // bars sit at rows 67, 92 and 117; their corner radius equals their half height of 7, which
    // makes the ends fully round.
    float d = 1e9f;
    for (int i = -1; i <= 1; ++i) d = std::min(d, sd::box(x, y, BC, BCY + float(i) * 25, 36, 7, 7));
    return d;
}

// The curves and heads are worked out once here and not for each sample. They sit behind shared
// pointers, so the copies that shifted and grown make of this Sdf share one set of points. s
// scales the positions but not hw, so a caller that shrinks the icon must thin the line too, as
// iconShuffles does with 0.72 and 5.5.
Sdf shuffleIcon(float cx, float cy, float s, float hw) {
    // two crossing arrows heading right
    auto a = std::make_shared<std::vector<V2>>(cubicBezier({cx - 44 * s, cy + 30 * s}, {cx - 6 * s, cy + 30 * s},
                                                           {cx + 2 * s, cy - 28 * s}, {cx + 30 * s, cy - 28 * s}, 24));
    auto b = std::make_shared<std::vector<V2>>(cubicBezier({cx - 44 * s, cy - 28 * s}, {cx - 6 * s, cy - 28 * s},
                                                           {cx + 2 * s, cy + 30 * s}, {cx + 30 * s, cy + 30 * s}, 24));
    // The tips lie at cx + 50 * s while the shafts stop at cx + 30 * s. The blunt end of a shaft
    // is thus hidden under its head and does not poke out past the point.
    auto h1 = std::make_shared<std::vector<V2>>(arrowHead({cx + 50 * s, cy - 28 * s}, {1, 0}, 26 * s, 20 * s));
    auto h2 = std::make_shared<std::vector<V2>>(arrowHead({cx + 50 * s, cy + 30 * s}, {1, 0}, 26 * s, 20 * s));
    return [=](float x, float y) {
        float d = std::min(sd::polyline(x, y, *a, hw), sd::polyline(x, y, *b, hw));
        // Taking a little off a polygon's distance grows it and rounds its corners; the other
        // icons use the same trick with their own amounts.
        d = std::min(d, sd::polygon(x, y, *h1) - 1.5f * s);
        return std::min(d, sd::polygon(x, y, *h2) - 1.5f * s);
    };
}

float bulbIcon(float x, float y) {
    const float cx = BC, cy = BCY - 10;
    float glass = sd::circle(x, y, cx, cy, 28);
    std::vector<V2> neck{{cx - 19, cy + 16}, {cx + 19, cy + 16}, {cx + 13, cy + 36}, {cx - 13, cy + 36}};
    float d = std::min(glass, sd::polygon(x, y, neck) - 2);
    // cut a filament window so the bulb reads as glass
    float fil = sd::polyline(x, y, {{cx - 10, cy + 4}, {cx - 4, cy - 6}, {cx + 2, cy + 4}, {cx + 8, cy - 6}}, 3);
    // The larger of d and the negated filament removes the filament from the bulb: where fil is
    // -2, the result is at least 2, which is outside. The cut comes before the socket bars and the
    // rays are joined on, so it can touch the glass and neck only.
    d = std::max(d, -fil);
    d = std::min(d, sd::box(x, y, cx, cy + 43, 14, 4.5f, 4.5f));
    d = std::min(d, sd::box(x, y, cx, cy + 54, 10, 4, 4));
    // rays
    for (int i = 0; i < 5; ++i) {
        // The angles run from pi to 2 pi in steps of 45 degrees. With y growing downwards that is
        // the upper half circle: i = 0 points left, i = 2 straight up and i = 4 right, so no ray
        // runs into the socket.
        float a = kPi * (1.0f + 0.25f * float(i));
        V2 d0{std::cos(a), std::sin(a)};
        d = std::min(d, sd::segment(x, y, V2{cx, cy} + d0 * 38.0f, V2{cx, cy} + d0 * 50.0f, 4.5f));
    }
    return d;
}

Sdf speakerIcon(float cx, float cy, float s, bool waves) {
    return [=](float x, float y) {
        float body = sd::box(x, y, cx - 30 * s, cy, 11 * s, 14 * s, 3 * s);
        std::vector<V2> cone{{cx - 22 * s, cy - 14 * s},
                             {cx + 2 * s, cy - 34 * s},
                             {cx + 2 * s, cy + 34 * s},
                             {cx - 22 * s, cy + 14 * s}};
        float d = std::min(body, sd::polygon(x, y, cone) - 2 * s);
        if (waves) {
            // Angle 0 points right, so both arcs open to the right and reach about 49 degrees up
            // and down from the middle of the cone's wide edge.
            d = std::min(d, sd::arc(x, y, {cx + 2 * s, cy}, 20 * s, -0.85f, 0.85f, 5 * s));
            d = std::min(d, sd::arc(x, y, {cx + 2 * s, cy}, 36 * s, -0.85f, 0.85f, 5 * s));
        }
        return d;
    };
}

// An arrow that bends back over the top to its start: take back the last move. Its head
// points down at the left end.
Sdf undoIcon(float cx, float cy, float s, float hw) {
    // The centre lies right of and below (cx, cy) to balance the head, which hangs at the left
    // end. For cx = 96, cy = 92 and s = 1 the arc is centred on (106, 98), its left end is (72,
    // 98) and the tip of the head is (72, 122).
    const V2 c{cx + 10 * s, cy + 6 * s};
    const float r = 34 * s;
    auto head = std::make_shared<std::vector<V2>>(arrowHead({c.x - r, c.y + 24 * s}, {0, 1}, 34 * s, 24 * s));
    return [=](float x, float y) {
        // The sweep starts at the left, passes over the top at 1.5 pi and ends 60 degrees below
        // the right side. The end angle is given past 2 pi so that it stays larger than the start
        // and the arc takes the long way, 240 degrees.
        const float shaft = sd::arc(x, y, c, r, kPi, 2 * kPi + kPi / 3, hw);
        return std::min(shaft, sd::polygon(x, y, *head) - 1.5f * s);
    };
}

float playIcon(float x, float y) {
    std::vector<V2> t{{BC - 22, BCY - 34}, {BC + 36, BCY}, {BC - 22, BCY + 34}};
    return sd::polygon(x, y, t) - 6;
}

float backIcon(float x, float y) {
    float d = sd::segment(x, y, {BC - 20, BCY}, {BC + 38, BCY}, 8);
    auto h = arrowHead({BC - 46, BCY}, {-1, 0}, 38, 30);
    return std::min(d, sd::polygon(x, y, h) - 3);
}

// A circular arrow turning clockwise, its head at the top: play the same level again.
float replayIcon(float x, float y) {
    // Angles grow clockwise on the canvas. The arc runs from -54 to 216 degrees, three quarters of
    // a circle, and leaves its gap at the top for the head.
    const float r = 30, start = -0.3f * kPi, end = 1.2f * kPi;
    float d = sd::arc(x, y, {BC, BCY}, r, start, end, 8);
    const V2 tail{BC + r * std::cos(end), BCY + r * std::sin(end)};
    // This is the direction of travel at the end of the arc, its radius turned by a quarter. At
    // 216 degrees the arc ends near (72, 74) and dir is about (0.59, -0.81), up and to the right,
    // so the tip lands near (85, 57). Changing `end` carries the head along.
    const V2 dir{-std::sin(end), std::cos(end)};
    auto h = arrowHead({tail.x + dir.x * 22, tail.y + dir.y * 22}, dir, 30, 22);
    return std::min(d, sd::polygon(x, y, h) - 2);
}

// A triangle against a bar: the next level.
float nextIcon(float x, float y) {
    std::vector<V2> t{{BC - 34, BCY - 32}, {BC + 18, BCY}, {BC - 34, BCY + 32}};
    const float tri = sd::polygon(x, y, t) - 5;
    // With its 5 px of rounding the triangle ends at BC + 23 and the bar begins at BC + 24.
    // Widening either one makes them run together.
    return std::min(tri, sd::box(x, y, BC + 32, BCY, 8, 36, 3));
}

float moreIcon(float x, float y) {
    float d = 1e9f;
    // The two low bits of i choose the place: bit 0 the column, bit 1 the row. i = 2 gives the
    // left square of the lower row. Centres 42 px apart and sides of 32 px leave a gap of 10.
    for (int i = 0; i < 4; ++i)
        d = std::min(d, sd::box(x, y, BC + (i & 1 ? 21.f : -21.f), BCY + (i & 2 ? 21.f : -21.f), 16, 16, 5));
    return d;
}

float mapIcon(float x, float y) {
    // folded map: three panels, the middle one set back
    std::vector<V2> p1{{BC - 46, BCY - 26}, {BC - 16, BCY - 38}, {BC - 16, BCY + 32}, {BC - 46, BCY + 44}};
    std::vector<V2> p2{{BC - 12, BCY - 38}, {BC + 12, BCY - 26}, {BC + 12, BCY + 44}, {BC - 12, BCY + 32}};
    std::vector<V2> p3{{BC + 16, BCY - 26}, {BC + 46, BCY - 38}, {BC + 46, BCY + 32}, {BC + 16, BCY + 44}};
    // The panels are set 4 px apart and each grows by 2, so they just meet. The slanted edges and
    // the darker middle from mapMiddlePanel are what make the folds visible.
    float d = std::min(sd::polygon(x, y, p1), std::min(sd::polygon(x, y, p2), sd::polygon(x, y, p3))) - 2;
    // a route cut out of the paper
    auto route = quadBezier({BC - 34, BCY + 26}, {BC - 4, BCY - 30}, {BC + 32, BCY + 8}, 20);
    float r = 1e9f;
    // Only one piece of the curve in three is drawn, which turns the route into dashes. The bound
    // i + 1 keeps the second end of a piece inside the list.
    for (size_t i = 0; i + 1 < route.size(); i += 3) r = std::min(r, sd::segment(x, y, route[i], route[i + 1], 3));
    d = std::max(d, -r);
    float pin = sd::circle(x, y, BC + 30, BCY - 12, 7);
    return std::max(d, -pin);
}

// The middle panel of the folded map, which faces away from the light.
float mapMiddlePanel(float x, float y) {
    // These corners and the 2 px of growth must stay equal to p2 in mapIcon, or the shade slips
    // off its panel. The route need not be cut again here, because roundButton limits this shape
    // to the icon.
    std::vector<V2> p2{{BC - 12, BCY - 38}, {BC + 12, BCY - 26}, {BC + 12, BCY + 44}, {BC - 12, BCY + 32}};
    return sd::polygon(x, y, p2) - 2;
}

// ---- small counter icons ---------------------------------------------------
void miniTile(Canvas& c, float cx, float cy, float w, float h, float tilt, Col dot) {
    float ca = std::cos(tilt), sa = std::sin(tilt);
    // Turns a canvas point into the tile's own axes, with the tile's centre at (0, 0). The shapes
    // below can then be written as upright boxes and circles, and a positive tilt turns the tile
    // clockwise.
    auto rot = [=](float x, float y, float& u, float& v) {
        u = (x - cx) * ca + (y - cy) * sa;
        v = -(x - cx) * sa + (y - cy) * ca;
    };
    // Radius and thickness follow the tile's size. A tile of 34 by 48 gets corners of about 6 px
    // and a side that shows for about 7. The side is the face moved along the tile's own v axis,
    // so it leans with the tilt, while the gradients stay upright on the canvas.
    float r = w * 0.18f, depth = h * 0.14f;
    Sdf side = [=](float x, float y) {
        float u, v;
        rot(x, y, u, v);
        return sd::box(u, v, 0, depth, w * 0.5f, h * 0.5f, r);
    };
    Sdf face = [=](float x, float y) {
        float u, v;
        rot(x, y, u, v);
        return sd::box(u, v, 0, 0, w * 0.5f, h * 0.5f, r);
    };
    shadow(c, side, 3, 6, 0.5f);
    c.fill(side, vgrad(pal::jadeHi, pal::jadeLo, cy, cy + h * 0.6f));
    // The full face goes down in dark brown and the ivory 1.5 px inside it, which leaves a thin
    // outline between face and side.
    c.fill(face, hex(0x8A7B55));
    c.fill(grown(face, -1.5f), vgrad(pal::ivoryHi, pal::ivoryLo, cy - h * 0.5f, cy + h * 0.5f));
    Sdf d = [=](float x, float y) {
        float u, v;
        rot(x, y, u, v);
        return sd::circle(u, v, 0, 0, w * 0.24f);
    };
    c.fill(d, dot);
    Sdf in = [=](float x, float y) {
        float u, v;
        rot(x, y, u, v);
        return sd::ring(sd::circle(u, v, 0, 0, w * 0.13f), w * 0.035f);
    };
    c.fill(in, withA(pal::ivoryHi, 0.9f));
}

Canvas iconPairs() {
    Canvas c(96, 96);
    miniTile(c, 33, 44, 34, 48, -0.12f, hex(0xC8232C));
    miniTile(c, 63, 48, 34, 48, 0.12f, hex(0xC8232C));
    return c;
}

Canvas iconBlocks() {
    Canvas c(96, 96);
    // The lowest tile is drawn first. The centres are 18 px apart but a face is 30 high, so each
    // later tile covers part of the one beneath; in the opposite order the stack would look upside
    // down.
    miniTile(c, 48, 62, 40, 30, 0, hex(0x1F57B8));
    miniTile(c, 48, 44, 40, 30, 0, hex(0x1D8A4B));
    miniTile(c, 48, 26, 40, 30, 0, hex(0xC8232C));
    return c;
}

Canvas iconShuffles() {
    Canvas c(96, 96);
    Sdf s = shuffleIcon(50, 48, 0.72f, 5.5f);
    // Three sizes of one shape, largest first: a soft dark halo, a brown outline, then the gold.
    // Any other order would bury the smaller ones.
    c.fill(grown(s, 4), Col{0.05f, 0.2f, 0.1f, 0.5f}, 5);
    c.fill(grown(s, 2.5f), hex(0x7A4E0C));
    c.fill(s, vgrad(pal::goldHi, pal::gold, 20, 76));
    return c;
}

Canvas iconTime() {
    Canvas c(96, 96);
    const float cx = 48, cy = 50;
    Sdf rim = [=](float x, float y) { return sd::circle(x, y, cx, cy, 36); };
    shadow(c, rim, 3, 7, 0.5f);
    // two little bells on top
    c.fill(
        [=](float x, float y) {
            return std::min(sd::circle(x, y, cx - 25, cy - 30, 10), sd::circle(x, y, cx + 25, cy - 30, 10));
        },
        vgrad(pal::goldHi, pal::goldLo, cy - 40, cy - 20));
    // The rim follows the bells so that it covers their inner parts. A bell's centre is about 39
    // px from the clock's centre, and with its radius of 10 it would otherwise reach inside the
    // rim's 36.
    c.fill(rim, vgrad(pal::goldHi, pal::goldLo, cy - 36, cy + 36));
    c.fill(grown(rim, -5), vgrad(hex(0xFFFFFF), pal::ivoryLo, cy - 30, cy + 30));
    for (int i = 0; i < 12; ++i) {
        float a = float(i) * kPi / 6;
        V2 d{std::cos(a), std::sin(a)};
        // Each third mark, starting at the right-hand side, is longer and thicker. All of them end
        // at radius 26 and grow inwards, to 19 or 22, so they stay clear of the edge of the face
        // at 31.
        float l = (i % 3 == 0) ? 7.f : 4.f;
        c.fill(
            [=](float x, float y) {
                return sd::segment(x, y, V2{cx, cy} + d * (26 - l), V2{cx, cy} + d * 26.0f, i % 3 == 0 ? 2.2f : 1.4f);
            },
            hex(0x5A4A2A));
    }
    c.fill(
        [=](float x, float y) {
            return std::min(sd::segment(x, y, {cx, cy}, {cx, cy - 19}, 3.2f),
                            sd::segment(x, y, {cx, cy}, {cx + 14, cy + 6}, 3.2f));
        },
        pal::ink);
    c.fill([=](float x, float y) { return sd::segment(x, y, {cx, cy + 6}, {cx - 9, cy - 16}, 1.3f); }, hex(0xC8232C));
    c.fill([=](float x, float y) { return sd::circle(x, y, cx, cy, 4); }, hex(0xC8232C));
    return c;
}

// ---- panels and bars -------------------------------------------------------
Canvas dialogPanel() {
    const int w = 512, h = 384;
    Canvas c(w, h);
    Sdf outer = [=](float x, float y) {
        // The panel covers rows 12 to 364 of 384. Its centre is raised by 4 px, so 20 px remain
        // below for the shadow and 12 above.
        return sd::box(x, y, w * 0.5f, h * 0.5f - 4, w * 0.5f - 14, h * 0.5f - 16, 38);
    };
    shadow(c, outer, 7, 16, 0.5f);
    c.fill(outer, vgrad(hex(0x2AA06A), hex(0x0C5536), 14, h - 16.f));
    c.fill(grown(outer, -11), vgrad(pal::goldHi, pal::goldLo, 24, h - 28.f));
    // Seen from the outside, the frame is 11 px of green, then 4 px of gold, then the paper. The
    // jade line further down is measured from the paper's edge, so it moves with this value.
    Sdf paper = grown(outer, -15);
    // A paint also receives the distance to the edge of the shape being filled. It is negative
    // inside, so -d is the depth into the paper, and the browning fades out 26 px from the frame.
    c.fill(paper, [=](float x, float y, float d) {
        Col col = mix(hex(0xFFF9E8), hex(0xF1E3C0), clamp01((y - 30) / float(h - 60)));
        // darker near the frame, like old paper
        col = mix(col, hex(0xD9C290), (1 - smoothstep(0.0f, 26.0f, -d)) * 0.35f);
        (void)x;
        return col;
    });
    // a thin jade line inside the paper
    c.fill([=](float x, float y) { return sd::ring(paper(x, y) + 12, 1.2f); }, withA(pal::jade, 0.55f));
    // highlight on the top edge of the frame
    c.fill([=](float x, float y) { return std::max(sd::ring(outer(x, y) + 2.5f, 1.2f), y - 60); }, Col{1, 1, 1, 0.35f});
    return c;
}

Canvas wideButton(Col hi, Col mid, Col lo, int w = 384) {
    const int h = 128;
    Canvas c(w, h);
    // The half height of 46 is also the corner radius, which makes the ends half circles. That
    // needs hw to be at least 46, so w must be 116 or more. The height is fixed; only the width
    // may vary.
    const float cx = w * 0.5f, cy = 56, hw = w * 0.5f - 12, hh = 46;
    Sdf base = [=](float x, float y) { return sd::box(x, y, cx, cy + 8, hw, hh, hh); };
    Sdf body = [=](float x, float y) { return sd::box(x, y, cx, cy, hw, hh, hh); };
    shadow(c, base, 6, 14, 0.45f);
    // The base is the body moved down by 8 px, and the strip that shows beneath the body reads as
    // the button's thickness. It ends at row 110 of 128, which leaves the shadow 18 px.
    c.fill(base, darken(lo, 0.25f));
    c.fill(body, darken(lo, 0.1f));
    c.fill(grown(body, -3), vgrad(hi, lo, cy - hh, cy + hh));
    // A band of the middle colour over the two-colour gradient. One smoothstep rises from row 10
    // to 60 and the other falls from row 60 to 102, so the band has its full strength of 0.65 at
    // row 60 and vanishes at both edges.
    c.fill(grown(body, -3), [=](float, float y, float) {
        return withA(mid, 0.65f * smoothstep(cy - hh, cy + 4, y) * (1 - smoothstep(cy + 4, cy + hh, y)));
    });
    // gloss on the top half
    c.fill([=](float x, float y) { return std::max(body(x, y) + 8, y - (cy - 6)); }, Col{1, 1, 1, 0.28f}, 6);
    // thin light rim on top
    c.fill([=](float x, float y) { return std::max(sd::ring(body(x, y) + 4, 1.0f), y - cy); }, Col{1, 1, 1, 0.45f});
    return c;
}

// The lose dialog's undo: a long amber button, its label drawn by the game, the undo arrow
// at its left end.
Canvas undoButton() {
    Canvas c = wideButton(hex(0xFFC766), hex(0xE09422), hex(0x9A5A0C), 800);
    // The arrow is built around the origin and moved into place afterwards. Its drop shadow shifts
    // the moved shape once more, so it lands at (86, 57) without repeating the position.
    Sdf icon = shifted(undoIcon(0, 0, 0.72f, 7), 86, 54);
    c.fill(shifted(icon, 0, 3), Col{0.3f, 0.15f, 0.02f, 0.5f}, 3);
    c.fill(icon, kWhite);
    return c;
}

// The quiet banner under the counters (the board can no longer be cleared): a dark jade
// strip with rounded ends and a thin gold rim, nearly opaque so that its text never reads
// over the blocks behind it.
Canvas noticeBanner() {
    const int w = 1024, h = 96;
    Canvas c(w, h);
    Sdf body = [=](float x, float y) { return sd::box(x, y, w * 0.5f, h * 0.5f - 2, w * 0.5f - 10, h * 0.5f - 8, 18); };
    shadow(c, body, 3, 5, 0.4f);
    c.fill(body, [=](float, float y, float) {
        return withA(mix(hex(0x0F3A2A), hex(0x06211A), clamp01((y - 14) / float(h - 36))), 0.94f);
    });
    c.fill([=](float x, float y) { return sd::ring(body(x, y) + 4, 1.6f); }, withA(pal::gold, 0.75f));
    return c;
}

// Both states share size and outline, so one picture can take the other's place without a jump.
// The inner shadow is the part of the track that lies outside a copy of it moved 6 px down, a
// crescent along the top.
Canvas switchTrack(bool on) {
    const int w = 192, h = 96;
    Canvas c(w, h);
    Sdf t = [=](float x, float y) { return sd::box(x, y, w * 0.5f, h * 0.5f, 88, 38, 38); };
    c.fill(grown(t, 2), Col{1, 1, 1, 0.5f}, 4);
    c.fill(t, on ? vgrad(hex(0x0D6A43), hex(0x33B77A), 10, 86) : vgrad(hex(0x5E5A52), hex(0x9B968A), 10, 86));
    // inner shadow on the top
    c.fill([=](float x, float y) { return std::max(t(x, y), -(t(x, y - 6) + 0.0f)); }, Col{0, 0, 0, 0.28f}, 6);
    c.fill([=](float x, float y) { return sd::ring(t(x, y), 1.2f); }, on ? hex(0x0A4A30) : hex(0x45423C));
    return c;
}

Canvas switchKnob() {
    Canvas c(96, 96);
    Sdf k = [](float x, float y) { return sd::circle(x, y, 48, 46, 34); };
    shadow(c, k, 4, 9, 0.5f);
    c.fill(k, hex(0xB9AE92));
    c.fill(grown(k, -1.5f), vgrad(hex(0xFFFFFF), hex(0xE6DAC0), 12, 80));
    c.fill([](float x, float y) { return sd::ellipse(x, y, 48, 34, 20, 11); }, Col{1, 1, 1, 0.7f}, 8);
    return c;
}

Canvas solvedBadge() {
    Canvas c(128, 128);
    Sdf disc = [](float x, float y) { return sd::circle(x, y, 64, 61, 52); };
    shadow(c, disc, 4, 10, 0.5f);
    c.fill(disc, hex(0xFFFFFF));
    // A white rim of 6 px stays around the green. The gloss is held to radius 44, just inside the
    // green's 46, so it does not spill onto the rim.
    c.fill(grown(disc, -6), vgrad(hex(0x6BDA7E), hex(0x15803D), 15, 110));
    c.fill([](float x, float y) { return std::max(sd::ellipse(x, y, 64, 36, 36, 20), sd::circle(x, y, 64, 61, 44)); },
           Col{1, 1, 1, 0.25f}, 6);
    Sdf check = [](float x, float y) { return sd::polyline(x, y, {{40, 62}, {57, 79}, {89, 45}}, 8); };
    c.fill(shifted(check, 0, 3), Col{0, 0.25f, 0.08f, 0.5f}, 4);
    c.fill(check, kWhite);
    return c;
}

Canvas soundOffMark() {
    // Canvas size and centre match those of roundButton. Laid over a round button at the same
    // place and size, the slash crosses the middle of its icon; everything around the slash stays
    // clear.
    Canvas c(192, 192);
    Sdf slash = [](float x, float y) { return sd::segment(x, y, {BC - 44, BCY - 44}, {BC + 44, BCY + 44}, 9); };
    c.fill(shifted(grown(slash, 4), 0, 3), Col{0, 0, 0, 0.4f}, 5);
    c.fill(grown(slash, 4), kWhite);
    c.fill(slash, vgrad(hex(0xFF5A4E), hex(0xB81F1A), BCY - 44, BCY + 44));
    return c;
}

Canvas chevron(bool left) {
    Canvas c(192, 192);
    // s mirrors the points about column 96. For the left arrow the outer ends are at x = 122 and
    // the corner at x = 66; for the right one they are at 70 and 126.
    float s = left ? -1.f : 1.f;
    std::vector<V2> pts{{96 - s * 26, 40}, {96 + s * 30, 96}, {96 - s * 26, 152}};
    Sdf ch = [pts](float x, float y) { return sd::polyline(x, y, pts, 17); };
    shadow(c, ch, 5, 12, 0.5f);
    c.fill(grown(ch, 5), vgrad(hex(0x3A2A08), hex(0x2A1E04), 30, 160));
    c.fill(grown(ch, 2), vgrad(pal::goldHi, pal::goldLo, 30, 160));
    c.fill(grown(ch, -3), vgrad(kBtnHi, kBtnLo, 30, 160));
    c.fill([ch](float x, float y) { return std::max(ch(x, y) + 8, y - 96); }, Col{1, 1, 1, 0.25f}, 5);
    return c;
}

Canvas spinner() {
    Canvas c(128, 128);
    for (int i = 0; i < 12; ++i) {
        // Dot 0 sits at the top and the rest follow clockwise, 30 degrees apart. Along the way the
        // radius grows from 5 to 9.5 and the alpha from 0.25 to 1, so the picture has to be turned
        // clockwise for the faint dots to trail behind.
        float a = -kPi * 0.5f + float(i) * kPi / 6;
        float t = float(i) / 11.0f; // the head of the tail is the last dot
        V2 p{64 + 44 * std::cos(a), 64 + 44 * std::sin(a)};
        float r = 5.0f + 4.5f * t;
        Sdf d = [=](float x, float y) { return sd::circle(x, y, p.x, p.y, r); };
        c.fill(shifted(d, 0, 1.5f), Col{0, 0, 0, 0.25f * (0.3f + 0.7f * t)}, 3);
        c.fill(d, withA(mix(pal::gold, hex(0xFFFFFF), 0.3f + 0.7f * t), 0.25f + 0.75f * t));
    }
    return c;
}

// Pointing hand and a curved double arrow: the "swipe to turn" hint.
Canvas gestureHint() {
    const int w = 512, h = 512;
    Canvas c(w, h);
    // arrow: an arc over the hand with heads on both ends
    const V2 ac{256, 330};
    // Both ends lie 0.62 radians from straight up. The arc peaks at row 100 and its ends come down
    // to about row 143, 134 px to either side of the middle.
    const float ar = 230, a0 = -kPi * 0.5f - 0.62f, a1 = -kPi * 0.5f + 0.62f;
    // dirSign picks which way along the circle the head points: -1 at the left end and 1 at the
    // right, so both point away from the arc. The tip is set 30 px past the end, and the head,
    // being longer than that, covers the end of the line.
    auto headAt = [&](float a, float dirSign) {
        V2 p{ac.x + ar * std::cos(a), ac.y + ar * std::sin(a)};
        V2 t{-std::sin(a) * dirSign, std::cos(a) * dirSign};
        return arrowHead(p + t * 30.0f, t, 48, 34);
    };
    auto hl = std::make_shared<std::vector<V2>>(headAt(a0, -1));
    auto hr = std::make_shared<std::vector<V2>>(headAt(a1, 1));
    Sdf arrow = [=](float x, float y) {
        float d = sd::arc(x, y, ac, ar, a0, a1, 11);
        d = std::min(d, sd::polygon(x, y, *hl) - 3);
        return std::min(d, sd::polygon(x, y, *hr) - 3);
    };
    shadow(c, arrow, 6, 14, 0.45f);
    c.fill(grown(arrow, 5), hex(0x0B4A30));
    c.fill(arrow, vgrad(pal::goldHi, pal::gold, 90, 170));

    // hand, index finger up, tip at about (250, 200)
    Sdf finger = [](float x, float y) { return sd::segment(x, y, {252, 214}, {252, 322}, 24); };
    Sdf palm = [](float x, float y) {
        float p = sd::box(x, y, 294, 368, 64, 54, 32);
        std::vector<V2> wrist{{240, 390}, {346, 390}, {336, 452}, {250, 452}};
        return std::min(p, sd::polygon(x, y, wrist) - 10);
    };
    Sdf curled = [](float x, float y) {
        float d = sd::segment(x, y, {297, 318}, {298, 334}, 21);
        d = std::min(d, sd::segment(x, y, {338, 326}, {339, 342}, 20));
        return std::min(d, sd::segment(x, y, {373, 338}, {373, 354}, 17));
    };
    Sdf thumb = [](float x, float y) { return sd::segment(x, y, {228, 390}, {200, 340}, 21); };
    // The hand is joined into one shape so that shadow, outline and skin treat it as a whole.
    // Outlining the parts one by one would draw lines through the palm where they overlap.
    Sdf all = [=](float x, float y) {
        return std::min(std::min(finger(x, y), palm(x, y)), std::min(curled(x, y), thumb(x, y)));
    };
    // touch ripples around the fingertip, under the hand
    for (int i = 0; i < 2; ++i) {
        float r = 40.0f + 20.0f * float(i);
        c.fill([r](float x, float y) { return sd::ring(sd::circle(x, y, 252, 200, r), 3.5f); },
               withA(pal::gold, 0.85f - 0.4f * float(i)), 1.5f);
    }
    shadow(c, all, 8, 18, 0.5f);
    c.fill(grown(all, 6), hex(0x3A3A44));
    Paint skin = vgrad(hex(0xFFFFFF), hex(0xE4E7EE), 190, 470);
    c.fill(all, skin);
    // creases: outline the pieces over each other
    auto crease = [&](const Sdf& part) {
        // Draws the edge of one part again, but only at least 1 px inside the whole hand, so it
        // does not thicken the outer outline. It has to come after the skin, which would cover it.
        // The palm gets no crease and blends into the fingers.
        c.fill([=](float x, float y) { return std::max(sd::ring(part(x, y), 2.2f), all(x, y) + 1); }, hex(0x3A3A44));
    };
    crease(curled);
    crease(thumb);
    crease(finger);
    // nail
    c.fill([](float x, float y) { return sd::box(x, y, 252, 212, 11, 12, 9); }, hex(0xE6D4DA));
    // cuff
    Sdf cuff = [](float x, float y) { return sd::box(x, y, 293, 460, 60, 18, 8); };
    // Drawn last to hide the cut end of the wrist, which reaches about row 462, while the cuff
    // covers rows 442 to 478.
    c.fill(grown(cuff, 5), hex(0x0B4A30));
    c.fill(cuff, vgrad(kBtnHi, kBtnLo, 442, 478));
    return c;
}

// ---- logos ---------------------------------------------------------------
void logoTile(Canvas& c, float cx, float cy, float w, float tilt) {
    float h = w * 1.4f;
    miniTile(c, cx, cy, w, h, tilt, hex(0xC8232C));
}

Canvas logo(const std::string& text) {
    const int w = 1024, h = 320;
    Canvas c(w, h);
    // The text shape is held by a shared pointer, so the many copies of s made by grown and by the
    // paint closures refer to one object and do not each carry the glyphs.
    auto t = std::make_shared<TextShape>("DejaVuSans-Bold.ttf", text, 458, 172, 780, 186);
    Sdf s = [t](float x, float y) { return (*t)(x, y); };
    // The gradients and the gloss are tied to the box the letters really fill, so a word with
    // another height or width still gets the full range of colours.
    Rect ink = t->inkBox();
    shadow(c, grown(s, 16), 12, 26, 0.55f);
    c.fill(grown(s, 16), hex(0x2E2006));
    c.fill(grown(s, 13), [=](float, float y, float) {
        // The box is widened by the 13 px that this layer has grown, on both sides, hence 26 in
        // the divisor. The three numbers must change together with grown(s, 13), or the gold would
        // start or end at the wrong row.
        float k = clamp01((y - ink.y0 + 13) / (ink.y1 - ink.y0 + 26));
        Col col = mix(pal::goldHi, pal::gold, smoothstep(0.0f, 0.45f, k));
        return mix(col, pal::goldLo, smoothstep(0.5f, 1.0f, k));
    });
    c.fill(grown(s, 4), hex(0x083A25));
    c.fill(s, [=](float, float y, float) {
        float k = clamp01((y - ink.y0) / (ink.y1 - ink.y0));
        Col col = mix(hex(0x9BF0C2), hex(0x27B173), smoothstep(0.0f, 0.5f, k));
        return mix(col, hex(0x0B6B43), smoothstep(0.5f, 1.0f, k));
    });
    // glossy band on the upper half of the letters
    float gy = ink.y0 + (ink.y1 - ink.y0) * 0.42f;
    c.fill([=](float x, float y) { return std::max(s(x, y) + 5, y - gy); }, Col{1, 1, 1, 0.28f}, 3);
    // the tile motif: two small tiles leaning on the end of the word
    float tx = std::min(ink.x1 + 60, 900.0f);
    // tx follows the end of the word but stops at 900. The second tile is 50 px further on and 64
    // wide, so even after a long word both stay on the canvas of 1024.
    logoTile(c, tx, 138, 64, 0.24f);
    logoTile(c, tx + 50, 196, 64, -0.12f);
    return c;
}

// ---- campaign map nodes ---------------------------------------------------
Canvas mapNode(int kind) { // 0 open, 1 closed, 2 solved, 3 blank (the menu's rate coin)
    Canvas c(128, 128);
    Sdf disc = [](float x, float y) { return sd::circle(x, y, 64, 60, 50); };
    shadow(c, disc, 5, 12, 0.5f);
    Col rimHi = pal::goldHi, rimLo = pal::goldLo;
    // These defaults serve kinds 0 and 3, which differ only in the play mark. A value outside the
    // list looks like kind 3, since no branch below matches it.
    Col hi = kBtnHi, lo = kBtnLo;
    if (kind == 1) {
        rimHi = hex(0xD8D4CC);
        rimLo = hex(0x7C776E);
        hi = hex(0x9A958C);
        lo = hex(0x4E4A44);
    } else if (kind == 2) {
        rimHi = hex(0x7FE0A8);
        rimLo = hex(0x0E5A3A);
        hi = hex(0xFFE38A);
        lo = hex(0xC07F10);
    }
    c.fill(disc, vgrad(rimHi, rimLo, 10, 110));
    c.fill(grown(disc, -6), vgrad(hi, lo, 16, 104));
    c.fill([](float x, float y) { return std::max(sd::ellipse(x, y, 64, 36, 34, 18), sd::circle(x, y, 64, 60, 42)); },
           Col{1, 1, 1, 0.25f}, 6);
    if (kind == 1) {
        // padlock
        Sdf lock = [](float x, float y) {
            float body = sd::box(x, y, 64, 70, 22, 17, 5);
            // The angles from pi to 2 pi give the upper half circle. It ends at x = 51 and x = 77
            // on row 52, just where the two legs take over and run down into the body, whose top
            // is at row 53.
            float shackle = sd::arc(x, y, {64, 52}, 13, kPi, 2 * kPi, 4.5f);
            float legs =
                std::min(sd::segment(x, y, {51, 52}, {51, 58}, 4.5f), sd::segment(x, y, {77, 52}, {77, 58}, 4.5f));
            float hole = std::min(sd::circle(x, y, 64, 67, 4.5f), sd::segment(x, y, {64, 67}, {64, 78}, 2.2f));
            return std::max(std::min(std::min(body, shackle), legs), -hole);
        };
        c.fill(shifted(lock, 0, 2.5f), Col{0, 0, 0, 0.45f}, 3);
        c.fill(lock, vgrad(hex(0xFFFFFF), hex(0xD0CCC4), 38, 88));
    } else if (kind == 2) {
        // a large check: this level is won
        Sdf check = [](float x, float y) { return sd::polyline(x, y, {{43, 60}, {58, 75}, {86, 45}}, 8); };
        c.fill(shifted(check, 0, 3), Col{0.45f, 0.25f, 0.0f, 0.55f}, 3);
        c.fill(grown(check, 3), hex(0x0E5A3A));
        c.fill(check, kWhite);
    } else if (kind == 0) {
        // a play mark: the level to play next
        Sdf play = [](float x, float y) {
            // The corners average to (64, 60), the centre of the disc, so the mark looks centred
            // although its box is not.
            std::vector<V2> t{{54, 40}, {84, 60}, {54, 80}};
            return sd::polygon(x, y, t) - 4;
        };
        c.fill(shifted(play, 0, 3), Col{0.02f, 0.25f, 0.12f, 0.55f}, 3);
        c.fill(play, vgrad(kWhite, hex(0xDDF3E6), 36, 84));
    }
    return c;
}

// The plate under a map node that carries its number: ivory with a gold rim.
Canvas mapNodePlate() {
    Canvas c(160, 80);
    Sdf pill = [](float x, float y) { return sd::box(x, y, 80, 38, 70, 28, 26); };
    shadow(c, pill, 4, 8, 0.45f);
    c.fill(pill, vgrad(pal::goldHi, pal::goldLo, 10, 66));
    c.fill(grown(pill, -4), vgrad(pal::ivoryHi, pal::ivoryLo, 14, 62));
    return c;
}

Canvas splash() {
    SkyStyle st = skyGreen();
    // st is a local copy, so the new seed gives the splash its own clouds and lights in the
    // colours of the green sky and leaves the game's texture as it was.
    st.seed = 41;
    Canvas c = drawSky(720, 1280, st);
    // faint falling tiles in the dark corners
    Rng rng(77);
    for (int i = 0; i < 9; ++i) {
        float x = rng.range(40, 680), y = rng.range(60, 1220);
        float dx = x / 720.f - 0.5f, dy = y / 1280.f - 0.5f;
        // Places near the middle are dropped, not drawn again, so there are at most nine tiles.
        // The distance is in fractions of the canvas: 0.28 is about 202 px sideways but 358 px up
        // or down. A dropped tile uses up two random numbers instead of four, so changing the
        // limit also moves the tiles after it.
        if (std::sqrt(dx * dx + dy * dy) < 0.28f) continue;
        float wdt = rng.range(60, 110), tilt = rng.range(-0.6f, 0.6f);
        float ca = std::cos(tilt), sa = std::sin(tilt);
        Sdf tile = [=](float px, float py) {
            // The same turn into the tile's own axes as in miniTile, here with the centre at (x,
            // y).
            float u = (px - x) * ca + (py - y) * sa, v = -(px - x) * sa + (py - y) * ca;
            return sd::ring(sd::box(u, v, 0, 0, wdt * 0.5f, wdt * 0.7f, wdt * 0.16f), 2.5f);
        };
        c.fill(tile, Col{0.7f, 1.0f, 0.9f, 0.10f}, 2);
    }
    return c;
}

bool save(const Canvas& c, const std::string& path) { return c.savePng(path); }

} // namespace

// Writes the pictures one after another. `ok &=` still makes the call on its right after a
// failure, so one picture that cannot be saved does not stop the rest, and the result is false if
// any of them failed. The folder has to be made first.
bool genUi(const std::string& root, const std::string& preview) {
    const std::string d = root + "/ui/";
    ensureDir(d);
    bool ok = true;
    ok &= save(roundButton(menuIcon), d + "btn_menu.png");
    ok &= save(roundButton(shuffleIcon(BC - 2, BCY, 1.0f, 7.5f)), d + "btn_shuffle.png");
    ok &= save(roundButton(bulbIcon), d + "btn_hint.png");
    ok &= save(roundButton(undoIcon(BC, BCY, 1.0f, 8.5f)), d + "btn_undo.png");
    ok &= save(roundButton(textSdf("DejaVuSans-Bold.ttf", "?", BC, BCY, 80, 92)), d + "btn_help.png");
    ok &= save(roundButton(speakerIcon(BC + 4, BCY, 1.0f, true)), d + "btn_sound.png");
    ok &= save(soundOffMark(), d + "sound_off.png");
    ok &= save(roundButton(playIcon), d + "btn_play.png");
    ok &= save(roundButton(backIcon), d + "btn_back.png");
    ok &= save(roundButton(moreIcon), d + "btn_more.png");
    // The only button with a detail: the middle panel is repainted in a darker tint over the
    // finished white map.
    ok &= save(roundButton(mapIcon, mapMiddlePanel, hex(0xBFDCCB)), d + "btn_map.png");
    ok &= save(chevron(true), d + "gui_arrow_left.png");
    ok &= save(chevron(false), d + "gui_arrow_right.png");
    ok &= save(solvedBadge(), d + "check.png");
    ok &= save(switchTrack(true), d + "switch_on.png");
    ok &= save(switchTrack(false), d + "switch_off.png");
    ok &= save(switchKnob(), d + "switch_knob.png");
    ok &= save(iconPairs(), d + "icon_pairs.png");
    ok &= save(iconBlocks(), d + "icon_blocks.png");
    ok &= save(iconShuffles(), d + "icon_shuffles.png");
    ok &= save(iconTime(), d + "icon_time.png");
    ok &= save(dialogPanel(), d + "dialog_panel.png");
    ok &= save(wideButton(kBtnHi, kBtnMid, kBtnLo), d + "button_ok.png");
    ok &= save(wideButton(kRedHi, kRedMid, kRedLo), d + "button_no.png");
    ok &= save(undoButton(), d + "button_undo.png");
    ok &= save(noticeBanner(), d + "notice_banner.png");
    ok &= save(spinner(), d + "loading.png");
    ok &= save(gestureHint(), d + "gesture_swipe.png");
    ok &= save(logo("Quintaro"), d + "logo_en.png");
    ok &= save(logo("\xD0\x9A\xD0\xB2\xD0\xB8\xD0\xBD\xD1\x82\xD0\xB0\xD1\x80\xD0\xBE"), d + "logo_ru.png");
    ok &= save(mapNode(0), d + "map_node_open.png");
    ok &= save(mapNode(1), d + "map_node_closed.png");
    ok &= save(mapNode(2), d + "map_node_solved.png");
    ok &= save(mapNodePlate(), d + "map_node_plate.png");
    ok &= save(mapNode(3), d + "rate_coin.png");
    ok &= save(roundButton(replayIcon), d + "btn_replay.png");
    ok &= save(roundButton(nextIcon), d + "btn_next.png");
    ok &= save(splash(), d + "splash_bg.png");
    // The result of genMap counts towards the return value like that of a saved picture, and it is
    // called even when something above has failed.
    ok &= genMap(root);
    (void)preview;
    return ok;
}

} // namespace ag
