/*
 * Checks how Localization chooses, parses and answers from XML string tables, and what it logs
 * when a table is missing or broken. Most tests write tables into a temporary assets folder, start
 * a game in some language, look keys up through the static GetString and compare the answers with
 * the error lines of that game's log. What Localization has loaded, or failed to load, is
 * remembered between calls and shared by the whole process, so the fixture resets it around each
 * test, and loops over cases reset it between passes. Counters hooked into the game's resources
 * show how often table files are probed or read. Two tests skip the game and hand text straight to
 * ParseTable.
 */
#include "services/Localization.h"

#include "engine/FileUtil.h"
#include "engine/ResourceName.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Tavren::Localization;
using testing_support::TempDir;
using testing_support::TestRuntime;
using testing_support::TestRuntimeOptions;

// The answer for a key without an entry, and for a lookup when no table could be loaded. An entry
// that exists but is empty answers with an empty string instead.
const std::string kUnknown = "Unknown string";

// Has all three keys. The texts differ from the Russian ones, so an answer also tells which table
// it came from: "You win!" can only be the English one.
const char* kEnglish = R"(<?xml version="1.0" encoding="utf-8"?>
<strings>
  <string name="youWin">You win!</string>
  <string name="youLoose">No moves left</string>
  <string name="playText">Play</string>
</strings>
)";

// Knows "youWin" and "playText" but not "youLoose".
const char* kRussian = R"(<?xml version="1.0" encoding="utf-8"?>
<strings>
  <string name="youWin">Победа!</string>
  <string name="playText">Играть</string>
</strings>
)";

// A game on an assets folder of its own that holds only the string tables a test writes.
class LocalizationTest : public ::testing::Test {
protected:
    // Reset before the test as well as after it, since a table left loaded by another test in the
    // same process would answer here.
    void SetUp() override { Localization::resetForTests(); }
    // Use was given the resources and log of game_. TearDown runs before the fixture's members are
    // destroyed, so the reset comes while both still exist.
    void TearDown() override { Localization::resetForTests(); }

    // Creates or replaces Localization/<language>.xml in the assets folder. The name is joined
    // into the path unchecked, so only plain names belong here.
    void writeTable(const std::string& language, const std::string& text) {
        const auto dir = assets_.path() / "Localization";
        std::filesystem::create_directories(dir);
        // ASSERT_TRUE leaves only this helper on failure: the calling test is marked as failed but
        // runs on.
        ASSERT_TRUE(engine::writeFileAtomically(dir / (language + ".xml"), text).ok());
    }

    // A game in that language whose string tables come from the test's assets folder.
    TestRuntime& start(const std::string& language) {
        // Can be called more than once in a test. Counters hooked into the earlier game do not
        // carry over, and errors() reads the new game's log from then on.
        TestRuntimeOptions options;
        options.assetsDir = assets_.path();
        options.language = language;
        // The new game is built before the assignment destroys the old one, so for a moment two
        // games exist on the same data folder.
        game_ = std::make_unique<TestRuntime>(data_.path(), options);
        engine::Runtime& runtime = game_->runtime();
        // Must follow the assignment: it hands over the new game's resources and log in place of
        // those that were just destroyed.
        Localization::Use(runtime.resources(), runtime.log(), runtime.app().systemLanguage());
        return *game_;
    }

    // Counts the lookups of table files, found or not.
    int& countProbes() {
        // Owned jointly by the fixture and the lambda, so the count lives on even if the game
        // drops its probe. The returned reference is good until the next countProbes call replaces
        // probes_.
        auto count = std::make_shared<int>(0);
        // The hook stands in for the real lookup, so it has to give a true answer besides
        // counting. With the error_code overload a failing lookup counts as "no such file" instead
        // of throwing.
        game_->runtime().resources().setFileProbe([count](const std::filesystem::path& file) {
            ++*count;
            std::error_code ec;
            return std::filesystem::is_regular_file(file, ec);
        });
        probes_ = count;
        return *probes_;
    }

    // Counts the files the resources read from here on.
    int& countReads() {
        // Shared in the same way as the probe counter. Call it after start, which creates the
        // resources it hooks into, and before the first lookup, which is when the table is read.
        auto count = std::make_shared<int>(0);
        game_->runtime().resources().setFileReader([count](const std::filesystem::path& file) {
            ++*count;
            return engine::readWholeFile(file);
        });
        reads_ = count;
        return *reads_;
    }

