// ETC2 textures from KTX files: the head checks, the driver decoding our blocks as our
// decoder does, the choice of the file (KTX where the context takes it, the PNG otherwise
// or when the KTX will not load), the account of the compressed bytes, and the KTX files the
// build makes of the shipped pictures.

#include "SdlFixture.h"

#include "engine/Log.h"
#include "engine/UI.h"
#include "engine/backend/sdl/GlProgram.h"
#include "engine/backend/sdl/GraphicsMemory.h"
#include "engine/backend/sdl/KtxTexture.h"
#include "engine/backend/sdl/Mipmaps.h"
#include "engine/backend/sdl/Shaders.h"
#include "engine/backend/sdl/TextureCache.h"
#include "etc2.h"
#include "ktx.h"

#include <SDL2/SDL.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace engine;

// A picture with edges, flat areas, a gradient and a see-through corner, `width` x `height`.
std::vector<std::uint8_t> testPicture(int width, int height, bool seeThrough) {
    // The strokes come from whole 3 x 5 texel cells: a cell is dark where its column plus its row
    // is a multiple of four, so x 0..2, y 0..4 is dark and so is x 12..14 in the same rows.
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool stroke = (x / 3 + y / 5) % 4 == 0;
            // The gradient falls by one per column and per row, so a width above 241 would wrap
            // round in the cast to a byte. The sizes used here, 36 x 20 at most, stay well clear
            // of that.
            const auto r = static_cast<std::uint8_t>(stroke ? 30 : 240 - x);
            const auto g = static_cast<std::uint8_t>(stroke ? 20 : 230 - y);
            const auto b = static_cast<std::uint8_t>(stroke ? 90 : 200);
            // Only the 21 texels with x + y below 6 are see-through, and they are fully so. Their
            // colour is kept, and no alpha in between occurs.
            const auto a = static_cast<std::uint8_t>(seeThrough && x + y < 6 ? 0 : 255);
            rgba.insert(rgba.end(), {r, g, b, a});
        }
    return rgba;
}

// The KTX file the build would make of that picture: its whole chain, filtered as the game
// filters a PNG's.
std::vector<std::uint8_t> ktxOf(const std::vector<std::uint8_t>& rgba, int width, int height, etc2::Format format,
                                const std::string& opaque = "") {
    // Filled largest level first, the order in which a KTX file stores its chain.
    std::vector<ktx::Level> levels;
    const auto encode = [&](const MipLevel& level) {
        levels.push_back({level.width, level.height,
                          etc2::encodeImage(level.pixels, level.width, level.height, level.pitch, format, 1)});
    };
    // The level only points into the caller's pixels, so `rgba` has to outlive the walk over the
    // smaller levels. Rows are tightly packed, four bytes a texel.
    const MipLevel base{rgba.data(), width, height, width * 4};
    encode(base);
    forEachSmallerLevel(base, 1000, encode);
    std::vector<std::pair<std::string, std::string>> keys;
    // Without a rectangle no entry is written at all, and the key/value part stays empty. The
    // damaged-file cases rely on that to find level 0 right behind the head.
    if (!opaque.empty()) keys.emplace_back("opaque", opaque);
    return ktx::write(format, levels, keys);
}

// Overwrites four bytes in place, lowest byte first, the byte order these files are written in.
// There is no bounds check: `at + 3` has to lie inside the file.
void ktxPut32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Word `i` of the fixed head after the identifier.
constexpr std::size_t ktxHeadWord(int i) { return 12 + 4 * static_cast<std::size_t>(i); }

// One way to spoil a good file, and a piece of the message its refusal must contain.
struct HeadCase {
    const char* name;
    // Changes the bytes of a valid file in place; it may shorten them too.
    std::function<void(std::vector<std::uint8_t>&)> damage;
    const char* error;
};

class KtxHeadTest : public ::testing::TestWithParam<HeadCase> {};

