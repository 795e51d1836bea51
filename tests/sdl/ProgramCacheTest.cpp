// Linked programs kept as the driver's binaries between starts.

#include "SdlFixture.h"

#include "engine/backend/sdl/GlProgram.h"
#include "engine/backend/sdl/ProgramCache.h"

#include <fstream>

namespace {

using namespace engine;

// The cache key is made from these two sources and a third string, empty for the builds here.
// buildWith and keptFile must pass the same three, or the tests would look for a file under a key
// that no build used.
constexpr const char* kVertex = "void main() { gl_Position = vec4(0.0, 0.0, 0.0, 1.0); }\n";
constexpr const char* kFragment = "out vec4 fragColor;\nvoid main() { fragColor = vec4(1.0); }\n";

class ProgramCacheTest : public sdl_testing::SdlRenderFixture {
protected:
    void TearDown() override {
        // buildWith clears the pointer itself; clearing it again covers a build that threw, where
        // the cache pointed to died with the test body.
        GlProgram::setCache(nullptr);
        SdlRenderFixture::TearDown();
    }
    // Builds the test's program with `cache` in use; its id (0 when it did not build).
    GLuint buildWith(const ProgramCache& cache, GlProgram& program) {
        // GlProgram is given the address of a cache local to the test, so it is set just for the
        // span of the build and must not outlive it.
        GlProgram::setCache(&cache);
        const auto built = program.build(kVertex, kFragment, "");
        GlProgram::setCache(nullptr);
        // EXPECT, since ASSERT needs a function returning void; callers check the id instead.
        EXPECT_TRUE(built) << (built ? "" : built.error().message);
        return program.id();
    }
    std::filesystem::path keptFile(const ProgramCache& cache) const {
        return cache.folder() / (cache.keyFor(kVertex, kFragment, "") + ".bin");
    }

    testing_support::TempDir folder_;
};

TEST_F(ProgramCacheTest, ABuiltProgramIsKeptAndTheNextStartLinksItFromTheBinary) {
    const ProgramCache cache(folder_.path());
    if (!cache.enabled()) GTEST_SKIP() << "this driver offers no program binary formats";
    GlProgram first;
    ASSERT_NE(buildWith(cache, first), 0u);
    ASSERT_TRUE(std::filesystem::exists(keptFile(cache)));
    // Loaded directly, because a second build would succeed either way: it falls back to the
    // sources when the cache yields 0.
    const GLuint loaded = cache.load(cache.keyFor(kVertex, kFragment, ""));
    EXPECT_NE(loaded, 0u) << "the kept binary links";
    if (loaded) glDeleteProgram(loaded);
    GlProgram second;
    EXPECT_NE(buildWith(cache, second), 0u);
    // Other sources are kept apart.
    EXPECT_NE(cache.keyFor(kVertex, kFragment, "#define A\n"), cache.keyFor(kVertex, kFragment, ""));
}

TEST_F(ProgramCacheTest, AnotherDriverFindsNothingAndABinaryOfAnotherIdentityIsRemoved) {
    const ProgramCache cache(folder_.path());
    if (!cache.enabled()) GTEST_SKIP() << "this driver offers no program binary formats";
    GlProgram program;
    ASSERT_NE(buildWith(cache, program), 0u);
    // The same folder under a made-up identity. The last argument is 1 because 0 would turn this
    // cache off, and its load would then prove nothing.
    const ProgramCache updated(folder_.path(), "another driver", 1);
    EXPECT_NE(updated.keyFor(kVertex, kFragment, ""), cache.keyFor(kVertex, kFragment, ""));
    // A file under this key that another identity wrote (a collision of keys) is never fed
    // to the driver.
    std::filesystem::copy_file(keptFile(cache), keptFile(updated));
    EXPECT_EQ(updated.load(updated.keyFor(kVertex, kFragment, "")), 0u);
    EXPECT_FALSE(std::filesystem::exists(keptFile(updated)));
}

struct DamageCase {
    const char* label;
    // A plain function pointer, so the lambdas given here cannot capture.
    void (*damage)(const std::filesystem::path& file);
};

class DamagedBinaryTest : public ProgramCacheTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedBinaryTest, IsRemovedAndTheProgramBuildsFromItsSources) {
    const ProgramCache cache(folder_.path());
    if (!cache.enabled()) GTEST_SKIP() << "this driver offers no program binary formats";
    GlProgram first;
    ASSERT_NE(buildWith(cache, first), 0u);
    GetParam().damage(keptFile(cache));
    // This load both reports the damage and removes the file, so the build below starts without a
    // binary and has to keep a new one for the last check to pass.
    EXPECT_EQ(cache.load(cache.keyFor(kVertex, kFragment, "")), 0u);
    GlProgram again;
    EXPECT_NE(buildWith(cache, again), 0u);
    EXPECT_NE(cache.load(cache.keyFor(kVertex, kFragment, "")), 0u) << "kept afresh";
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedBinaryTest,
    ::testing::Values(DamageCase{"truncated",
                                 [](const std::filesystem::path& f) {
                                     std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2);
                                 }},
                      DamageCase{"notOurs", [](const std::filesystem::path& f) { std::ofstream(f) << "junk"; }},
                      DamageCase{"binaryGarbled",
                                 [](const std::filesystem::path& f) {
                                     std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
                                     // Overwrites the last 16 bytes in place: opening for in and
                                     // out does not truncate, so the file keeps its length and its
                                     // beginning, and a check of size alone would not notice.
                                     io.seekp(-16, std::ios::end);
                                     io.write("garbage garbage!", 16);
                                 }},
                      DamageCase{"tooLarge",
                                 [](const std::filesystem::path& f) {
                                     // One byte over the limit, the smallest size that must be
                                     // refused.
                                     std::filesystem::resize_file(f, ProgramCache::kLargestFile + 1);
                                 }}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ProgramCacheTest, WithoutBinaryFormatsNothingIsKept) {
    const ProgramCache none(folder_.path(), "a driver without formats", 0);
    EXPECT_FALSE(none.enabled());
    GlProgram program;
    EXPECT_NE(buildWith(none, program), 0u);
    EXPECT_TRUE(std::filesystem::is_empty(folder_.path()));
}

} // namespace
