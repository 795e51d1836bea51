// The clear face set must stay readable for players who see colour differently: under
// simulated protanopia, deuteranopia and tritanopia, and in greyscale, every two different
// faces stay apart by a measured margin. The first set, whose suits partly differ by hue,
// is measured the same way and falls under the margin, which shows the measure can fail.
//
// Simulation: Machado, Oliveira and Fernandes (2009), severity 1.0, applied to linear RGB.
// Greyscale: Rec. 709 luminance. Measure: each face shrunk to 16 x 22 cells (a block about
// 16 pixels wide), then the mean over the cells of the colour distance between two faces
// in encoded sRGB, scaled to 0..1. The margin is kMargin below.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Matrix = std::array<float, 9>;

struct View {
    const char* name;
    Matrix m;
    bool grey;
};

const std::array<View, 4> kViews{{
    {"protanopia",
     {0.152286f, 1.052583f, -0.204868f, 0.114503f, 0.786281f, 0.099216f, -0.003882f, -0.048116f, 1.051998f},
     false},
    {"deuteranopia",
     {0.367322f, 0.860646f, -0.227968f, 0.280085f, 0.672501f, 0.047413f, -0.011820f, 0.042940f, 0.968881f},
     false},
    {"tritanopia",
     {1.255528f, -0.076749f, -0.178779f, -0.078411f, 0.930809f, 0.147602f, 0.004733f, 0.691367f, 0.303900f},
     false},
    {"greyscale", {1, 0, 0, 0, 1, 0, 0, 0, 1}, true},
}};

// Two faces closer than this in any view would be told apart by colour alone.
// Measured: the first set's closest pair is 0.037 apart (greyscale and deuteranopia), the
// clear set's 0.060 (greyscale).
constexpr float kMargin = 0.05f;
constexpr int kCellsX = 16, kCellsY = 22;
// Double-sided games deal faces 1 to 38 (single-sided ones 1 to 19).
constexpr int kFaces = 38;

float toLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float toSrgb(float c) {
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

struct Rgb {
    float r, g, b;
};
using Thumb = std::vector<Rgb>;

struct FaceSet {
    std::string error;
    std::vector<std::array<int, 4>> rects; // x, y, w, h of faces 0..38
    SDL_Surface* image = nullptr;
    FaceSet() = default;
    FaceSet(const FaceSet&) = delete;
    FaceSet& operator=(const FaceSet&) = delete;
    ~FaceSet() {
        if (image) SDL_FreeSurface(image);
    }
};

void loadSet(const std::string& dir, FaceSet& set) {
    std::ifstream in(std::string(QUINTARO_ASSETS_DIR) + "/" + dir + "/atlas.json");
    std::stringstream text;
    text << in.rdbuf();
    const auto json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_discarded() || !json.contains("faces")) {
        set.error = dir + "/atlas.json is missing or not JSON";
        return;
    }
    set.rects.assign(kFaces + 1, {0, 0, 0, 0});
    for (const auto& f : json["faces"]) {
        const int n = f["face"].get<int>();
        if (n >= 0 && n <= kFaces) set.rects[static_cast<std::size_t>(n)] = {f["x"], f["y"], f["w"], f["h"]};
    }
    SDL_Surface* raw = IMG_Load((std::string(QUINTARO_ASSETS_DIR) + "/" + dir + "/atlas.png").c_str());
    if (!raw) {
        set.error = dir + "/atlas.png does not load";
        return;
    }
    set.image = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!set.image) set.error = dir + "/atlas.png cannot be converted";
}