// The file is valid before the damage, so the refusal can only come from the one thing the case
// changed. The size limit of 4096 passed here is the one the messages of the size cases quote.
TEST_P(KtxHeadTest, RefusesWhatIsNotOneEtc2Picture) {
    std::vector<std::uint8_t> file = ktxOf(testPicture(8, 8, false), 8, 8, etc2::Format::Rgb8, "1 2 7 8");
    GetParam().damage(file);
    const Result<KtxHeader> header = readKtxHeader(file, 4096);
    ASSERT_FALSE(header);
    EXPECT_NE(header.error().message.find(GetParam().error), std::string::npos) << header.error().message;
}

// The numbers fit the 8 x 8 file: its chain is 8, 4, 2 and 1 texels wide, so 5 levels is one too
// many. Cutting to 40 bytes ends inside the fixed head, while 70 bytes keeps the head and ends
// within the entries behind it. The entry case overwrites the size word that opens the first
// entry.
INSTANTIATE_TEST_SUITE_P(
    Damage, KtxHeadTest,
    ::testing::Values(
        HeadCase{"notKtx", [](auto& f) { f[1] = 'X'; }, "not a KTX 1.1 file"},
        HeadCase{"tooShort", [](auto& f) { f.resize(40); }, "not a KTX 1.1 file"},
        HeadCase{"otherByteOrder", [](auto& f) { ktxPut32(f, ktxHeadWord(0), 0x01020304); }, "other byte order"},
        HeadCase{"uncompressed", [](auto& f) { ktxPut32(f, ktxHeadWord(4), 0x8058); }, "not an ETC2 texture"},
        HeadCase{"noPixels", [](auto& f) { ktxPut32(f, ktxHeadWord(6), 0); }, "outside 1..4096"},
        HeadCase{"beyondTheDriver", [](auto& f) { ktxPut32(f, ktxHeadWord(7), 5000); }, "outside 1..4096"},
        HeadCase{"cubeMap", [](auto& f) { ktxPut32(f, ktxHeadWord(10), 6); }, "not a single 2D picture"},
        HeadCase{"array", [](auto& f) { ktxPut32(f, ktxHeadWord(9), 2); }, "not a single 2D picture"},
        HeadCase{"noLevels", [](auto& f) { ktxPut32(f, ktxHeadWord(11), 0); }, "0 levels"},
        HeadCase{"moreLevelsThanTheChain", [](auto& f) { ktxPut32(f, ktxHeadWord(11), 5); }, "5 levels"},
        HeadCase{"hugeKeyValues", [](auto& f) { ktxPut32(f, ktxHeadWord(12), 1u << 30); }, "too large"},
        HeadCase{"endsInItsKeyValues", [](auto& f) { f.resize(70); }, "ends inside its key/value"},
        HeadCase{"entryPastItsEnd", [](auto& f) { ktxPut32(f, kKtxFixedHead, 4000); }, "runs past its end"},
        HeadCase{"opaqueOutsideThePicture",
                 [](auto& f) {
                     const std::string key = "opaque";
                     // The search stops at the key's first letter; seven bytes on, past its six
                     // letters and the zero byte that ends it, stands the first digit of the
                     // value.
                     auto at = std::search(f.begin(), f.end(), key.begin(), key.end()) + 7;
                     *at = '9'; // "9 2 7 8": x0 past x1
                 },
                 "not a rectangle"}),
    [](const auto& info) { return std::string(info.param.name); });

// An oblong picture with a different number in almost every place, so that swapped sides or
// swapped corners show up. The rectangle's far corner, 20 and 12, equals the size: x1 and y1 lie
// one past the last texel.
TEST(KtxHeadTest, ReadsTheFormatSizeLevelsAndOpaquePart) {
    const std::vector<std::uint8_t> file = ktxOf(testPicture(20, 12, true), 20, 12, etc2::Format::Rgba8, "3 0 20 12");
    const Result<KtxHeader> header = readKtxHeader(file, 4096);
    ASSERT_TRUE(header) << header.error().message;
    EXPECT_EQ(header.value().format, 0x9278u);
    EXPECT_EQ(header.value().width, 20);
    EXPECT_EQ(header.value().height, 12);
    EXPECT_EQ(header.value().levels, 5) << "20x12, 10x6, 5x3, 2x1, 1x1";
    EXPECT_EQ(std::tie(header.value().opaque.x0, header.value().opaque.y0, header.value().opaque.x1,
                       header.value().opaque.y1),
              std::make_tuple(3, 0, 20, 12));
    // Blocks cover 4 x 4 texels: 20 x 12 is 5 by 3 blocks of 16 bytes, 240 in all. A level smaller
    // than a block still takes a whole one, hence 8 bytes for 2 x 1 in the format without alpha.
    EXPECT_EQ(etc2LevelBytes(0x9278, 20, 12), 5 * 3 * 16);
    EXPECT_EQ(etc2LevelBytes(0x9274, 2, 1), 8);
}

