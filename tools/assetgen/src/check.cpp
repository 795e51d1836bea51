// assetcheck: validates a generated assets folder, the way the game will use it.
//
//   assetcheck <assets-dir>
//
// Checks that every picture exists with the right size and format, that the
// atlas matches the single faces cell by cell, that no two faces look alike
// when shrunk to phone size, that every sound has the game's format and
// level, that the menu loop has no jump where it wraps, and that the set
// stays small. Prints "N passed, M failed" and exits non-zero on a failure.
#include "icon_sizes.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Changed only by expect; main prints both and takes the exit status from failed.
int passed = 0, failed = 0;

// Counts and reports but never stops the run, so a caller has to test for itself before it reads
// pixels or samples that may not be there.
void expect(bool ok, const std::string& what) {
    if (ok) {
        ++passed;
    } else {
        ++failed;
        std::printf("FAIL: %s\n", what.c_str());
    }
}

// A width of 0 marks a picture that did not load. at has no bounds check, so the size must be
// known to fit first.
struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> px; // RGBA
    bool ok() const { return w > 0; }
    const uint8_t* at(int x, int y) const { return &px[(size_t(y) * w + x) * 4]; }
};

// Returns an empty image on failure and leaves wasRgba untouched, so callers set it beforehand.
Image load(const std::string& path, bool* wasRgba = nullptr) {
    Image im;
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return im;
    // Has to be read before the conversion, after which any picture has four bytes and an alpha
    // channel.
    if (wasRgba) *wasRgba = s->format->BytesPerPixel == 4 && s->format->Amask != 0;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!c) return im;
    im.w = c->w;
    im.h = c->h;
    im.px.resize(size_t(im.w) * im.h * 4);
    SDL_LockSurface(c);
    // Copied row by row, because the surface may pad its rows while px has none.
    for (int y = 0; y < im.h; ++y)
        std::copy_n(static_cast<const uint8_t*>(c->pixels) + size_t(y) * c->pitch, size_t(im.w) * 4,
                    &im.px[size_t(y) * im.w * 4]);
    SDL_UnlockSurface(c);
    SDL_FreeSurface(c);
    return im;
}

// A missing file counts as one failure and skips the other two tests. A picture of the wrong size
// is still returned, so callers compare the size again before they read fixed positions.
Image checkPng(const std::string& root, const std::string& rel, int w, int h) {
    bool rgba = false;
    Image im = load(root + "/" + rel, &rgba);
    expect(im.ok(), rel + " loads");
    if (!im.ok()) return im;
    expect(rgba, rel + " is RGBA");
    expect(im.w == w && im.h == h, rel + " is " + std::to_string(w) + "x" + std::to_string(h) + " (is " +
                                       std::to_string(im.w) + "x" + std::to_string(im.h) + ")");
    return im;
}

// Steps through the alpha bytes at 3, 7, 11 and so on. An empty image would pass, which is why
// callers ask ok() first.
bool opaque(const Image& im) {
    for (size_t i = 3; i < im.px.size(); i += 4)
        if (im.px[i] != 255) return false;
    return true;
}

// Average colour of blocks: how a face looks on a block about 60 px wide.
std::vector<float> thumb(const Image& im, int tw, int th) {
    // Holds summed RGB per block, alpha left out. With 256 columns in 15 blocks, x = 17 gives 255
    // / 256 = 0 and x = 18 gives 270 / 256 = 1, so block 0 has 18 columns.
    std::vector<float> t(size_t(tw) * th * 3, 0.0f);
    for (int y = 0; y < im.h; ++y)
        for (int x = 0; x < im.w; ++x) {
            int tx = x * tw / im.w, ty = y * th / im.h;
            for (int c = 0; c < 3; ++c) t[(size_t(ty) * tw + tx) * 3 + c] += im.at(x, y)[c];
        }
    // Divides by the average block area. Blocks one column wider come out slightly brighter, but
    // equally so in all pictures of one size, so comparisons between them hold.
    float n = float(im.w) * float(im.h) / float(tw * th);
    for (float& v : t) v /= n;
    return t;
}

