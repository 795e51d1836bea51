// A PNG streamed into its texture a band of rows at a time must give every mip level the
// same bytes as the whole-picture upload; a file that will not load leaves no texture.

#include "PngFixtures.h"
#include "SdlFixture.h"
#include "engine/Log.h"
#include "engine/backend/sdl/Mipmaps.h"
#include "engine/backend/sdl/PngRows.h"
#include "engine/backend/sdl/TextureCache.h"

#include <SDL2/SDL_image.h>
#include <tuple>
#include <vector>

namespace {

using sdl_testing::PngFixture;

// Level `level` of `texture`, read back through a framebuffer (GLES has no glGetTexImage).
std::vector<unsigned char> readLevel(GLuint texture, int level, int width, int height) {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, level);
    std::vector<unsigned char> pixels;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteFramebuffers(1, &fbo);
    return pixels;
}

GLint maxLevelOf(GLuint texture) {
    GLint level = -1;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &level);
    return level;
}

// Every level of `got` equals that of `want`, both `width` x `height` with `maxLevel`.
void expectSameLevels(const engine::GlTexture& got, const engine::GlTexture& want, int maxLevel) {
    ASSERT_TRUE(got);
    ASSERT_TRUE(want);
    ASSERT_EQ(got.width, want.width);
    ASSERT_EQ(got.height, want.height);
    // Both paths find the same part that is not see-through.
    EXPECT_EQ(std::tie(got.opaque.x0, got.opaque.y0, got.opaque.x1, got.opaque.y1),
              std::tie(want.opaque.x0, want.opaque.y0, want.opaque.x1, want.opaque.y1));
    const int levels = engine::levelCount(want.width, want.height, maxLevel);
    EXPECT_EQ(maxLevelOf(got.id), levels - 1);
    EXPECT_EQ(maxLevelOf(want.id), levels - 1);
    int width = want.width, height = want.height;
    for (int level = 0; level < levels; ++level) {
        const auto gotPixels = readLevel(got.id, level, width, height);
        const auto wantPixels = readLevel(want.id, level, width, height);
        ASSERT_FALSE(wantPixels.empty()) << "level " << level << " cannot be read back";
        EXPECT_EQ(gotPixels, wantPixels) << "level " << level << " (" << width << "x" << height << ")";
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
    }
}

// The part of a picture that is not see-through, row by row.
TEST(OpaqueBoundsTest, GrowsToTheTexelsWithAnyAlpha) {
    auto row = [](std::initializer_list<unsigned char> alphas) {
        std::vector<unsigned char> rgba;
        for (const unsigned char a : alphas) rgba.insert(rgba.end(), {9, 9, 9, a});
        return rgba;
    };
    engine::OpaqueBounds b;
    EXPECT_TRUE(b.empty());
    b.addRow(row({0, 0, 0, 0}).data(), 4, 0);
    EXPECT_TRUE(b.empty()) << "a see-through row adds nothing";
    b.addRow(row({0, 0, 1, 0}).data(), 4, 1);
    EXPECT_EQ(std::tie(b.x0, b.y0, b.x1, b.y1), std::make_tuple(2, 1, 3, 2));
    b.addRow(row({0, 255, 0, 0}).data(), 4, 2);
    b.addRow(row({0, 0, 0, 0}).data(), 4, 3);
    EXPECT_EQ(std::tie(b.x0, b.y0, b.x1, b.y1), std::make_tuple(1, 1, 3, 3));
}

class PngTexture : public sdl_testing::SdlRenderFixture, public ::testing::WithParamInterface<PngFixture> {
protected:
    void SetUp() override {
        SdlRenderFixture::SetUp();
        backendLog_.attach(&log_);
    }
    void TearDown() override {
        for (GLuint id : made_) glDeleteTextures(1, &id);
        SdlRenderFixture::TearDown();
    }
    engine::GlTexture keep(engine::GlTexture t) {
        if (t) made_.push_back(t.id);
        return t;
    }
    // What the whole-picture path uploads for `file`.
    engine::GlTexture whole(const std::filesystem::path& file, int maxLevel) {
        SDL_Surface* surface = IMG_Load(file.c_str());
        EXPECT_NE(surface, nullptr) << IMG_GetError();
        const engine::GlTexture t = keep(engine::uploadSurface(surface, true, maxLevel));
        SDL_FreeSurface(surface);
        return t;
    }

    testing_support::TempDir dir_;
    engine::Log log_;
    engine::BackendLog backendLog_;
    std::vector<GLuint> made_;
};

TEST_P(PngTexture, EveryLevelMatchesTheWholePictureUpload) {
    const PngFixture& f = GetParam();
    const auto file = dir_.path() / "picture.png";
    ASSERT_TRUE(sdl_testing::writePng(file, f.picture, 3));
    const engine::GlTexture want = whole(file, f.maxLevel);

    // Straight from the rows: the streamed path itself, which refuses interlaced pictures.
    SDL_RWops* source = SDL_RWFromFile(file.c_str(), "rb");
    ASSERT_NE(source, nullptr);
    {
        engine::PngRows rows;
        ASSERT_TRUE(rows.open(source)) << rows.error();
        auto streamed = engine::uploadPngRows(rows, f.maxLevel);
        if (f.picture.interlaced) {
            EXPECT_FALSE(streamed.ok());
        } else {
            ASSERT_TRUE(streamed.ok()) << streamed.error().message;
            keep(streamed.value());
            expectSameLevels(streamed.value(), want, f.maxLevel);
        }
    }
    SDL_RWclose(source);

    // Through the cache, which picks the path: interlaced pictures are decoded whole.
    engine::TextureCache cache(backendLog_);
    expectSameLevels(cache.get(file, f.maxLevel), want, f.maxLevel);
    // Read ahead on a worker thread, as the splash has the menu's pictures read.
    engine::TextureCache ahead(backendLog_);
    ahead.prefetch({file, file});
    EXPECT_EQ(ahead.prefetching(), 1u);
    expectSameLevels(ahead.get(file, f.maxLevel), want, f.maxLevel);
    EXPECT_EQ(ahead.prefetching(), 0u);
    ahead.prefetch({file});
    EXPECT_EQ(ahead.prefetching(), 0u) << "a loaded picture is not read again";
    EXPECT_TRUE(log_.lines().empty()) << log_.lines().front().text;
}