    // Copies the texts, so a result stays as it was while the log grows. Needs a started game.
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const auto& line : game_->runtime().log().lines())
            if (line.level == engine::Log::Level::Error) out.push_back(line.text);
        return out;
    }

    // Members are destroyed in reverse order, so both folders, declared before game_, outlive the
    // game that works in them.
    TempDir assets_;
    TempDir data_;
    // Null until start is called; the counters and errors() dereference it without a check.
    std::unique_ptr<TestRuntime> game_;
    std::shared_ptr<int> reads_;
    std::shared_ptr<int> probes_;
};

TEST_F(LocalizationTest, WithoutResourcesEveryLookupIsUnknown) {
    writeTable("English", kEnglish);
    start("English");
    // Takes back what start handed over. The English table is still on disk, yet without resources
    // the lookup answers as unknown and logs nothing.
    Localization::resetForTests();
    EXPECT_EQ(Localization::GetString("youWin"), kUnknown);
    EXPECT_TRUE(errors().empty());
}

TEST_F(LocalizationTest, TableOfTheSystemLanguageOrEnglish) {
    struct Case {
        const char* language;
        const char* youWin;
        const char* playText;
    };
    const Case cases[] = {
        {"Russian", "Победа!", "Играть"}, {"English", "You win!", "Play"},
        {"German", "You win!", "Play"},                                    // no German table
        {"Unknown", "You win!", "Play"},  {"Klingon", "You win!", "Play"}, // not a language the engine can name
    };
    writeTable("English", kEnglish);
    writeTable("Russian", kRussian);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // Drops the table of the previous case, which could otherwise answer for this language.
        Localization::resetForTests();
        start(c.language);
        EXPECT_EQ(Localization::GetString("youWin"), c.youWin);
        EXPECT_EQ(Localization::GetString("playText"), c.playText);
        EXPECT_TRUE(errors().empty()) << "a missing table of the device's language is no error";
    }
}

TEST_F(LocalizationTest, DetectLanguageNamesTheSystemLanguage) {
    start("Russian");
    EXPECT_EQ(Localization::DetectLanguage(), "Russian");
    // No reset in between: a second start alone has to replace the language. No table is written
    // either, so naming the language does not depend on one.
    start("Klingon");
    EXPECT_EQ(Localization::DetectLanguage(), "Unknown");
}

TEST_F(LocalizationTest, KeyMissingFromTheOwnTableIsNotTakenFromEnglish) {
    writeTable("English", kEnglish);
    writeTable("Russian", kRussian);
    start("Russian");
    // The fallback to English works per table, not per key. The Russian table loads well, so its
    // gap stays a gap although the English table has "youLoose".
    EXPECT_EQ(Localization::GetString("youLoose"), kUnknown);
    EXPECT_TRUE(errors().empty());
}

TEST_F(LocalizationTest, KeysAreCaseSensitive) {
    writeTable("English", kEnglish);
    start("English");
    EXPECT_EQ(Localization::GetString("YouWin"), kUnknown);
    EXPECT_EQ(Localization::GetString("youwin"), kUnknown);
    // The exact spelling comes last to show that the table was there and that the two misses are
    // due to case alone.
    EXPECT_EQ(Localization::GetString("youWin"), "You win!");
}

TEST_F(LocalizationTest, TableIsReadOnceForManyLookups) {
    writeTable("English", kEnglish);
    writeTable("Russian", kRussian);
    start("Russian");
    // Counting starts after Use and before the first lookup, so a final count of 1 shows that the
    // first lookup loads the table. It also shows that the English file is not read when the
    // language's own table is good.
    const int& reads = countReads();
    EXPECT_EQ(Localization::GetString("youWin"), "Победа!");
    EXPECT_EQ(Localization::GetString("playText"), "Играть");
    EXPECT_EQ(Localization::GetString("noSuchKey"), kUnknown);
    EXPECT_EQ(reads, 1);
}