// What a context offers and calls itself, and whether any compressed format should be left after
// the choice.
struct ChoiceCase {
    const char* name;
    CompressedFormats offered;
    const char* renderer;
    // "always" and "never" overrule what the renderer's name would decide.
    const char* override;
    bool expected;
};

class CompressedChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

// Looks only at whether any format remains, not at which one.
TEST_P(CompressedChoiceTest, SoftwareRasterisersKeepThePng) {
    const ChoiceCase& c = GetParam();
    EXPECT_EQ(chooseCompressedFormats(c.offered, c.renderer, c.override).any(), c.expected);
}

// The software names are buried in longer strings, with a version behind or ANGLE's wrapping
// around them, so the choice cannot compare whole names. "always" lifts the ban on software
// renderers but cannot add a format the context lacks.
INSTANTIATE_TEST_SUITE_P(
    Drivers, CompressedChoiceTest,
    ::testing::Values(ChoiceCase{"phoneGpu", {true, true}, "Mali-G78", "", true},
                      ChoiceCase{"phoneGpuWithoutEtc2", {false, false}, "Some GPU", "", false},
                      ChoiceCase{"llvmpipe", {true, true}, "llvmpipe (LLVM 15.0.6, 256 bits)", "", false},
                      ChoiceCase{
                          "swiftShader", {true, true}, "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device))", "", false},
                      ChoiceCase{"alwaysOnSoftware", {true, true}, "llvmpipe", "always", true},
                      ChoiceCase{"alwaysWithoutTheFormats", {false, false}, "llvmpipe", "always", false},
                      ChoiceCase{"never", {true, true}, "Adreno (TM) 740", "never", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder of assets of the test's own: pics/p.png and, made from it, etc2/pics/p.ktx.
class CompressedTextureTest : public sdl_testing::SdlRenderFixture {
protected:
    // The chain is 36x20, 18x10, 9x5, 4x2, 2x1 and 1x1: six levels, numbered 0 to 5. Several of
    // them do not fill whole blocks, which puts the rounding up to test.
    static constexpr int kWidth = 36, kHeight = 20;

    void SetUp() override {
        SdlRenderFixture::SetUp();
        // A skip in the base's SetUp only returns from that function, so this one has to stop by
        // itself before it goes on without a context.
        if (IsSkipped()) return;
        assets_ = folder_.path() / "assets";
        std::filesystem::create_directories(assets_ / "pics");
        std::filesystem::create_directories(assets_ / "etc2" / "pics");
        picture_ = testPicture(kWidth, kHeight, true);
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = kWidth;
        image.height = kHeight;
        image.format = PNG_FORMAT_RGBA;
        // The row stride of 0 tells libpng that the rows are tightly packed.
        ASSERT_TRUE(png_image_write_to_file(&image, png().c_str(), 0, picture_.data(), 0, nullptr));
        // A good KTX stands beside the PNG from the start; tests that need another one, or none,
        // overwrite or remove it before they load.
        writeKtx(ktxOf(picture_, kWidth, kHeight, etc2::Format::Rgba8, "0 0 36 20"));
        // From here on the tests can count what the cache reports; a quiet load leaves no line in
        // `log_`.
        backendLog_.attach(&log_);
    }

    std::filesystem::path png() const { return assets_ / "pics" / "p.png"; }
    std::filesystem::path ktxFile() const { return assets_ / "etc2" / "pics" / "p.ktx"; }
    // Replaces the whole file, so nothing of a longer earlier one remains behind a shortened one.
    void writeKtx(const std::vector<std::uint8_t>& bytes) const {
        std::ofstream(ktxFile(), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // The texture the cache gives for the PNG, and the bytes it added to the account.
    std::pair<GlTexture, std::int64_t> load(TextureCache& cache) {
        // The account also holds textures made elsewhere, by the fixture's renderer for one, so
        // only the difference across the call belongs to this load.
        const std::int64_t before = GraphicsMemory::shared().now().textures;
        const GlTexture t = cache.get(png());
        return {t, GraphicsMemory::shared().now().textures - before};
    }

    // Sums the chain by hand for the format with alpha, 16 bytes a block: 45, 15, 6, 1, 1 and 1
    // blocks give 720 + 240 + 96 + 16 + 16 + 16 = 1104 bytes.
    std::int64_t compressedChainBytes() const {
        std::int64_t bytes = 0;
        for (int w = kWidth, h = kHeight, n = 0; n < levelCount(kWidth, kHeight, 1000); ++n) {
            bytes += etc2LevelBytes(0x9278, w, h);
            // Sides halve rounding down but never reach 0: after 2x1 the height stays 1.
            w = std::max(1, w / 2);
            h = std::max(1, h / 2);
        }
        return bytes;
    }

    testing_support::TempDir folder_;
    std::filesystem::path assets_;
    std::vector<std::uint8_t> picture_;
    // Declared before `backendLog_`, which is given its address, and so destroyed after it.
    Log log_;
    BackendLog backendLog_;
};

TEST_F(CompressedTextureTest, TheKtxIsLoadedWhereTheContextTakesItAndCountedCompressed) {
    // Needs a context that really takes the format, since the blocks are handed to the driver.
    if (!CompressedFormats::ofContext().rgba8Etc2Eac) GTEST_SKIP() << "this context takes no ETC2";
    TextureCache cache(backendLog_);
    cache.useCompressed(assets_, assets_ / "etc2", CompressedFormats::ofContext());
    // Checked before loading: with no KTX chosen, the byte count below would fail without showing
    // why.
    ASSERT_EQ(cache.compressedFile(png()), ktxFile());
    const auto [t, bytes] = load(cache);
    ASSERT_TRUE(t);
    EXPECT_EQ(bytes, compressedChainBytes());
    EXPECT_EQ(std::tie(t.width, t.height), std::make_tuple(kWidth, kHeight));
    EXPECT_EQ(std::tie(t.opaque.x0, t.opaque.x1), std::make_tuple(0, kWidth)) << "the file's opaque entry";
    EXPECT_EQ(log_.linesLogged(), 0u);
    // A file outside the assets folder has no KTX to stand for it.
    EXPECT_FALSE(cache.compressedFile(folder_.path() / "elsewhere.png"));
}

TEST_F(CompressedTextureTest, WithoutTheFormatsOrTheFileThePngIsLoadedQuietly) {
    // First round: the KTX is there but no format is allowed. Second round: the formats are
    // allowed but the file is gone. The order matters, since the removal is not undone.
    for (const bool formats : {false, true}) {
        if (formats) std::filesystem::remove(ktxFile());
        // A fresh cache each round, because one that already holds the texture would load nothing
        // and add no bytes.
        TextureCache cache(backendLog_);
        // The second round claims both formats without asking the context. With no KTX to load
        // nothing compressed reaches the driver, so the test also runs where ETC2 is not
        // supported.
        cache.useCompressed(assets_, assets_ / "etc2", formats ? CompressedFormats{true, true} : CompressedFormats{});
        EXPECT_FALSE(cache.compressedFile(png()));
        const auto [t, bytes] = load(cache);
        ASSERT_TRUE(t);
        EXPECT_EQ(bytes, GraphicsMemory::rgbaTextureBytes(kWidth, kHeight, levelCount(kWidth, kHeight, 1000)));
        EXPECT_EQ(t.opaque.x0, 0) << "found in the PNG's rows";
        EXPECT_EQ(log_.linesLogged(), 0u) << (formats ? "no KTX file" : "no formats");
    }
}

// One way to spoil the KTX on disk, and the piece of the logged line that must give the reason.
struct DamagedCase {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    const char* reason;
};

// Takes only the parameter interface, because `TestWithParam` would bring in a second `Test` base
// beside the fixture's.
class DamagedKtxTest : public CompressedTextureTest, public ::testing::WithParamInterface<DamagedCase> {};

// A damaged KTX is reported once, naming the file and why, and leaves no texture behind:
// the account holds the PNG's texture alone.
TEST_P(DamagedKtxTest, IsReportedAndThePngDrawsInstead) {
    if (!CompressedFormats::ofContext().rgba8Etc2Eac) GTEST_SKIP() << "this context takes no ETC2";
    // No opaque entry is passed, so level 0's size word sits directly at `kKtxFixedHead`, where
    // the wrong-size case writes its 17.
    std::vector<std::uint8_t> bytes = ktxOf(picture_, kWidth, kHeight, etc2::Format::Rgba8);
    GetParam().damage(bytes);
    writeKtx(bytes);
    TextureCache cache(backendLog_);
    cache.useCompressed(assets_, assets_ / "etc2", CompressedFormats::ofContext());
    const auto [t, accounted] = load(cache);
    ASSERT_TRUE(t);
    EXPECT_EQ(accounted, GraphicsMemory::rgbaTextureBytes(kWidth, kHeight, levelCount(kWidth, kHeight, 1000)));
    // Has to stop the test on failure: with no line logged, `front()` below would read from an
    // empty container.
    ASSERT_EQ(log_.linesLogged(), 1u);
    const std::string& line = log_.lines().front().text;
    EXPECT_NE(line.find(ktxFile().string()), std::string::npos) << line;
    EXPECT_NE(line.find(GetParam().reason), std::string::npos) << line;
    EXPECT_NE(line.find("read from p.png instead"), std::string::npos) << line;
    // Asked again, the texture is the one already made: no second report.
    EXPECT_EQ(cache.get(png()).id, t.id);
    EXPECT_EQ(log_.linesLogged(), 1u);
}

// The cuts follow the layout of a four-byte size word before each level. Head plus 40 bytes leaves
// 36 of level 0's 720. The last level, 1x1, is one 16-byte block and its size word, so dropping 20
// bytes removes exactly level 5 and leaves the levels before it whole.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedKtxTest,
    ::testing::Values(
        DamagedCase{"empty", [](auto& f) { f.clear(); }, "ends inside its head"},
        DamagedCase{"notKtx", [](auto& f) { f[0] = 0; }, "not a KTX 1.1 file"},
        DamagedCase{"endsInsideLevel0", [](auto& f) { f.resize(kKtxFixedHead + 40); }, "ends inside level 0"},
        DamagedCase{"endsBeforeTheLastLevel", [](auto& f) { f.resize(f.size() - 20); }, "ends before level 5"},
        DamagedCase{"levelOfTheWrongSize", [](auto& f) { ktxPut32(f, kKtxFixedHead, 17); }, "level 0 holds 17 bytes"},
        DamagedCase{"otherCompressedFormat", [](auto& f) { ktxPut32(f, ktxHeadWord(4), 0x9270); },
                    "not an ETC2 texture"}),
    [](const auto& info) { return std::string(info.param.name); });

// The driver's own decoder reads our blocks as ours does, texel for texel: level 0 drawn
// with texelFetch into a plain texture and read back.
TEST_F(CompressedTextureTest, TheDriverDecodesOurBlocksAsOurDecoderDoes) {
    const CompressedFormats offered = CompressedFormats::ofContext();
    if (!offered.rgb8Etc2 || !offered.rgba8Etc2Eac) GTEST_SKIP() << "this context takes no ETC2";
    // Both formats get the same picture, see-through corner included. In the format without alpha
    // the corner has to come out opaque from both decoders, because alpha is compared too.
    for (const etc2::Format format : {etc2::Format::Rgb8, etc2::Format::Rgba8}) {
        writeKtx(ktxOf(picture_, kWidth, kHeight, format));
        SDL_RWops* file = SDL_RWFromFile(ktxFile().c_str(), "rb");
        ASSERT_NE(file, nullptr);
        Result<GlTexture> loaded = loadKtx(file, 0, offered);
        // The file stays the test's to close, whether or not the load succeeded.
        SDL_RWclose(file);
        ASSERT_TRUE(loaded) << loaded.error().message;
        const GlTexture t = loaded.value();

        GLuint target = 0, fbo = 0;
        glGenTextures(1, &target);
        glBindTexture(GL_TEXTURE_2D, target);
        // Eight bits a channel, the depth the decoder gives, so the copy through the framebuffer
        // does not round the values.
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, kWidth, kHeight);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        GlProgram copy;
        ASSERT_TRUE(copy.build(shaders::kKeptVertex, shaders::kKeptFragment, ""));
        copy.use();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, t.id);
        glUniform1i(copy.uniform("uKept"), 0);
        // State left on by the fixture's drawing would spoil the copy: blending would mix the
        // see-through texels with what the target held, and a scissor would cut parts away.
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, kWidth, kHeight);
        // The vertex array stays empty: the three vertices take no data from buffers.
        GLuint vao = 0;
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        std::vector<std::uint8_t> drawn(static_cast<std::size_t>(kWidth * kHeight * 4));
        // Rows are read back without padding, so the buffer can be compared directly with the
        // decoder's output.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, drawn.data());
        glBindVertexArray(0);
        glDeleteVertexArrays(1, &vao);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &target);
        // This texture came straight from `loadKtx` and no cache holds it, so the test deletes it
        // itself.
        deleteTexture(t);

        // Encodes the picture again with the same arguments as `ktxOf` uses for its base, which
        // gives the blocks the file holds as level 0.
        const std::vector<std::uint8_t> level0 =
            etc2::encodeImage(picture_.data(), kWidth, kHeight, kWidth * 4, format, 1);
        const std::vector<std::uint8_t> ours = etc2::decodeImage(level0.data(), level0.size(), kWidth, kHeight, format);
        // Exact equality, with no tolerance: ETC2 fixes the decoded value of every texel, so one
        // differing byte means that the blocks are read differently.
        EXPECT_EQ(drawn, ours) << (format == etc2::Format::Rgb8 ? "RGB8" : "RGBA8");
    }
}

