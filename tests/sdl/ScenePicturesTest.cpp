// Every scene, in the states a player sees most, drawn offscreen and held against the
// pictures kept in tests/sdl/pictures/. Work on the renderer or the frame loop must leave
// the look as it is: only differences of a level or two per channel (rounding in the
// driver) pass.
//
// After a change of look that is meant, write the pictures anew and look at each one:
//   QUINTARO_WRITE_PICTURES=tests/sdl/pictures build/tests/sdl/sdl_tests --gtest_filter='*ScenePictures*'

#include "SdlFixture.h"

#include "engine/ScriptDriver.h"
#include "scenes/GameScenes.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

// A small double-sided pyramid of 40 blocks in three layers, for both modes.
constexpr const char* kLayout = "Pictures\n3\n"
                                "4\n6\n4\n111111\n111111\n111111\n111111\n"
                                "3\n5\n1\n11111\n11111\n00000\n"
                                "2\n3\n1\n111\n111\n";

struct PictureCase {
    const char* name;
    const char* script; // driver commands from the start scene
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

// Scripts wait long enough for entry clips to end, so each picture is a resting state.
const PictureCase kCases[] = {
    {"demo", "scene demo\nwait 1\n"},
    {"gate", "scene 0\nwait 1\n"},
    {"splash", "scene 1\nwait 0.5\n"},
    {"mainmenu", "scene mainmenu\nwait 1\n"},
    {"mainmenu_help", "scene mainmenu\nwait 0.5\ntap-object mainmenu_helpbutton\nwait 1.5\n"},
    {"mainmenu_quit", "scene mainmenu\nwait 0.5\nkey Escape\nwait 1\n"},
    {"newGame", "scene newGame\nwait 1\n"},
    {"Map", "scene Map\nwait 1\n"},
    {"dualSideGame_hint", "scene dualSideGame\nwait 2\n"},
    {"dualSideGame_turned", "scene dualSideGame\nwait 1\ntap-object Gestures\nswipe 60 320 300 300\nwait 1.5\n"},
    {"dualSideGame_leave", "scene dualSideGame\nwait 1\ntap-object Gestures\nkey Escape\nwait 1\n"},
};

// How far a picture may stray: no channel of any pixel by more than kLevels, except a few
// scattered pixels (antialiased edges that a rounding tips over), none of them far.
constexpr int kLevels = 3;
constexpr double kStrayShare = 0.002;
constexpr int kStrayLevels = 48;

struct Picture {
    glm::ivec2 size{0, 0};
    std::vector<unsigned char> rgba; // top row first
};

std::optional<Picture> loadPng(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return std::nullopt;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return std::nullopt;
    Picture p;
    p.size = {rgba->w, rgba->h};
    p.rgba.resize(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) * 4);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(p.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->w) * 4,
                    static_cast<const unsigned char*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return p;
}

class ScenePicturesTest : public sdl_testing::SdlRenderFixture, public ::testing::WithParamInterface<PictureCase> {
protected:
    std::filesystem::path levelsDir() override { return ownLevels(kLayout); }

    void SetUp() override {
        SdlRenderFixture::SetUp();
        if (IsSkipped()) return;
        scenes::registerGameScenes(runtime());
    }
};

TEST_P(ScenePicturesTest, LooksAsBefore) {
    const PictureCase& c = GetParam();
    std::ostringstream out;
    engine::ScriptDriver driver(runtime(), out);
    const auto done = driver.run(c.script);
    ASSERT_TRUE(done) << engine::ScriptDriver::describe(done.error());
    Picture now;
    ASSERT_TRUE(graphics().readLastFrame(now.rgba, now.size)) << "nothing was drawn";

    const std::string file = std::string(c.name) + ".png";
    if (const char* dir = std::getenv("QUINTARO_WRITE_PICTURES")) {
        ASSERT_TRUE(graphics().saveScreenshot(std::filesystem::path(dir) / file));
        GTEST_SKIP() << "wrote " << (std::filesystem::path(dir) / file).string();
    }
    const std::filesystem::path kept = std::filesystem::path(QUINTARO_TEST_PICTURES) / file;
    const auto before = loadPng(kept);
    ASSERT_TRUE(before) << "cannot read " << kept.string();
    ASSERT_EQ(before->size, now.size);

    int worst = 0;
    std::size_t stray = 0;
    glm::ivec2 worstAt{0, 0};
    for (int y = 0; y < now.size.y; ++y)
        for (int x = 0; x < now.size.x; ++x) {
            const std::size_t i =
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(now.size.x) + static_cast<std::size_t>(x)) * 4;
            int d = 0;
            for (std::size_t k = 0; k < 3; ++k) d = std::max(d, std::abs(now.rgba[i + k] - before->rgba[i + k]));
            stray += d > kLevels;
            if (d > worst) {
                worst = d;
                worstAt = {x, y};
            }
        }
    const double share = static_cast<double>(stray) / static_cast<double>(now.size.x * now.size.y);
    const bool same = share <= kStrayShare && worst <= kStrayLevels;
    if (!same) {
        const auto seen = std::filesystem::temp_directory_path() / ("quintaro-seen-" + file);
        graphics().saveScreenshot(seen);
        ADD_FAILURE() << c.name << ": " << stray << " pixels (" << share * 100.0 << " %) differ by more than "
                      << kLevels << " levels, the most by " << worst << " at (" << worstAt.x << ", " << worstAt.y
                      << ") from the top left; the picture drawn is in " << seen.string();
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, ScenePicturesTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
