/*
 * Checks that a list of arguments becomes either a set of typed options or one error message. The
 * first test passes a long list in a single call and reads the values back; the second passes one
 * faulty list at a time and compares the whole message, so a change of wording fails here too.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, ReadsEveryOption) {
    const auto r =
        app::parseCommandLine({"--headless", "--assets", "a", "--levels", "l", "--data-dir", "d", "--lang", "Russian",
                               "--seed", "12", "--size", "720x1280", "--script", "s.txt", "--frames", "30"});
    // The value is read only after this check, as a failed parse has an error instead.
    ASSERT_TRUE(r.ok()) << r.error().message;
    const app::CommandLine& o = r.value();
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.assets, std::filesystem::path("a"));
    EXPECT_EQ(o.levels, std::filesystem::path("l"));
    EXPECT_EQ(o.dataDir, std::filesystem::path("d"));
    EXPECT_EQ(o.lang, "Russian");
    EXPECT_EQ(o.seed, 12u);
    EXPECT_EQ(o.size, glm::ivec2(720, 1280));
    EXPECT_EQ(o.script, std::filesystem::path("s.txt"));
    EXPECT_EQ(o.frames, 30);
}

// "540x" does not read as a size, while "540x16385" does but is one pixel over the limit in height
// alone, so the two get different messages.
TEST(CommandLine, RejectsBadValues) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--size", "big"}, "--size takes WIDTHxHEIGHT such as 540x960, not \"big\""},
        {{"--size", "540x"}, "--size takes WIDTHxHEIGHT such as 540x960, not \"540x\""},
        // Well formed but too small or too large: the message says which sizes are allowed.
        {{"--size", "1x1"}, "--size takes a width and a height from 16 to 16384 pixels, not \"1x1\""},
        {{"--size", "10x10"}, "--size takes a width and a height from 16 to 16384 pixels, not \"10x10\""},
        {{"--size", "540x16385"}, "--size takes a width and a height from 16 to 16384 pixels, not \"540x16385\""},
        {{"--seed", "-1"}, "--seed takes a whole number, not \"-1\""},
        {{"--frames", "many"}, "--frames takes a whole number >= 0, not \"many\""},
        {{"--script"}, "--script needs a value"},
        {{"--fly"}, "unknown option \"--fly\""},
    };
    for (const auto& c : cases) {
        const auto r = app::parseCommandLine(c.args);
        // The cases have no names, so the expected message tells which one was wrongly accepted.
        ASSERT_FALSE(r.ok()) << c.error;
        EXPECT_EQ(r.error().message, c.error);
    }
}

} // namespace