// The faces drawn from the ETC2 atlas at about a phone's tile size, against the same faces
// from the PNG atlas: the renderer made again without the compressed textures draws the
// reference. PSNR over the faces' area, 30 dB or more (measured: about 38 dB).
class CompressedLookTest : public sdl_testing::SdlRenderFixture {
protected:
    void SetUp() override {
        // Set before the base's SetUp makes the renderer, and to "always" so that a software
        // rasteriser uses the compressed files as well.
        setenv("QUINTARO_COMPRESSED_TEXTURES", "always", 1);
        SdlRenderFixture::SetUp();
    }
    void TearDown() override {
        // Also clears the setting when the test skipped or stopped early, so that later tests in
        // the process do not inherit it.
        unsetenv("QUINTARO_COMPRESSED_TEXTURES");
        SdlRenderFixture::TearDown();
    }
};

TEST_F(CompressedLookTest, FacesFromTheEtc2AtlasLookLikeThePngs) {
    if (!CompressedFormats::ofContext().rgb8Etc2) GTEST_SKIP() << "this context takes no ETC2";
    show([](Scene& s) {
        GameObject& canvas = s.createObject("canvas");
        canvas.addComponent<Canvas>();
        for (int face = 1; face <= 16; ++face) {
            GameObject& image = s.createObject("face" + std::to_string(face), &canvas.transform());
            auto& r = image.addComponent<UIRect>();
            // Four faces a row, four rows. Face 6 has place 5, so across 1 and down 1: its anchors
            // run from (0.275, 0.35) to (0.475, 0.49). The last face ends at (0.925, 0.79), inside
            // the canvas.
            const int place = face - 1, across = place % 4, down = place / 4;
            const float column = static_cast<float>(across), row = static_cast<float>(down);
            r.anchorMin = Vec2(0.05f + column * 0.225f, 0.2f + row * 0.15f);
            r.anchorMax = r.anchorMin + Vec2(0.2f, 0.14f);
            image.addComponent<UIImage>().texture =
                s.runtime().resources().loadTexture("textures/faces/" + std::to_string(face));
        }
    });
    for (const auto& line : runtime().log().lines())
        if (line.level == Log::Level::Error) ADD_FAILURE() << "logged: " << line.text;
    // A copy, because the next frame replaces `pixels_`.
    const std::vector<unsigned char> compressed = pixels_;
    const std::int64_t compressedBytes = graphics().graphicsMemory().textures;
    // Has to come before `restoreGraphics`, so that the renderer made again finds the setting gone
    // and takes the PNG atlas.
    unsetenv("QUINTARO_COMPRESSED_TEXTURES");
    ASSERT_TRUE(graphics().restoreGraphics());
    run(1);
    const std::vector<unsigned char> reference = pixels_;
    // The loop below indexes both pictures by the reference's size.
    ASSERT_EQ(compressed.size(), reference.size());
    EXPECT_LT(compressedBytes, graphics().graphicsMemory().textures) << "the atlas was drawn compressed";
    double sum = 0;
    for (std::size_t i = 0; i < reference.size(); ++i)
        if (i % 4 != 3) {
            // Taken as doubles, since a difference of unsigned bytes has to be able to go below
            // zero.
            const double d = static_cast<double>(reference[i]) - compressed[i];
            sum += d * d;
        }
    const double mse = sum / (static_cast<double>(reference.size()) * 0.75); // three channels of four
    // Two lossy and lossless copies of the same faces cannot match exactly; a zero here would mean
    // that both frames drew from one source, and the PSNR would prove nothing.
    EXPECT_GT(mse, 0.0) << "the two pictures should come from different textures";
    // The 99 only keeps a zero error out of the division. The 30 dB bound corresponds to a mean
    // squared error of about 65, roughly 8 steps of 255 per channel.
    const double psnr = mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
    EXPECT_GE(psnr, 30.0);
}

