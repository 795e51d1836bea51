// The app icon: a small pyramid of three tiles, one on top of two, in the game's jade,
// ivory and gold. Drawn afresh at every size the desktop's icon theme asks for, so the
// small ones stay sharp instead of being shrunk from the large one.
#include "assets.h"

#include <cstdio>

namespace ag {
namespace {

// One tile seen from the front and a little above: a jade body showing below an ivory
// face with a thin dark edge and a coloured medallion. Geometry in units of a 512-pixel
// icon; u converts to pixels.
struct Tile {
    float cx, cy; // face centre
    Col dot;
    float dotScale = 1.0f;
    float dotDx = 0, dotDy = 0; // where the medallion sits on the face, off its centre
};

constexpr float kTileW = 180, kTileH = 250, kDepth = 30;

void drawTile(Canvas& c, const Tile& t, float u) {
    const float cx = t.cx * u, cy = t.cy * u, hw = kTileW * 0.5f * u, hh = kTileH * 0.5f * u;
    const float r = kTileW * 0.16f * u, depth = kDepth * u;
    const float edge = std::max(0.8f, 4.0f * u);
    Sdf body = [=](float x, float y) { return sd::box(x, y, cx, cy + depth, hw, hh, r); };
    Sdf face = [=](float x, float y) { return sd::box(x, y, cx, cy, hw, hh, r); };
    // soft shadow on whatever lies below, then the body, the face's edge and the face
    c.fill([=](float x, float y) { return body(x, y - depth * 0.6f); }, Col{0.02f, 0.08f, 0.05f, 0.45f},
           std::max(1.0f, 26.0f * u));
    c.fill(body,
           [=](float, float y, float) { return mix(pal::jadeHi, pal::jadeLo, clamp01((y - cy) / (hh + depth))); });
    c.fill(face, hex(0x8A7B55));
    c.fill([=](float x, float y) { return face(x, y) + edge; },
           [=](float, float y, float) { return mix(pal::ivoryHi, pal::ivoryLo, clamp01((y - (cy - hh)) / (2 * hh))); });
    // the medallion: a gold ring round a coloured disc
    const float dr = kTileW * 0.27f * t.dotScale * u, dx = cx + t.dotDx * u, dy = cy + t.dotDy * u;
    c.fill([=](float x, float y) { return sd::circle(x, y, dx, dy, dr); }, pal::gold);
    c.fill([=](float x, float y) { return sd::circle(x, y, dx, dy, dr - std::max(0.7f, 9.0f * u)); },
           [=](float, float y, float) {
               return mix(lighten(t.dot, 0.25f), darken(t.dot, 0.2f), clamp01((y - dy + dr) / (2 * dr)));
           });
}

} // namespace

Canvas drawIcon(int size) {
    Canvas c(size, size);
    const float u = float(size) / 512.0f;
    // bottom layer first, then the tile that rests on both
    // (the lower tiles' medallions sit low and outward, clear of the top tile)
    drawTile(c, Tile{166, 296, hex(0x1D8A4B), 0.8f, -22, 58}, u);
    drawTile(c, Tile{346, 296, hex(0x1F57B8), 0.8f, 22, 58}, u);
    drawTile(c, Tile{256, 176, hex(0xC8232C), 1.1f}, u);
    return c;
}

namespace {

Canvas drawOpaqueIcon(int size, float scale) {
    // The game's green sky behind the pyramid, which shrinks to `scale` of the side so that
    // a launcher's mask (a circle, a rounded square) never cuts into it.
    Canvas c = drawSky(size, size, skyGreen());
    const int inner = int(std::lround(float(size) * scale));
    c.draw(drawIcon(inner), (size - inner) / 2, (size - inner) / 2);
    return c;
}

// The browser build's icons for its web app manifest and for iOS's home screen: the app
// icon at 192 and 512 pixels, a maskable 512 whose picture keeps within the central 80 %
// circle that launchers may cut out, and an opaque 180-pixel apple-touch-icon.
bool genWebIcons(const std::string& dir) {
    ensureDir(dir);
    return drawIcon(kWebIcon).savePng(dir + "/icon-" + std::to_string(kWebIcon) + ".png") &&
           drawIcon(kWebIconLarge).savePng(dir + "/icon-" + std::to_string(kWebIconLarge) + ".png") &&
           drawOpaqueIcon(kWebIconLarge, 0.62f).savePng(dir + "/maskable-" + std::to_string(kWebIconLarge) + ".png") &&
           drawOpaqueIcon(kAppleTouchIcon, 0.86f).savePng(dir + "/apple-touch-icon.png");
}

} // namespace

bool genIcons(const std::string& root, const std::string& preview) {
    const std::string dir = root + "/icons";
    ensureDir(dir);
    for (int size : kIconSizes)
        if (!drawIcon(size).savePng(dir + "/" + std::to_string(size) + ".png")) return false;
    if (!genWebIcons(dir + "/web")) return false;
    if (!preview.empty()) {
        ensureDir(preview);
        // the small sizes blown up, to judge them pixel by pixel
        for (int size : {16, 24, 32}) {
            const Canvas small = drawIcon(size);
            Canvas big(size * 8, size * 8);
            for (int y = 0; y < big.h(); ++y)
                for (int x = 0; x < big.w(); ++x) big.set(x, y, small.get(x / 8, y / 8));
            big.savePng(preview + "/icon_" + std::to_string(size) + "_x8.png");
        }
    }
    return true;
}

} // namespace ag
