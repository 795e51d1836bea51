// A UI image of a picture that only the face atlas holds (the browser's data has no single
// face files) draws the atlas' part for it, as the adverts' face pictures do.

#include "SdlFixture.h"

#include "engine/Resources.h"
#include "engine/UI.h"

#include <SDL2/SDL_image.h>

namespace {

using engine::GameObject;
using engine::Scene;
using engine::UIImage;
using engine::UIRect;
using engine::Vec2;

const std::filesystem::path kShipped = QUINTARO_ASSETS_DIR;

class AtlasUiImageTest : public sdl_testing::SdlRenderFixture {
protected:
    // The atlas and its index, without the single face pictures beside them.
    std::filesystem::path assetsDir() override {
        const std::filesystem::path faces = atlasOnly_.path() / "textures" / "faces";
        std::filesystem::create_directories(faces);
        for (const char* name : {"atlas.png", "atlas.json"})
            std::filesystem::copy_file(kShipped / "textures" / "faces" / name, faces / name);
        return atlasOnly_.path();
    }

    testing_support::TempDir atlasOnly_;
};

// The colour at the middle of a picture file.
sdl_testing::Rgb middleOf(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    EXPECT_NE(loaded, nullptr) << IMG_GetError();
    if (!loaded) return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    const auto* p = static_cast<const unsigned char*>(rgba->pixels) +
                    static_cast<std::ptrdiff_t>(rgba->h / 2) * rgba->pitch +
                    static_cast<std::ptrdiff_t>(rgba->w / 2) * 4;
    const sdl_testing::Rgb middle{p[0], p[1], p[2]};
    SDL_FreeSurface(rgba);
    return middle;
}

TEST_F(AtlasUiImageTest, APictureWithoutAFileOfItsOwnDrawsFromTheAtlas) {
    show([](Scene& s) {
        GameObject& canvas = s.createObject("canvas");
        canvas.addComponent<engine::Canvas>();
        GameObject& image = s.createObject("face", &canvas.transform());
        auto& r = image.addComponent<UIRect>();
        r.anchorMin = Vec2(0.0f);
        r.anchorMax = Vec2(1.0f);
        image.addComponent<UIImage>().texture = s.runtime().resources().loadTexture("textures/faces/1");
    });
    for (const auto& line : runtime().log().lines()) ADD_FAILURE() << "logged: " << line.text;
    const sdl_testing::Rgb want = middleOf(kShipped / "textures" / "faces" / "1.png");
    const sdl_testing::Rgb got = pixel(size().x / 2, size().y / 2);
    EXPECT_LT(got.distance(want), 40) << "drawn " << int(got.r) << "," << int(got.g) << "," << int(got.b)
                                      << ", the face's own picture has " << int(want.r) << "," << int(want.g) << ","
                                      << int(want.b);
}

} // namespace
