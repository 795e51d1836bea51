/*
 * Checks which links the application agrees to open, how system locales become language words, and
 * that quitting and the sleep timeout are plain stored state.
 */
#include "engine/Application.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

namespace {

// The scheme decides, in upper or lower case, but a space inside an otherwise good link also gets
// it refused. Refused links are logged yet not added to the opened ones, which leaves 3.
TEST(Application, OpensOnlyStoreAndWebLinks) {
    engine::Log log;
    engine::Application app("/tmp", "English", log);
    struct Case {
        const char* url;
        bool opened;
    } cases[] = {
        {"market://search?q=pub:Tavren", true},
        {"https://example.org/privacy", true},
        {"HTTP://example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.org/a b", false},
        {"; rm -rf ~", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(app.openURL(c.url), c.opened);
    }
    EXPECT_EQ(app.openedUrls().size(), 3u);
    EXPECT_TRUE(log.contains("open URL: market://search?q=pub:Tavren"));
    EXPECT_TRUE(log.contains("open URL refused: file:///etc/passwd"));
}

// Region and encoding are ignored except for Chinese, where region or script picks the variant.
// Both separators work, and an unknown or empty locale gives "Unknown", itself a valid name. Names
// are case-sensitive.
TEST(Application, LocalesMapToLanguageWords) {
    struct Case {
        const char* locale;
        const char* language;
    } cases[] = {
        {"ru_RU.UTF-8", "Russian"},
        {"en-GB", "English"},
        {"de", "German"},
        {"pt_BR", "Portuguese"},
        {"zh_CN", "ChineseSimplified"},
        {"zh-Hant", "ChineseTraditional"},
        {"hu_HU", "Hungarian"},
        {"xx", "Unknown"},
        {"", "Unknown"},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::Application::languageFromLocale(c.locale), c.language) << c.locale;
    EXPECT_TRUE(engine::Application::isLanguageName("Russian"));
    EXPECT_TRUE(engine::Application::isLanguageName("Unknown"));
    EXPECT_FALSE(engine::Application::isLanguageName("russian"));
}

TEST(Application, QuitAndSleepTimeout) {
    engine::Log log;
    engine::Application app("/tmp", "English", log);
    EXPECT_FALSE(app.quitRequested());
    app.setSleepTimeout(engine::Application::kNeverSleep);
    EXPECT_EQ(app.sleepTimeout(), -1);
    // Merely raises a flag, so the test process carries on.
    app.quit();
    EXPECT_TRUE(app.quitRequested());
}

} // namespace
