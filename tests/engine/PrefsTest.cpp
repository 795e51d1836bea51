#include "engine/Prefs.h"
#include "engine/FileUtil.h"
#include "engine/Log.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using testing_support::TempDir;

TEST(Prefs, ValuesSurviveARestartWithTheirTypes) {
    TempDir dir;
    const auto file = dir.path() / "prefs.json";
    {
        engine::Log log;
        engine::Prefs prefs(file, log);
        EXPECT_FALSE(prefs.hasKey("Sound"));
        EXPECT_EQ(prefs.getInt("Sound", 7), 7);
        prefs.setInt("Sound", 1);
        prefs.setFloat("MapPosition", -12.5f);
    }
    engine::Log log;
    engine::Prefs prefs(file, log);
    EXPECT_TRUE(prefs.hasKey("Sound"));
    EXPECT_EQ(prefs.getInt("Sound"), 1);
    EXPECT_FLOAT_EQ(prefs.getFloat("MapPosition"), -12.5f);
    EXPECT_EQ(prefs.getInt("MapPosition", 3), 3) << "a float key is no int";
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "prefs.json.tmp"));
}

TEST(Prefs, CorruptFileIsKeptAsideAndReadAsEmpty) {
    const char* cases[] = {"{not json", "[1, 2]", "{\"Sound\": 1}", "{\"Sound\": {\"int\": \"one\"}}"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        TempDir dir;
        const auto file = dir.path() / "prefs.json";
        std::ofstream(file) << text;
        engine::Log log;
        engine::Prefs prefs(file, log);
        EXPECT_FALSE(prefs.hasKey("Sound"));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, engine::Log::Level::Error);
        EXPECT_EQ(engine::readWholeFile(dir.path() / "prefs.json.bad"), std::string(text));
        prefs.setInt("Sound", 0);
        engine::Prefs reread(file, log);
        EXPECT_EQ(reread.getInt("Sound", 5), 0);
    }
}

TEST(Prefs, DumpShowsPlainValues) {
    TempDir dir;
    engine::Log log;
    engine::Prefs prefs(dir.path() / "prefs.json", log);
    prefs.setInt("GameLaunch", 4);
    prefs.setFloat("MapPosition", 2.5f);
    EXPECT_EQ(prefs.toJson(), nlohmann::json::parse(R"({"GameLaunch": 4, "MapPosition": 2.5})"));
}

TEST(FileUtil, AtomicWriteReplacesWholeFileOrLeavesTheOldOne) {
    TempDir dir;
    const auto file = dir.path() / "game.settings";
    ASSERT_FALSE(engine::writeFileAtomically(file, "first").has_value());
    ASSERT_FALSE(engine::writeFileAtomically(file, "second").has_value());
    EXPECT_EQ(engine::readWholeFile(file), "second");
    // A directory where the temporary file should go makes the write fail cleanly.
    std::filesystem::create_directory(dir.path() / "game.settings.tmp");
    EXPECT_TRUE(engine::writeFileAtomically(file, "third").has_value());
    EXPECT_EQ(engine::readWholeFile(file), "second");
}

} // namespace