TEST_F(LocalizationTest, EntryTextIsAllItsCharacterData) {
    // The element names vary on purpose (table, entry, line, s): a child of the root becomes an
    // entry by its name attribute. The raw string starts right at the XML declaration, which has
    // to be the first thing in a document.
    writeTable("English", R"(<?xml version="1.0"?>
<!-- before the root -->
<table>
  <entry name="nested">Hello <b name="inner">big <i>wide</i></b> world</entry>
  <line name="lines">one
  two</line>
  <s name="escapes">&lt;a&gt; &amp; &quot;b&quot; &#1055;&#x0440;</s>
  <s name="cdata"><![CDATA[<raw> & ]]>tail</s>
  <s name="comment">be<!-- dropped -->fore</s>
  <s name="blank">  </s>
  <s name="empty"/>
  <s name="backslash">a\nb</s>
</table>
<!-- after the root -->
)");
    start("English");
    EXPECT_EQ(Localization::GetString("nested"), "Hello big wide world");
    EXPECT_EQ(Localization::GetString("inner"), kUnknown) << "only the root's children are entries";
    // Line breaks and indentation inside an entry are kept, here the break and the two spaces
    // before "two".
    EXPECT_EQ(Localization::GetString("lines"), "one\n  two");
    // Named, decimal and hexadecimal references are all resolved: 1055 is П and hexadecimal 0440
    // is р.
    EXPECT_EQ(Localization::GetString("escapes"), "<a> & \"b\" Пр");
    EXPECT_EQ(Localization::GetString("cdata"), "<raw> & tail");
    EXPECT_EQ(Localization::GetString("comment"), "before");
    // White space is text like any other and is not trimmed away.
    EXPECT_EQ(Localization::GetString("blank"), "  ");
    // A known key with no text answers with an empty string, not with the unknown answer.
    EXPECT_EQ(Localization::GetString("empty"), "");
    // The raw string passes on a backslash and an n as two characters, and the parser does not
    // turn them into a line break.
    EXPECT_EQ(Localization::GetString("backslash"), "a\\nb");
    EXPECT_TRUE(errors().empty());
}

TEST_F(LocalizationTest, BrokenTableIsReportedOnceAndNotReadAgain) {
    struct Case {
        const char* what;
        const char* table;
    };
    // Wherever a table has a "youWin" entry, its first text is "A", so an answer of "A" would show
    // that entries read before the error were kept. Comments are refused only between entries:
    // before or after the root, or within an entry's text, they are accepted.
    const Case cases[] = {
        {"duplicate key", R"(<t><s name="youWin">A</s><s name="youWin">B</s></t>)"},
        {"entry without a name", R"(<t><s name="youWin">A</s><s>B</s></t>)"},
        {"comment inside the root", R"(<t><s name="youWin">A</s><!-- note --></t>)"},
        {"processing instruction inside the root", R"(<t><s name="youWin">A</s><?pi x?></t>)"},
        {"text inside the root", R"(<t><s name="youWin">A</s> stray </t>)"},
        {"two root elements", R"(<t><s name="youWin">A</s></t><u/>)"},
        {"no root element", R"(<!-- nothing -->)"},
        {"not well-formed", R"(<t><s name="youWin">A</s>)"},
        {"processing instruction at the top", R"(<?pi x?><t><s name="youWin">A</s></t>)"},
        {"empty file", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Localization::resetForTests();
        // Also overwrites the good table that the end of the previous pass left behind.
        writeTable("English", c.table);
        start("English");
        // Hooked in anew on each pass, since start has just made a new game with new resources.
        const int& reads = countReads();

        EXPECT_EQ(Localization::GetString("youWin"), kUnknown) << "a half-read table answers nothing";
        // Has to be an ASSERT, because the next line indexes the first error. English is both the
        // language and the fallback here, and still there is one line and one read.
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_NE(errors()[0].find("Localization/English.xml"), std::string::npos) << errors()[0];
        EXPECT_EQ(Localization::GetString("youWin"), kUnknown);
        EXPECT_EQ(Localization::GetString("playText"), kUnknown);
        EXPECT_EQ(errors().size(), 1u) << "a failed load is reported once";
        EXPECT_EQ(reads, 1) << "and not read again";

        // Mended while the game runs: the game keeps to what it found at the start.
        writeTable("English", kEnglish);
        EXPECT_EQ(Localization::GetString("youWin"), kUnknown);
        EXPECT_EQ(reads, 1);
    }
}

TEST_F(LocalizationTest, MissingTableIsLookedForAndReportedOncePerLanguage) {
    writeTable("Russian", kRussian);
    // Neither a German nor an English table exists, and the Russian one is not considered. The
    // error names the English file, as that is the last one tried.
    start("German");
    const int& probes = countProbes();
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Localization::GetString("youWin"), kUnknown);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("Localization/English.xml"), std::string::npos) << errors()[0];
    // Copied by value, because the reference must not be used once the next countProbes call
    // replaces the counter.
    const int probesOfOneLoad = probes;
    EXPECT_GT(probesOfOneLoad, 0);

    // Another language of the same run is tried once as well.
    start("French");
    const int& frenchProbes = countProbes();
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Localization::GetString("youWin"), kUnknown);
    EXPECT_EQ(errors().size(), 1u) << "the French game's own log";
    // Equal counts mean that the failure for German did not stop the search for French, and that
    // seven lookups cost no more than one load.
    EXPECT_EQ(frenchProbes, probesOfOneLoad);
    // A key that was not asked for before does not start a new search either.
    EXPECT_EQ(Localization::GetString("playText"), kUnknown);
    EXPECT_EQ(frenchProbes, probesOfOneLoad);
}

