// Which language the game speaks: "--lang" over the player's stored choice over the
// device's language, for every shipped language; and the help panel's switch that makes
// the choice.

#include "services/LanguageChoice.h"
#include "engine/Application.h"
#include "engine/Prefs.h"
#include "engine/Rendering.h"
#include "scenes/GameScenes.h"
#include "services/Localization.h"

#include "GameFixture.h"
#include "support/TempDir.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace services_test {
namespace {

using Tavren::LanguageChoice;
using Tavren::Localization;

// A device locale for each shipped language, as a phone reports it.
const std::map<std::string, std::string> kLocales{
    {"English", "en_GB"}, {"Russian", "ru_RU"},           {"German", "de_DE"},     {"French", "fr_FR"},
    {"Spanish", "es_ES"}, {"Italian", "it_IT"},           {"Portuguese", "pt_BR"}, {"Dutch", "nl_NL"},
    {"Polish", "pl_PL"},  {"Turkish", "tr_TR"},           {"Ukrainian", "uk_UA"},  {"Japanese", "ja_JP"},
    {"Korean", "ko_KR"},  {"ChineseSimplified", "zh_CN"},
};

struct Start {
    std::string lang;                 // "--lang"; empty: none
    std::vector<std::string> locales; // the device's
    std::optional<int> stored;        // the pref "Language"
};

// Each table's own name for its language, read from the table itself.
std::string ownName(const std::string& language) {
    Localization::resetForTests();
    testing_support::TempDir data;
    testing_support::TestRuntimeOptions options;
    options.language = language;
    testing_support::TestRuntime game(data.path(), options);
    Localization::Use(game.runtime().resources(), game.runtime().log(), language);
    std::string name = Localization::GetString("languageName");
    Localization::resetForTests();
    return name;
}

class LanguageChoiceTest : public ::testing::Test {
protected:
    void SetUp() override { Localization::resetForTests(); }
    void TearDown() override {
        game_.reset();
        Localization::resetForTests();
    }

    // A start of the game as its scenes see it; returns the language it speaks, by the
    // table's own name for itself.
    std::string startWith(const Start& s) {
        game_.reset();
        Localization::resetForTests();
        data_ = std::make_unique<testing_support::TempDir>();
        testing_support::TestRuntimeOptions options;
        options.language = s.lang;
        options.locales = s.locales;
        game_ = std::make_unique<testing_support::TestRuntime>(data_->path(), options);
        if (s.stored) game_->runtime().prefs().setInt("Language", *s.stored);
        scenes::registerGameScenes(game_->runtime());
        return Localization::GetString("languageName");
    }
    std::string textLanguage() { return game_->graphics().textLanguage(); }

