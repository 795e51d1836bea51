// The shipped string tables against the English one: the same keys, no more and no fewer,
// the same placeholders, and texts in the table's own language. A key added to English on
// one branch shows up here, table by table, until every language has it.

#include "services/LanguageChoice.h"
#include "services/Localization.h"

#include "support/TestRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Tavren::LanguageChoice;
using Tavren::Localization;
using Table = std::map<std::string, std::string>;

// Every key the game's screens, dialogs, gate and adverts look up.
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
    "languageName",
    "gateHeader",
    "gateText",
    "gateLink",
    "gateAccept",
    "adHeadline",
    "adTitle",
    "adPitch",
    "adAction",
    "adTestBadge",
    "storageNotice",
    "otherTabNotice",
    "otherTabTakeOver",
    "lostBoardNoticeUndo",
    "lostDealNoticeShuffle",
    "lostDealNotice",
    // Certified deals, undo to a winnable board and the daily deal.
    "winnableDeals",
    "clearFaces",
    "certifiedDeal",
    "undoToWinnable",
    "dailyDeal",
    "dailyNotPlayed",
    "dailyWon",
    "dailyStreak",
    "reduceMotion",
};

fs::path tablesDir() { return fs::path(QUINTARO_ASSETS_DIR) / "Localization"; }

Table readTable(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = Localization::ParseTable(text.str());
    if (!parsed) ADD_FAILURE() << file << ": " << parsed.error().message;
    return parsed ? parsed.value() : Table{};
}

// Every shipped table by language name.
std::map<std::string, Table> shippedTables() {
    std::map<std::string, Table> tables;
    for (const auto& entry : fs::directory_iterator(tablesDir()))
        if (entry.path().extension() == ".xml") tables[entry.path().stem().string()] = readTable(entry.path());
    return tables;
}

// "{0}", "{1}", ... as they occur, each once.
std::multiset<std::string> placeholders(const std::string& text) {
    static const std::regex slot(R"(\{[0-9]+\})");
    std::multiset<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), slot); it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

std::string joined(const std::vector<std::string>& keys) {
    std::string out;
    for (const std::string& k : keys) out += (out.empty() ? "" : ", ") + k;
    return out;
}

TEST(ShippedTables, EveryTableHoldsTheEnglishKeysAndPlaceholdersExactly) {
    const std::map<std::string, Table> tables = shippedTables();
    ASSERT_TRUE(tables.count("English"));
    const Table& english = tables.at("English");
    for (const char* key : kKeys) EXPECT_TRUE(english.count(key)) << "English lacks " << key;
    EXPECT_EQ(english.size(), std::size(kKeys)) << "English holds keys the game never asks for";

    for (const auto& [language, table] : tables) {
        SCOPED_TRACE(language);
        std::vector<std::string> missing;
        std::vector<std::string> extra;
        for (const auto& [key, text] : english)
            if (!table.count(key)) missing.push_back(key);
        for (const auto& [key, text] : table)
            if (!english.count(key)) extra.push_back(key);
        EXPECT_TRUE(missing.empty()) << language << ".xml lacks " << joined(missing);
        EXPECT_TRUE(extra.empty()) << language << ".xml has keys English lacks: " << joined(extra);
        for (const auto& [key, text] : table) {
            EXPECT_FALSE(text.empty()) << key;
            EXPECT_EQ(text.find("Unknown string"), std::string::npos) << key;
            if (english.count(key)) {
                EXPECT_EQ(placeholders(text), placeholders(english.at(key))) << key << ": " << text;
            }
            std::stringstream lines(text);
            for (std::string line; std::getline(lines, line);)
                EXPECT_FALSE(!line.empty() && (line.front() == ' ' || line.back() == ' '))
                    << key << ": '" << line << "'";
        }
    }
}

// The tables are the languages of the in-game choice, each naming itself differently.
TEST(ShippedTables, EveryLanguageOfTheChoiceShipsATableThatNamesItself) {
    const std::map<std::string, Table> tables = shippedTables();
    std::set<std::string> names;
    for (const std::string& language : LanguageChoice::Languages()) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(tables.count(language)) << "no table " << language << ".xml";
        EXPECT_TRUE(names.insert(tables.at(language).at("languageName")).second);
    }
    EXPECT_EQ(tables.size(), LanguageChoice::Languages().size()) << "a table the choice never offers";
    EXPECT_EQ(LanguageChoice::Languages().size(), 14u);
}

// Code points of the text that fall in [first, last].
std::size_t countIn(const std::string& text, char32_t first, char32_t last) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = len == 1 ? b : b & (0x7F >> len);
        for (int k = 1; k < len && i + static_cast<std::size_t>(k) < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
        if (c >= first && c <= last) ++n;
        i += static_cast<std::size_t>(len);
    }
    return n;
}

// Each table is written in its own language: its script where that is not Latin, and
// different words from English where it is.
TEST(ShippedTables, EveryTableIsWrittenInItsOwnLanguage) {
    struct Script {
        const char* language;
        char32_t first, last;
    };
    const Script scripts[] = {{"Russian", 0x0400, 0x04FF},
                              {"Ukrainian", 0x0400, 0x04FF},
                              {"Japanese", 0x3040, 0x30FF},
                              {"Korean", 0xAC00, 0xD7AF},
                              {"ChineseSimplified", 0x4E00, 0x9FFF}};
    const std::map<std::string, Table> tables = shippedTables();
    const Table& english = tables.at("English");
    for (const auto& [language, table] : tables) {
        if (language == "English") continue;
        SCOPED_TRACE(language);
        int same = 0;
        for (const auto& [key, text] : table)
            if (english.count(key) && english.at(key) == text) ++same;
        // The product's name, at most, reads the same in every language.
        EXPECT_LE(same, 1) << "texts left in English";
        for (const Script& s : scripts) {
            if (language != s.language) continue;
            for (const char* key : {"newGame", "rulesPart1", "gateText", "youWin", "adAction"})
                EXPECT_GT(countIn(table.at(key), s.first, s.last), 0u) << key;
        }
    }
    // Ukrainian is not Russian: its own letters (і, ї, є, ґ) appear.
    EXPECT_GT(countIn(tables.at("Ukrainian").at("rulesPart1"), 0x0456, 0x0457), 0u);
}

} // namespace