TEST_F(LocalizationTest, MissingTableOfTheLanguageFallsBackToEnglish) {
    writeTable("Russian", kRussian);
    start("German");
    EXPECT_EQ(Localization::GetString("youWin"), kUnknown);
    // The failed load is remembered, so it is dropped before the English table appears.
    Localization::resetForTests();
    writeTable("English", kEnglish);
    start("German");
    EXPECT_EQ(Localization::GetString("youWin"), "You win!");
}

// A damaged translation (a key twice, cut short) gives the English labels, not "Unknown
// string" on every label, with one line.
TEST_F(LocalizationTest, BrokenTableOfTheLanguageFallsBackToEnglishWithOneLine) {
    for (const char* broken :
         {R"(<t><s name="youWin">A</s><s name="youWin">B</s></t>)", R"(<t><s name="youWin">A</s><s na)"}) {
        SCOPED_TRACE(broken);
        Localization::resetForTests();
        // There is no game yet in the first pass.
        if (game_) game_->runtime().log().clear();
        writeTable("English", kEnglish);
        writeTable("Russian", broken);
        start("Russian");
        // Not "A", which the damaged table holds before its error: the whole table is given up,
        // and "playText" comes from English too.
        EXPECT_EQ(Localization::GetString("youWin"), "You win!");
        EXPECT_EQ(Localization::GetString("playText"), "Play");
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_NE(errors()[0].find("Localization/Russian.xml"), std::string::npos) << errors()[0];
        EXPECT_NE(errors()[0].find("speaks English"), std::string::npos) << errors()[0];
    }
}

// The line of an error is counted once, when the error is found, and is the right one.
TEST_F(LocalizationTest, ALargeTableWithAnErrorAtItsEndNamesTheLine) {
    std::string table = "<t>\n";
    for (int i = 0; i < 80000; ++i) table += "<s name=\"k" + std::to_string(i) + "\">v</s>\n";
    table += "<s name=\"k7\">again</s>\n</t>\n";
    const auto read = Localization::ParseTable(table);
    ASSERT_FALSE(read);
    EXPECT_NE(read.error().message.find("line 80002"), std::string::npos) << read.error().message;
}

TEST_F(LocalizationTest, LanguageNameThatIsNoPlainNameIsRefusedOnceAndEnglishIsUsed) {
    writeTable("English", kEnglish);
    // A table the names below would reach if they were joined into the path as they are.
    writeTable("Russian", kRussian);
    // They hold path separators, a backslash, a zero character, a line break and a delete
    // character. The length 9 counts seven letters, the zero and the x; without it the string
    // would end at the zero and be the plain name "Russian".
    const std::string names[] = {"../Localization/Russian",    "Russian/..", "Rus\\sian",
                                 std::string("Russian\0x", 9), "Russ\nian",  "Russian\x7f"};
    for (const std::string& name : names) {
        SCOPED_TRACE(engine::quotedName(name));
        Localization::resetForTests();
        start(name);
        EXPECT_EQ(Localization::GetString("youWin"), "You win!");
        EXPECT_EQ(Localization::GetString("playText"), "Play");
        EXPECT_EQ(Localization::DetectLanguage(), "Unknown");
        // Two lookups and a language query together give a single line.
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_NE(errors()[0].find("is refused"), std::string::npos) << errors()[0];
    }
}

TEST_F(LocalizationTest, EntryNestedAMillionLevelsDeepIsRead) {
    // Its text was gathered by a recursion per level, which ran out of stack.
    const int depth = 1000000;
    // ParseTable is called directly, with no file involved. The second entry after the deep one
    // shows that the parser finds its way back to the root's children.
    std::string table = R"(<t><s name="youWin">)";
    for (int i = 0; i < depth; ++i) table += "<b>";
    table += "deep";
    for (int i = 0; i < depth; ++i) table += "</b>";
    table += R"(</s><s name="playText">Play</s></t>)";
    const auto read = Localization::ParseTable(table);
    // The streamed message is evaluated only when the assertion fails, so error() is not called on
    // a good result.
    ASSERT_TRUE(read.ok()) << read.error().message;
    EXPECT_EQ(read.value().at("youWin"), "deep");
    EXPECT_EQ(read.value().at("playText"), "Play");
}

} // namespace