    std::unique_ptr<testing_support::TempDir> data_;
    std::unique_ptr<testing_support::TestRuntime> game_;
};

int indexOf(const std::string& language) {
    const auto& all = LanguageChoice::Languages();
    return static_cast<int>(std::find(all.begin(), all.end(), language) - all.begin());
}

// Every shipped language by each of the three ways in, and each way over the ones after it.
TEST_F(LanguageChoiceTest, EveryLanguageLoadsByLangByTheDeviceAndByTheStoredChoiceInThatOrder) {
    const auto& all = LanguageChoice::Languages();
    ASSERT_EQ(all.size(), kLocales.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        const std::string& language = all[i];
        SCOPED_TRACE(language);
        const std::string name = ownName(language);
        // Two other languages stand for the ways that must lose.
        const std::string other = all[(i + 1) % all.size()];
        const std::string third = all[(i + 2) % all.size()];
        EXPECT_EQ(startWith({.lang = language, .locales = {kLocales.at(other)}, .stored = indexOf(third)}), name);
        EXPECT_EQ(textLanguage(), language);
        EXPECT_EQ(startWith({.lang = "", .locales = {kLocales.at(other)}, .stored = indexOf(language)}), name);
        EXPECT_EQ(textLanguage(), language);
        EXPECT_EQ(startWith({.lang = "", .locales = {kLocales.at(language)}, .stored = std::nullopt}), name);
        EXPECT_EQ(textLanguage(), language);
    }
}

TEST_F(LanguageChoiceTest, ChineseLocalesAndTheWordChineseReadTheSimplifiedTable) {
    const std::string simplified = ownName("ChineseSimplified");
    for (const char* locale : {"zh_CN", "zh_Hans", "zh-Hans-CN", "zh_SG"}) {
        SCOPED_TRACE(locale);
        EXPECT_EQ(startWith({.lang = "", .locales = {locale}, .stored = std::nullopt}), simplified);
        EXPECT_EQ(textLanguage(), "ChineseSimplified");
    }
    EXPECT_EQ(startWith({.lang = "Chinese", .locales = {}, .stored = std::nullopt}), simplified);
    EXPECT_EQ(textLanguage(), "ChineseSimplified");
}

// Without a usable stored choice the game speaks the device's language, as it always has.
TEST_F(LanguageChoiceTest, NoUsableStoredChoiceLeavesTheDevicesLanguage) {
    const std::string ukrainian = ownName("Ukrainian");
    for (const std::optional<int> stored : {std::optional<int>(), std::optional<int>(-1), std::optional<int>(99)}) {
        EXPECT_EQ(startWith({.lang = "", .locales = {"uk_UA"}, .stored = stored}), ukrainian);
        EXPECT_FALSE(!stored && game_->runtime().prefs().hasKey("Language")) << "a choice stored unasked";
    }
    // A device language without a table reads English; so does none at all.
    EXPECT_EQ(startWith({.lang = "", .locales = {"fi_FI"}, .stored = std::nullopt}), "English");
    EXPECT_EQ(startWith({.lang = "", .locales = {}, .stored = std::nullopt}), "English");
}

class LanguageSwitchTest : public GameTest {
protected:
    std::string label(const std::string& name) { return object(name).getComponent<engine::TextMesh>()->text; }
    void openHelp() { run("scene mainmenu\nframes 5\ntap-object mainmenu_helpbutton\nwait 1"); }
};

// The switch goes through every shipped language by its own name, relabels the panel and
// the menu at once, stores the choice, and the next start speaks it; "--lang" still wins.
TEST_F(LanguageSwitchTest, GoesThroughEveryLanguageStoresItAndTheNextStartSpeaksIt) {
    start();
    openHelp();
    const auto& all = LanguageChoice::Languages();
    EXPECT_EQ(label("languageButtonText"), "English");
    EXPECT_FALSE(runtime().prefs().hasKey("Language"));
    for (std::size_t i = 1; i <= all.size(); ++i) {
        const std::string& language = all[i % all.size()];
        SCOPED_TRACE(language);
        run("tap-object languageButton\nframes 2");
        EXPECT_EQ(runtime().prefs().getInt("Language", -1), static_cast<int>(i % all.size()));
        EXPECT_EQ(runtime().app().systemLanguage(), language);
        EXPECT_EQ(label("languageButtonText"), Localization::GetString("languageName"));
        EXPECT_EQ(label("helpHeader"), Localization::GetString("gameRules"));
        EXPECT_EQ(label("AllPyramidsText"), Localization::GetString("allpyramid"));
        EXPECT_EQ(active("LogoRU"), language == "Russian");
        EXPECT_TRUE(active("helpScreen")) << "the panel stays open";
    }
    // Back at English: two more taps choose Russian, then German.
    run("tap-object languageButton\ntap-object languageButton\nframes 2");
    ASSERT_EQ(runtime().app().systemLanguage(), "German");

    restart("");
    run("scene mainmenu\nframes 5");
    EXPECT_EQ(label("AllPyramidsText"), "Alle Pyramiden");
    restart("Japanese");
    run("scene mainmenu\nframes 5");
    EXPECT_EQ(label("AllPyramidsText"), "すべてのピラミッド");
}

// A device language without a table reads English: the first tap goes on from English.
TEST_F(LanguageSwitchTest, FromALanguageWithoutATableGoesOnFromEnglish) {
    start("Finnish");
    openHelp();
    EXPECT_EQ(label("languageButtonText"), "English");
    run("tap-object languageButton\nframes 2");
    EXPECT_EQ(label("languageButtonText"), "Русский");
    EXPECT_EQ(runtime().prefs().getInt("Language", -1), 1);
}

} // namespace
} // namespace services_test
