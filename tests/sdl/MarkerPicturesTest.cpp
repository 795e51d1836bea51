// The markers leave their pictures' clear middles undrawn; that is only right while every
// texel a sample there can touch, in every mip level the renderer allows, is transparent.

#include "engine/backend/sdl/Mipmaps.h"
#include "scenes/BlockTemplates.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace {

struct MarkerCase {
    const char* picture;
    engine::Vec4 clearMiddle;
};

void PrintTo(const MarkerCase& c, std::ostream* os) { *os << c.picture; }

// Texels of `level` that bilinear samples anywhere in the middle can read, all transparent.
void expectClear(const engine::MipLevel& level, engine::Vec4 middle, int index) {
    auto span = [](float from, float to, int size) {
        const int lo = std::clamp(static_cast<int>(std::floor(from * static_cast<float>(size) - 0.5f)), 0, size - 1);
        const int hi = std::clamp(static_cast<int>(std::floor(to * static_cast<float>(size) - 0.5f)) + 1, 0, size - 1);
        return std::pair{lo, hi};
    };
    const auto [x0, x1] = span(middle.x, middle.z, level.width);
    const auto [y0, y1] = span(middle.y, middle.w, level.height);
    int seen = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (level.pixels[static_cast<std::ptrdiff_t>(y) * level.pitch + x * 4 + 3] != 0) ++seen;
    EXPECT_EQ(seen, 0) << "level " << index << " (" << level.width << "x" << level.height << ")";
}

class MarkerPicture : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(MarkerPicture, ClearMiddleIsTransparentDownToASixteenth) {
    const MarkerCase& c = GetParam();
    const auto file = std::filesystem::path(QUINTARO_ASSETS_DIR) / "textures" / (std::string(c.picture) + ".png");
    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr) << file;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    const engine::MipLevel base{static_cast<const unsigned char*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch};
    expectClear(base, c.clearMiddle, 0);
    int index = 0;
    // Levels 1 to 4: down to a sixteenth of the picture's size.
    engine::forEachSmallerLevel(base, 4, [&](const engine::MipLevel& level) { expectClear(level, c.clearMiddle, ++index); });
    EXPECT_EQ(index, 4);
    SDL_FreeSurface(rgba);
}

INSTANTIATE_TEST_SUITE_P(Markers, MarkerPicture,
                         ::testing::Values(MarkerCase{"mark", scenes::kMarkClearMiddle},
                                           MarkerCase{"select", scenes::kSelectClearMiddle}),
                         [](const auto& info) { return std::string(info.param.picture); });

} // namespace