INSTANTIATE_TEST_SUITE_P(Png, PngTexture, ::testing::ValuesIn(sdl_testing::pngFixtures()),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadFile {
    const char* name;
    std::string bytes;
    const char* why; // part of the reason the error line gives
};

class PngTextureBadFile : public sdl_testing::SdlRenderFixture {
protected:
    void SetUp() override {
        SdlRenderFixture::SetUp();
        backendLog_.attach(&log_);
    }
    testing_support::TempDir dir_;
    engine::Log log_;
    engine::BackendLog backendLog_;
};

// A picture read ahead that will not decode is reported as one read in place; one never
// taken is let go with the cache.
TEST_F(PngTextureBadFile, ReadAheadFailuresAreReportedOnceWhenTaken) {
    const auto text = dir_.path() / "text.png";
    sdl_testing::writeBytes(text, "just some text, not a picture\n");
    const auto missing = dir_.path() / "missing.png";
    const auto never = dir_.path() / "never.png";
    ASSERT_TRUE(sdl_testing::writePng(never, {8, 8, PNG_COLOR_TYPE_RGBA, 8, false, {}, {}, std::nullopt}));
    engine::TextureCache cache(backendLog_);
    cache.prefetch({text, missing, never});
    EXPECT_TRUE(log_.lines().empty()) << "nothing is reported before the picture is asked for";
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(cache.get(text));
        EXPECT_FALSE(cache.get(missing));
    }
    ASSERT_EQ(log_.lines().size(), 2u);
    EXPECT_NE(log_.lines()[0].text.find("text.png"), std::string::npos);
    EXPECT_NE(log_.lines()[1].text.find("missing.png"), std::string::npos);
    EXPECT_EQ(cache.prefetching(), 1u);
}

// One error line naming the file, its reason and what the caller does without it; no
// texture, and none left bound half made. Asked again, the cache does not report again.
TEST_F(PngTextureBadFile, LogsOneErrorAndLeavesNoTexture) {
    const auto goodFile = dir_.path() / "good.png";
    ASSERT_TRUE(sdl_testing::writePng(goodFile, {48, 40, PNG_COLOR_TYPE_RGB, 8, false, {}, {}, std::nullopt}));
    const std::string good = sdl_testing::readBytes(goodFile);
    std::string damaged = good;
    const std::size_t pixels = good.find("IDAT") + 30;
    damaged[pixels] = static_cast<char>(damaged[pixels] ^ 0x3c);
    // One pixel taller than the driver's largest texture, as a PNG (streamed) and as a BMP
    // (decoded whole): it would get no storage, and draw as garbage or not at all.
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    const auto tallPng = dir_.path() / "tall.png";
    ASSERT_TRUE(sdl_testing::writePng(tallPng, {1, largest + 1, PNG_COLOR_TYPE_GRAY, 8, false, {}, {}, std::nullopt}));
    SDL_Surface* tall = SDL_CreateRGBSurfaceWithFormat(0, 1, largest + 1, 32, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(tall, nullptr);
    const auto tallBmp = dir_.path() / "tall.bmp";
    ASSERT_EQ(SDL_SaveBMP(tall, tallBmp.c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(tall);
    const std::vector<BadFile> cases = {
        {"cutOffInItsPixels", good.substr(0, good.size() * 2 / 3), "the file ends before the picture does"},
        {"damagedPixels", damaged, ""},
        {"headerOnly", good.substr(0, 40), ""},
        {"notAPicture", "just some text, not a picture\n", ""},
        {"pngTallerThanTheLargestTexture", sdl_testing::readBytes(tallPng), "beyond this driver's largest texture"},
        {"bmpTallerThanTheLargestTexture", sdl_testing::readBytes(tallBmp), "beyond this driver's largest texture"},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        const auto file = dir_.path() / (std::string(c.name) + ".png");
        sdl_testing::writeBytes(file, c.bytes);
        engine::TextureCache cache(backendLog_);
        glBindTexture(GL_TEXTURE_2D, 0);
        EXPECT_FALSE(cache.get(file, 1000, "; drawn without it"));
        GLint bound = -1;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(bound, 0) << "a half-made texture is left bound";
        ASSERT_EQ(log_.lines().size(), 1u);
        const std::string& line = log_.lines()[0].text;
        EXPECT_EQ(log_.lines()[0].level, engine::Log::Level::Error);
        const std::string start = "cannot load texture " + file.string() + ": ";
        EXPECT_EQ(line.rfind(start, 0), 0u) << line;
        EXPECT_NE(line.find(c.why, start.size()), std::string::npos) << line;
        EXPECT_GT(line.size(), start.size() + std::string("; drawn without it").size()) << "no reason given: " << line;
        EXPECT_TRUE(line.ends_with("; drawn without it")) << line;
        EXPECT_FALSE(cache.get(file, 1000, "; drawn without it"));
        EXPECT_EQ(log_.lines().size(), 1u) << "reported twice";
    }
}

} // namespace