// Every picture of textures/ and ui/ has its KTX in the build tree's assets, of the same
// size with its whole mip chain, RGB exactly where the picture has no see-through texel.
TEST(ShippedKtxTest, EveryPictureHasItsWholeChain) {
    const std::filesystem::path assets = QUINTARO_ASSETS_DIR;
    int pictures = 0;
    for (const char* folder : {"textures", "ui"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(assets / folder)) {
            // Other files in these folders, such as the atlas' JSON index, need no KTX.
            if (entry.path().extension() != ".png") continue;
            ++pictures;
            // The KTX mirrors the picture's place below etc2: textures/faces/atlas.png belongs to
            // etc2/textures/faces/atlas.ktx.
            const std::filesystem::path relative = entry.path().lexically_relative(assets);
            std::filesystem::path ktx = assets / "etc2" / relative;
            ktx.replace_extension(".ktx");
            std::ifstream in(ktx, std::ios::binary);
            ASSERT_TRUE(in) << ktx << " is missing";
            const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
            const Result<KtxHeader> header = readKtxHeader(bytes, 16384);
            ASSERT_TRUE(header) << ktx << ": " << header.error().message;
            png_image image{};
            image.version = PNG_IMAGE_VERSION;
            ASSERT_TRUE(png_image_begin_read_from_file(&image, entry.path().c_str())) << entry.path();
            // Set between the two libpng calls: the first fills in the size, and both
            // `PNG_IMAGE_SIZE` and the second go by the format chosen here.
            image.format = PNG_FORMAT_RGBA;
            std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
            ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr));
            const KtxHeader& h = header.value();
            EXPECT_EQ(std::tie(h.width, h.height),
                      std::make_tuple(static_cast<int>(image.width), static_cast<int>(image.height)))
                << relative;
            EXPECT_EQ(h.levels, levelCount(h.width, h.height, 1000)) << relative;
            bool seeThrough = false;
            // Walks the alpha bytes alone, every fourth from index 3. A single texel of 254
            // already calls for the format with alpha.
            for (std::size_t i = 3; i < rgba.size(); i += 4) seeThrough = seeThrough || rgba[i] != 255;
            EXPECT_EQ(h.format, seeThrough ? 0x9278u : 0x9274u) << relative;
        }
    // Without this, folders holding no picture at all would pass.
    EXPECT_GT(pictures, 0);
}

} // namespace
