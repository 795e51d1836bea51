/*
 * Checks which resource names are accepted and how a refused name is shown in a message. A refusal
 * must give its reason and must quote the name so that no raw control character gets into the log.
 */
#include "engine/ResourceName.h"

#include <gtest/gtest.h>

namespace {

TEST(ResourceName, PlainNamesPass) {
    for (const char* name : {"d1", "s62", "English", "ChineseSimplified", "a.b", "name with spaces", "Ünïcödé"})
        EXPECT_TRUE(engine::checkResourceName(name).ok()) << name;
}

TEST(ResourceName, NamesThatCouldLeaveTheirFolderAreRefusedWithTheReason) {
    struct Case {
        std::string name;
        const char* reason;
    };
    // The name with a NUL is built with its length, 7, because a plain literal would end at "d1"
    // and pass. "d1.." is refused without any separator, while a single dot as in "a.b" is fine.
    const Case cases[] = {
        {"../Localization/English", "separator"},
        {"..", "\"..\""},
        {"d1..", "\"..\""},
        {"sub/d1", "separator"},
        {"sub\\d1", "separator"},
        {"/etc/passwd", "separator"},
        {std::string("d1\0.txt", 7), "NUL"},
        {"d\n1", "control character"},
        {"d1\r", "control character"},
        {"d\x1b[2J", "control character"},
        {"d1\x7f", "control character"},
    };
    for (const Case& c : cases) {
        const auto checked = engine::checkResourceName(c.name);
        ASSERT_FALSE(checked.ok()) << engine::quotedName(c.name);
        EXPECT_NE(checked.error().message.find(c.reason), std::string::npos) << checked.error().message;
        // The message shows the name without breaking the log line.
        EXPECT_EQ(checked.error().message.find('\n'), std::string::npos);
        EXPECT_EQ(checked.error().message.find('\0'), std::string::npos);
    }
}

// Control characters appear as \x and two hex digits; of 70 characters the first 60 stay, followed
// by three dots.
TEST(ResourceName, QuotedNameShowsControlCharactersAndCutsLongNames) {
    EXPECT_EQ(engine::quotedName(std::string("a\0b\n", 4)), "\"a\\x00b\\x0a\"");
    EXPECT_EQ(engine::quotedName(std::string(70, 'x')), "\"" + std::string(60, 'x') + "...\"");
}

} // namespace