// Face n as seen through `view`, shrunk to kCellsX x kCellsY.
Thumb thumb(const FaceSet& set, int n, const View& view) {
    const auto& r = set.rects[static_cast<std::size_t>(n)];
    Thumb t(static_cast<std::size_t>(kCellsX) * kCellsY, Rgb{0, 0, 0});
    std::vector<int> count(t.size(), 0);
    const auto* px = static_cast<const std::uint8_t*>(set.image->pixels);
    for (int y = 0; y < r[3]; ++y)
        for (int x = 0; x < r[2]; ++x) {
            const std::uint8_t* p = px +
                                    static_cast<std::size_t>(r[1] + y) * static_cast<std::size_t>(set.image->pitch) +
                                    static_cast<std::size_t>(r[0] + x) * 4;
            const float lr = toLinear(p[0] / 255.0f), lg = toLinear(p[1] / 255.0f), lb = toLinear(p[2] / 255.0f);
            Rgb s;
            if (view.grey) {
                const float yv = toSrgb(0.2126f * lr + 0.7152f * lg + 0.0722f * lb);
                s = {yv, yv, yv};
            } else {
                const Matrix& m = view.m;
                s = {toSrgb(m[0] * lr + m[1] * lg + m[2] * lb), toSrgb(m[3] * lr + m[4] * lg + m[5] * lb),
                     toSrgb(m[6] * lr + m[7] * lg + m[8] * lb)};
            }
            const std::size_t cell =
                static_cast<std::size_t>(y * kCellsY / r[3]) * kCellsX + static_cast<std::size_t>(x * kCellsX / r[2]);
            t[cell].r += s.r;
            t[cell].g += s.g;
            t[cell].b += s.b;
            ++count[cell];
        }
    for (std::size_t i = 0; i < t.size(); ++i) {
        const float k = count[i] ? 1.0f / static_cast<float>(count[i]) : 0.0f;
        t[i] = {t[i].r * k, t[i].g * k, t[i].b * k};
    }
    return t;
}

float cellDistance(Rgb a, Rgb b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return std::sqrt((dr * dr + dg * dg + db * db) / 3.0f);
}

// The mean over the cells of the colour distance between two faces (0 the same picture).
float distance(const Thumb& a, const Thumb& b) {
    float apart = 0;
    for (std::size_t i = 0; i < a.size(); ++i) apart += cellDistance(a[i], b[i]);
    return apart / static_cast<float>(a.size());
}

struct Closest {
    float d = 1e9f;
    int a = 0, b = 0;
};

// The closest two different faces of a set in one view.
Closest closestPair(const FaceSet& set, const View& view) {
    std::vector<Thumb> thumbs(kFaces + 1);
    for (int n = 1; n <= kFaces; ++n) thumbs[static_cast<std::size_t>(n)] = thumb(set, n, view);
    Closest c;
    for (int a = 1; a <= kFaces; ++a)
        for (int b = a + 1; b <= kFaces; ++b) {
            const float d = distance(thumbs[static_cast<std::size_t>(a)], thumbs[static_cast<std::size_t>(b)]);
            if (d < c.d) c = {d, a, b};
        }
    return c;
}

class FaceSetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_NE(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, 0); }
    static void TearDownTestSuite() { IMG_Quit(); }
};

TEST_F(FaceSetTest, ClearSetStaysApartInEveryView) {
    FaceSet set;
    loadSet("textures/faces_clear", set);
    ASSERT_TRUE(set.error.empty()) << set.error;
    for (const View& view : kViews) {
        const Closest c = closestPair(set, view);
        EXPECT_GE(c.d, kMargin) << view.name << ": faces " << c.a << " and " << c.b << " are only " << c.d << " apart";
        std::printf("clear set, %s: closest faces %d and %d, %.3f apart\n", view.name, c.a, c.b, c.d);
    }
}

TEST_F(FaceSetTest, FirstSetFallsUnderTheMarginSomewhere) {
    FaceSet set;
    loadSet("textures/faces", set);
    ASSERT_TRUE(set.error.empty()) << set.error;
    Closest worst;
    const char* where = "";
    for (const View& view : kViews) {
        const Closest c = closestPair(set, view);
        std::printf("first set, %s: closest faces %d and %d, %.3f apart\n", view.name, c.a, c.b, c.d);
        if (c.d < worst.d) {
            worst = c;
            where = view.name;
        }
    }
    EXPECT_LT(worst.d, kMargin) << "the first set passes too (closest " << worst.a << " and " << worst.b << " in "
                                << where << "): the measure no longer tells the sets apart";
}

} // namespace
