#include "services/Localization.h"

#include "support/TestRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Tavren::Localization;
using testing_support::TempDir;
using testing_support::TestRuntime;
using testing_support::TestRuntimeOptions;

// Every key the game's screens and dialogs look up.
const char* const kKeys[] = {
    "allpyramid",
    "newGame",
    "doubleSide",
    "singleSide",
    "bambooWoods",
    "summerNignt",
    "loading",
    "backText",
    "playText",
    "exitFromGame",
    "likeApp",
    "rateAppPleaseText",
    "gameRules",
    "rulesPart1",
    "rulesPart2",
    "exitToMenu",
    "ifYouStopGameText",
    "youWin",
    "youLoose",
    "wantPlayAgain",
    "pyramidSolvedFor",
    "continueText",
    "bestTime",
    "newBest",
    "statsText",
    "undo",
    "lostBoardNotice",
    "storageNotice",
    "lostBoardNoticeUndo",
    "lostDealNoticeShuffle",
    "lostDealNotice",
};

// Code points, not bytes: a Cyrillic letter is two bytes of UTF-8.
std::size_t lengthOf(const std::string& line) {
    return static_cast<std::size_t>(
        std::count_if(line.begin(), line.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

void useTablesOf(TestRuntime& game) {
    engine::Runtime& runtime = game.runtime();
    Localization::Use(runtime.resources(), runtime.log(), runtime.app().systemLanguage());
}

std::set<std::string> loadShipped(const std::string& language) {
    Localization::resetForTests();
    TempDir data;
    TestRuntimeOptions options;
    options.language = language;
    TestRuntime game(data.path(), options);
    useTablesOf(game);
    Localization::GetString("youWin");
    for (const auto& line : game.runtime().log().lines())
        if (line.level == engine::Log::Level::Error) ADD_FAILURE() << line.text;
    std::set<std::string> keys;
    for (const auto& entry : Localization::CurrentLanguage) {
        keys.insert(entry.first);
        EXPECT_FALSE(entry.second.empty()) << language << " " << entry.first;
        EXPECT_EQ(entry.second.find("Unknown"), std::string::npos) << language << " " << entry.first;
        // Labels on a portrait phone: the help texts get a few lines, the rest one or two.
        const bool help = entry.first.rfind("rulesPart", 0) == 0;
        const std::vector<std::string> lines = linesOf(entry.second);
        EXPECT_LE(lines.size(), help ? 8u : 2u) << language << " " << entry.first;
        for (const std::string& line : lines) {
            EXPECT_LE(lengthOf(line), 40u) << language << " " << entry.first << ": " << line;
            EXPECT_FALSE(line.empty() || line.front() == ' ' || line.back() == ' ')
                << language << " " << entry.first << ": '" << line << "'";
        }
    }
    Localization::resetForTests();
    return keys;
}

TEST(ShippedTables, EveryTableParsesAndHoldsEveryKeyTheGameAsksFor) {
    for (const char* language : {"English", "Russian"}) {
        SCOPED_TRACE(language);
        const std::set<std::string> keys = loadShipped(language);
        for (const char* key : kKeys) EXPECT_TRUE(keys.count(key)) << "missing " << key;
        EXPECT_EQ(keys.size(), std::size(kKeys)) << "a table holds keys the game never asks for";
    }
}

TEST(ShippedTables, RussianIsTranslatedThroughout) {
    Localization::resetForTests();
    std::map<std::string, std::string> english;
    {
        TempDir data;
        TestRuntime game(data.path());
        useTablesOf(game);
        Localization::GetString("youWin");
        english = Localization::CurrentLanguage;
    }
    Localization::resetForTests();
    TempDir data;
    TestRuntimeOptions options;
    options.language = "Russian";
    TestRuntime game(data.path(), options);
    useTablesOf(game);
    for (const char* key : kKeys) {
        SCOPED_TRACE(key);
        const std::string text = Localization::GetString(key);
        EXPECT_NE(text, english[key]);
        // Cyrillic letters take two bytes in UTF-8, each lead byte 0xD0 or 0xD1.
        EXPECT_TRUE(text.find('\xD0') != std::string::npos || text.find('\xD1') != std::string::npos) << text;
    }
    Localization::resetForTests();
}

} // namespace