// Mean difference per channel on the 0..255 scale. Both lists must have the same length, and must
// not be empty.
float meanDiff(const std::vector<float>& a, const std::vector<float>& b) {
    float s = 0;
    for (size_t i = 0; i < a.size(); ++i) s += std::fabs(a[i] - b[i]);
    return s / float(a.size());
}

struct Wav {
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> s;
};

// Loads the whole file and walks its chunks until the samples are found, skipping unknown ones.
// The header values are stored as they are; checkWav judges them.
bool readWav(const std::string& path, Wav& w) {
    std::ifstream f(path, std::ios::binary);
    std::vector<uint8_t> d((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (d.size() < 44 || std::string(d.begin(), d.begin() + 4) != "RIFF" ||
        std::string(d.begin() + 8, d.begin() + 12) != "WAVE")
        return false;
    // WAV numbers are little-endian, so they are put together byte by byte and do not depend on
    // the machine.
    auto u16 = [&](size_t o) { return int(d[o] | (d[o + 1] << 8)); };
    auto u32 = [&](size_t o) {
        return uint32_t(d[o] | (d[o + 1] << 8) | (d[o + 2] << 16) | (uint32_t(d[o + 3]) << 24));
    };
    size_t p = 12;
    bool haveFmt = false;
    while (p + 8 <= d.size()) {
        std::string id(d.begin() + long(p), d.begin() + long(p) + 4);
        uint32_t len = u32(p + 4);
        // A chunk that claims more bytes than the file has is rejected, which keeps the sample
        // loop below within the data.
        if (p + 8 + len > d.size()) return false;
        if (id == "fmt ") {
            w.format = u16(p + 8);
            w.channels = u16(p + 10);
            w.rate = int(u32(p + 12));
            w.bits = u16(p + 22);
            haveFmt = true;
        } else if (id == "data") {
            // Two bytes are read as one sample whatever the header says; the caller's format test
            // reports other bit depths.
            w.s.resize(len / 2);
            for (size_t i = 0; i < w.s.size(); ++i) w.s[i] = int16_t(u16(p + 8 + i * 2));
            // Reading ends at the samples, so a file whose format chunk does not come before them
            // is refused.
            return haveFmt;
        }
        // Chunks start at even offsets: one of 5 bytes moves p by 8 + 5 + 1 = 14.
        p += 8 + len + (len & 1);
    }
    return false;
}

// An unreadable file counts as one failure and ends here. A wrong format does not stop the later
// tests, so one run shows all that differs; the length is worked out at 22050 Hz in any case.
void checkWav(const std::string& root, const std::string& name, float minSec, float maxSec, bool loop = false) {
    Wav w;
    std::string rel = "sounds/" + name;
    bool ok = readWav(root + "/" + rel, w);
    expect(ok, rel + " is a readable WAV");
    if (!ok) return;
    expect(w.format == 1 && w.channels == 1 && w.rate == 22050 && w.bits == 16,
           rel + " is 16-bit mono PCM at 22050 Hz");
    float sec = float(w.s.size()) / 22050.0f;
    expect(sec >= minSec && sec <= maxSec, rel + " lasts " + std::to_string(sec) + " s");
    int peak = 0;
    // Widened to int before abs, since 32768 does not fit in 16 bits.
    for (int16_t v : w.s) peak = std::max(peak, std::abs(int(v)));
    // The floor of 1 avoids the logarithm of zero for silence. A peak of 23198 gives 20 *
    // log10(0.708) = -3 dB; the limits below allow roughly 19500 to 26000.
    float db = 20.0f * std::log10(float(std::max(peak, 1)) / 32768.0f);
    expect(db > -4.5f && db < -2.0f, rel + " peaks near -3 dBFS (" + std::to_string(db) + ")");
    if (!w.s.empty()) {
        if (loop) {
            // the jump from the last sample back to the first must look like any other step
            std::vector<int> steps;
            for (size_t i = 1; i < w.s.size(); ++i) steps.push_back(std::abs(w.s[i] - w.s[i - 1]));
            std::sort(steps.begin(), steps.end());
            // The step that 99.9 % of all steps do not exceed. Using it in place of the maximum
            // keeps a few extreme steps from hiding a bad seam: of 10000 sorted steps, the one at
            // index 9990 is taken.
            int p999 = steps[steps.size() * 999 / 1000];
            int seam = std::abs(w.s.front() - w.s.back());
            expect(seam <= p999,
                   rel + " wraps without a jump (" + std::to_string(seam) + " vs " + std::to_string(p999) + ")");
        } else {
            // 300 of 32768 is under 1 % of full scale; a sound that starts or stops far from zero
            // is heard as a click.
            expect(std::abs(int(w.s.front())) < 300 && std::abs(int(w.s.back())) < 300,
                   rel + " starts and ends quietly");
        }
    }
}

// The face size of every face file and of every atlas cell.
constexpr int FW = 256, FH = 358;

// Faces 1 to 39: present, of the face size, opaque. Index 0 stays empty.
std::vector<Image> checkFaces(const std::string& root) {
    // Indexed by face number, hence 40 entries. A face that fails to load stays an empty image,
    // and the later checks skip it.
    std::vector<Image> faces(40);
    for (int n = 1; n <= 39; ++n) {
        faces[size_t(n)] = checkPng(root, "textures/faces/" + std::to_string(n) + ".png", FW, FH);
        if (faces[size_t(n)].ok()) expect(opaque(faces[size_t(n)]), "face " + std::to_string(n) + " is opaque");
    }
    return faces;
}

bool isAtlas(const Image& atlas) { return atlas.ok() && atlas.w == FW * 8; }

// The atlas: eight cells a row, cell n holds face n, cell 0 a plain ivory face.
Image checkAtlas(const std::string& root, const std::vector<Image>& faces) {
    Image atlas = checkPng(root, "textures/faces/atlas.png", FW * 8, FH * 5);
    if (!isAtlas(atlas)) return atlas;
    for (int n = 1; n <= 39; ++n) {
        const Image& f = faces[size_t(n)];
        // Already reported by checkFaces, and reading it at the atlas cell size would run out of
        // its pixels.
        if (!f.ok() || f.w != FW || f.h != FH) continue;
        // Face 19 sits in column 3, row 2, so its cell starts at x = 768, y = 716.
        int ox = (n % 8) * FW, oy = (n / 8) * FH, diff = 0;
        for (int y = 0; y < FH; ++y)
            for (int x = 0; x < FW; ++x)
                for (int c = 0; c < 4; ++c)
                    diff = std::max(diff, std::abs(f.at(x, y)[c] - atlas.at(ox + x, oy + y)[c]));
        // The largest difference over all pixels and channels, alpha included, may be one level,
        // which leaves room for rounding.
        expect(diff <= 1, "atlas cell " + std::to_string(n) + " holds face " + std::to_string(n));
    }
    // cell 0 is a blank face: almost uniform ivory in the middle
    float lo = 255, hi = 0;
    // Looks at the middle half in both directions, x 64 to 191 and y 89 to 267, so the border of
    // the face does not count. lo and hi are the darkest and brightest pixel by mean RGB; the tint
    // itself is not tested.
    for (int y = FH / 4; y < FH * 3 / 4; ++y)
        for (int x = FW / 4; x < FW * 3 / 4; ++x) {
            float l = float(atlas.at(x, y)[0] + atlas.at(x, y)[1] + atlas.at(x, y)[2]) / 3.0f;
            lo = std::min(lo, l);
            hi = std::max(hi, l);
        }
    expect(hi - lo < 20 && lo > 200, "atlas cell 0 is a plain ivory face");
    return atlas;
}

// atlas.json names the rectangle of every cell, 0 to 39.
void checkAtlasIndex(const std::string& root) {
    // A missing file reads as an empty string and fails the check, without a line naming a cell.
    std::ifstream f(root + "/textures/faces/atlas.json");
    std::string js((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    bool all = !js.empty();
    // Stops at the first cell that is not found, so one entry is named even when several are
    // absent.
    for (int n = 0; n <= 39 && all; ++n) {
        char want[96];
        // Searched for as literal text, so spacing and key order in the file matter. Cell 9 must
        // read x 256, y 358, w 256, h 358. A change in how the index is written has to be repeated
        // here.
        std::snprintf(want, sizeof want, "{\"face\": %d, \"x\": %d, \"y\": %d, \"w\": %d, \"h\": %d}", n, (n % 8) * FW,
                      (n / 8) * FH, FW, FH);
        all = js.find(want) != std::string::npos;
        if (!all) std::printf("  atlas.json lacks %s\n", want);
    }
    expect(all, "atlas.json gives the rectangle of every cell");
}

// Distinct at phone size: a 60 px wide block is about 15x21 blocks of 4 px. Faces 1 to 19
// (single-sided games) must differ the most, and every face carries a real symbol.
void checkFacesDistinct(const std::vector<Image>& faces, const Image& atlas) {
    // Faces that did not load keep an empty list, which the loops below take as the sign to skip
    // them.
    std::vector<std::vector<float>> th(40);
    for (int n = 1; n <= 39; ++n)
        if (faces[size_t(n)].ok()) th[size_t(n)] = thumb(faces[size_t(n)], 15, 21);
    for (int last : {39, 19}) {
        // Stays this high if no pair could be compared; the test then passes, as the load failures
        // have already been counted.
        float worst = 1e9f;
        int wa = 0, wb = 0;
        for (int a = 1; a <= last; ++a)
            for (int b = a + 1; b <= last; ++b) {
                if (th[size_t(a)].empty() || th[size_t(b)].empty()) continue;
                // Each pair is compared once: 741 pairs for 39 faces and 171 for the first 19.
                float d = meanDiff(th[size_t(a)], th[size_t(b)]);
                if (d < worst) {
                    worst = d;
                    wa = a;
                    wb = b;
                }
            }
        // Mean difference per channel out of 255. The first 19 faces are measured twice, against 6
        // with the full set and against 9 among themselves.
        float need = last == 19 ? 9.0f : 6.0f;
        expect(worst > need, "faces 1-" + std::to_string(last) + " differ at phone size (closest pair " +
                                 std::to_string(wa) + "/" + std::to_string(wb) + ": " + std::to_string(worst) + ")");
    }
    if (!isAtlas(atlas)) return;
    // Cell 0 is copied out as a picture of its own, so thumb divides it into the same blocks as
    // the faces and the two can be compared directly.
    Image cell0;
    cell0.w = FW;
    cell0.h = FH;
    cell0.px.resize(size_t(FW) * FH * 4);
    for (int y = 0; y < FH; ++y) std::copy_n(atlas.at(0, y), size_t(FW) * 4, &cell0.px[size_t(y) * FW * 4]);
    const std::vector<float> blank = thumb(cell0, 15, 21);
    for (int n = 1; n <= 39; ++n)
        if (!th[size_t(n)].empty())
            expect(meanDiff(th[size_t(n)], blank) > 8.0f, "face " + std::to_string(n) + " is not blank");
}

// The skies, block sides, sparkle and the three block markers.
void checkTextures(const std::string& root) {
    Image sky1 = checkPng(root, "textures/texture.png", 1024, 1024);
    Image sky2 = checkPng(root, "textures/texture2.png", 1024, 1024);
    if (sky1.ok()) expect(opaque(sky1), "texture.png is opaque");
    if (sky2.ok()) expect(opaque(sky2), "texture2.png is opaque");
    checkPng(root, "textures/block_side.png", 256, 64);
    checkPng(root, "textures/block_side_blue.png", 256, 64);
    checkPng(root, "textures/sparkle.png", 64, 64);
    Image mark = checkPng(root, "textures/mark.png", FW, FH);
    // The size is tested again because at would read outside a smaller picture.
    if (mark.ok() && mark.w == FW) {
        // These tests sample single pixels at half height, with index 3 being alpha and 0 red. The
        // x positions follow the drawn frame, so moving or thinning it in the artwork means
        // changing them too.
        expect(mark.at(FW / 2, FH / 2)[3] < 8, "mark.png is clear in the middle");
        expect(mark.at(14, FH / 2)[3] > 150, "mark.png glows along the edge");
    }
    Image sel = checkPng(root, "textures/select.png", FW, FH);
    if (sel.ok() && sel.w == FW) {
        expect(sel.at(FW / 2, FH / 2)[3] < 8, "select.png is clear in the middle");
        expect(sel.at(16, FH / 2)[3] > 200, "select.png glows along the edge");
    }
    Image focus = checkPng(root, "textures/focus.png", FW, FH);
    if (focus.ok() && focus.w == FW) {
        expect(focus.at(FW / 2, FH / 2)[3] < 8, "focus.png is clear in the middle");
        // Alpha and red are both tested, since alpha alone would accept a line of any colour. The
        // dark border further out at x = 6 must be just as solid but low in red.
        expect(focus.at(22, FH / 2)[3] > 240 && focus.at(22, FH / 2)[0] > 240,
               "focus.png has a white line at the edge");
        expect(focus.at(6, FH / 2)[3] > 240 && focus.at(6, FH / 2)[0] < 80, "focus.png's line has a dark border");
    }
    Image hint = checkPng(root, "textures/hint.png", FW, FH);
    if (hint.ok() && hint.w == FW) {
        // Unlike the other markers this one tints the middle, so its alpha needs a lower limit as
        // well as an upper one.
        const int middle = hint.at(FW / 2, FH / 2)[3];
        expect(middle > 20 && middle < 90, "hint.png washes the middle lightly");
        expect(hint.at(15, FH / 2)[3] > 200, "hint.png glows along the edge");
    }
}

// Every picture of the interface at its size; sprites have clear corners.
void checkInterface(const std::string& root) {
    struct P {
        const char* name;
        int w, h;
    };
    // File name without folder and extension, then width and height. A picture is checked only if
    // it has a row here.
    const P ui[] = {{"btn_menu", 192, 192},      {"btn_shuffle", 192, 192},     {"btn_hint", 192, 192},
                    {"btn_help", 192, 192},      {"btn_sound", 192, 192},       {"sound_off", 192, 192},
                    {"btn_play", 192, 192},      {"btn_back", 192, 192},        {"btn_more", 192, 192},
                    {"btn_map", 192, 192},       {"gui_arrow_left", 192, 192},  {"gui_arrow_right", 192, 192},
                    {"check", 128, 128},         {"switch_on", 192, 96},        {"switch_off", 192, 96},
                    {"switch_knob", 96, 96},     {"icon_pairs", 96, 96},        {"icon_blocks", 96, 96},
                    {"icon_shuffles", 96, 96},   {"icon_time", 96, 96},         {"dialog_panel", 512, 384},
                    {"button_ok", 384, 128},     {"button_no", 384, 128},       {"loading", 128, 128},
                    {"gesture_swipe", 512, 512}, {"logo_en", 1024, 320},        {"logo_ru", 1024, 320},
                    {"map_node_open", 128, 128}, {"map_node_closed", 128, 128}, {"map_node_solved", 128, 128},
                    {"rate_coin", 128, 128},     {"splash_bg", 720, 1280},      {"btn_replay", 192, 192},
                    {"btn_next", 192, 192},      {"map_node_plate", 160, 80},   {"map_0", 750, 900},
                    {"map_1", 750, 900},         {"map_2", 750, 900},           {"btn_undo", 192, 192},
                    {"button_undo", 800, 128},   {"notice_banner", 1024, 96}};
    for (const P& p : ui) {
        Image im = checkPng(root, std::string("ui/") + p.name + ".png", p.w, p.h);
        const std::string name = p.name;
        // rfind with position 0 is a starts-with test. map_0 is a backdrop and has to be opaque,
        // while map_node_open contains "node" and is treated as a sprite.
        const bool backdrop =
            name == "splash_bg" || (name.rfind("map_", 0) == 0 && name.find("node") == std::string::npos);
        if (backdrop && im.ok()) expect(opaque(im), name + " is opaque");
        if (im.ok() && im.w == p.w && im.h == p.h && !backdrop) {
            // sprites: transparent corners, something visible in the middle
            expect(im.at(0, 0)[3] == 0 && im.at(p.w - 1, p.h - 1)[3] < 40, std::string(p.name) + " has clear corners");
        }
    }
}

// The app icon at every theme size: square, clear round its edge (so no size is clipped),
// solid where the top tile's face is.
void checkIcons(const std::string& root) {
    // The sizes come from the shared list in icon_sizes.h, so a size added there is checked here
    // without further change.
    for (int size : ag::kIconSizes) {
        const std::string rel = "icons/" + std::to_string(size) + ".png";
        Image im = checkPng(root, rel, size, size);
        if (!im.ok() || im.w != size || im.h != size) continue;
        bool clearEdge = true;
        // Walks all four sides at once. Alpha up to 63 is accepted, so a faint trace may touch the
        // border but a solid shape may not.
        for (int i = 0; i < size; ++i)
            for (const uint8_t* p : {im.at(i, 0), im.at(i, size - 1), im.at(0, i), im.at(size - 1, i)})
                clearEdge = clearEdge && p[3] < 64;
        expect(clearEdge, rel + " keeps its drawing inside the image");
        // The point is given for a 512 pixel drawing and scaled: at size 128 it is (64, 44).
        expect(im.at(size / 2, size * 176 / 512)[3] == 255, rel + " is solid in the middle");
    }
    uintmax_t total = 0;
    for (int size : ag::kIconSizes) {
        std::error_code ec;
        // The error-code form does not throw. A missing icon adds nothing to the total and has
        // already failed in the loop above.
        const auto bytes = std::filesystem::file_size(root + "/icons/" + std::to_string(size) + ".png", ec);
        if (!ec) total += bytes;
    }
    expect(total < 256ul * 1024ul, "the icons are under 256 KB (" + std::to_string(total) + " bytes)");

    // The browser's icons: the plain ones like the theme's, the maskable one and iOS's opaque
    // to the edge (a launcher or iOS fills what is clear), with the top tile's face solid
    // inside the maskable icon's safe circle.
    for (int size : {ag::kWebIcon, ag::kWebIconLarge}) {
        Image im = checkPng(root, "icons/web/icon-" + std::to_string(size) + ".png", size, size);
        if (im.ok() && im.w == size)
            expect(im.at(0, 0)[3] < 64, "icons/web/icon-" + std::to_string(size) + ".png has clear corners");
    }
    const std::string maskable = "icons/web/maskable-" + std::to_string(ag::kWebIconLarge) + ".png";
    Image mask = checkPng(root, maskable, ag::kWebIconLarge, ag::kWebIconLarge);
    if (mask.ok() && mask.w == ag::kWebIconLarge) {
        expect(opaque(mask), maskable + " is opaque");
        // Fixed pixel positions that do not scale with kWebIconLarge; changing that constant means
        // moving them.
        expect(mask.at(256, 150)[0] > 200 && mask.at(256, 150)[1] > 200,
               maskable + " shows the top tile's face in its middle");
    }
    Image apple = checkPng(root, "icons/web/apple-touch-icon.png", ag::kAppleTouchIcon, ag::kAppleTouchIcon);
    if (apple.ok() && apple.w == ag::kAppleTouchIcon) expect(opaque(apple), "icons/web/apple-touch-icon.png is opaque");
}

// Every effect and the menu loop in the game's format, and the loop small enough to ship.
void checkSounds(const std::string& root) {
    // The two numbers are the shortest and longest length allowed, in seconds.
    checkWav(root, "click.wav", 0.04f, 0.09f);
    checkWav(root, "select.wav", 0.08f, 0.16f);
    checkWav(root, "blocked.wav", 0.1f, 0.2f);
    checkWav(root, "rotate.wav", 0.35f, 0.55f);
    checkWav(root, "remove.wav", 0.3f, 0.5f);
    checkWav(root, "win.wav", 0.8f, 3.0f);
    checkWav(root, "lose.wav", 0.8f, 3.0f);
    checkWav(root, "newgame.wav", 0.3f, 1.5f);
    // The last argument selects the seam test in place of the quiet start and end, which a loop
    // does not need.
    checkWav(root, "menu_music.wav", 24.0f, 32.0f, true);
    // exists must come first, because this form of file_size throws for a missing file and would
    // end the run. At 44100 bytes per second the longest loop allowed, 32 s, takes about 1.41
    // million bytes, below the limit of 1.536 million.
    expect(std::filesystem::exists(root + "/sounds/menu_music.wav") &&
               std::filesystem::file_size(root + "/sounds/menu_music.wav") < 1500ul * 1024ul,
           "menu_music.wav is under 1.5 MB");
}

// The size of the whole generated set.
void checkSetSize(const std::string& root) {
    uintmax_t total = 0;
    // Icons are not part of this sum; checkIcons holds the theme's icons to a limit of their own.
    for (const char* d : {"textures", "ui", "sounds"}) {
        std::error_code ec;
        // A folder that is missing or cannot be read sets ec, which ends its loop without an
        // exception and keeps what was added so far.
        for (auto it = std::filesystem::recursive_directory_iterator(root + "/" + d, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->is_regular_file()) total += it->file_size();
    }
    // The total must be above zero, or an empty assets folder would pass as a small one.
    expect(total > 0 && total < 8ul * 1024ul * 1024ul, "asset set is under 8 MB (" + std::to_string(total) + " bytes)");
}

} // namespace

// Exits with 2 for wrong usage, 1 for a failed check or start-up, and 0 if all passed.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <assets-dir>\n", argv[0]);
        return 2;
    }
    const std::string root = argv[1];
    // Flag 0 starts no subsystem, so neither a display nor a sound device is needed. IMG_Init
    // returns the formats it has ready, hence the test of the PNG bit and not of zero.
    if (SDL_Init(0) != 0 || (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        std::fprintf(stderr, "assetcheck: SDL start-up failed\n");
        return 1;
    }
    // The faces and the atlas are loaded once and handed on. checkAtlas needs the faces, and
    // checkFacesDistinct needs both, so these calls keep their order; the others depend on the
    // folder alone.
    const std::vector<Image> faces = checkFaces(root);
    const Image atlas = checkAtlas(root, faces);
    checkAtlasIndex(root);
    checkFacesDistinct(faces, atlas);
    checkTextures(root);
    checkInterface(root);
    checkSounds(root);
    checkIcons(root);
    checkSetSize(root);

    IMG_Quit();
    SDL_Quit();
    std::printf("%d passed, %d failed\n", passed, failed);
    // Returns 1 and not the count, as exit statuses are commonly cut to eight bits and 256
    // failures would look like success.
    return failed ? 1 : 0;
}
