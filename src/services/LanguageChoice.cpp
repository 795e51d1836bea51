/*
 * Resolves one language name from the configuration, the stored index and the device, then passes
 * it to both the application and Localization, so that the two agree. Apply does this from
 * Effective, while Choose stores the player's pick first and then switches both directly. Shipped
 * and Next narrow the fixed list to languages whose table is present, so that a button can step
 * through them.
 */
#include "services/LanguageChoice.h"

#include "engine/Application.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "services/Localization.h"
#include "services/StoredPrefs.h"

#include <algorithm>

namespace Tavren {

namespace {

// Asks by table name, so "Chinese" is looked up as ChineseSimplified.xml. Presence is enough here:
// a malformed table still counts, and Localization turns to English when it cannot read one.
bool hasTable(const engine::Resources& resources, const std::string& language) {
    return resources.loadText("Localization/" + Localization::TableLanguage(language) + ".xml").has_value();
}

} // namespace

const std::vector<std::string>& LanguageChoice::Languages() {
    static const std::vector<std::string> languages{
        "English", "Russian", "German",  "French",    "Spanish",  "Italian", "Portuguese",
        "Dutch",   "Polish",  "Turkish", "Ukrainian", "Japanese", "Korean",  "ChineseSimplified",
    };
    return languages;
}

std::vector<std::string> LanguageChoice::Shipped(const engine::Resources& resources) {
    std::vector<std::string> out;
    for (const std::string& language : Languages())
        if (hasTable(resources, language)) out.push_back(language);
    return out;
}

std::string LanguageChoice::Effective(engine::Runtime& runtime) {
    if (!runtime.config().language.empty()) return runtime.config().language;
    const engine::Prefs& prefs = runtime.prefs();
    if (StoredPrefs::has(prefs, StoredPrefs::Language)) {
        const int stored = StoredPrefs::read(prefs, StoredPrefs::Language);
        const auto& languages = Languages();
        // An index outside the list, or one whose table is not in the resources, is passed over
        // and the device's language is used.
        if (stored >= 0 && stored < static_cast<int>(languages.size()) &&
            hasTable(runtime.resources(), languages[static_cast<std::size_t>(stored)]))
            return languages[static_cast<std::size_t>(stored)];
    }
    return runtime.app().systemLanguage();
}

void LanguageChoice::Apply(engine::Runtime& runtime) {
    const std::string language = Effective(runtime);
    if (engine::Application::isLanguageName(language)) runtime.app().setLanguage(Localization::TableLanguage(language));
    Localization::Use(runtime.resources(), runtime.log(), language);
}

bool LanguageChoice::Choose(engine::Runtime& runtime, const std::string& language) {
    const auto& languages = Languages();
    const auto it = std::find(languages.begin(), languages.end(), language);
    // Checked before anything is written, so a refused name leaves the stored choice and the
    // spoken language as they were.
    if (it == languages.end() || !hasTable(runtime.resources(), language)) return false;
    StoredPrefs::write(runtime.prefs(), StoredPrefs::Language, static_cast<int>(it - languages.begin()));
    runtime.app().setLanguage(language);
    Localization::ChangeLanguage(language);
    return true;
}

std::string LanguageChoice::Next(const engine::Resources& resources, const std::string& language) {
    const std::vector<std::string> shipped = Shipped(resources);
    if (shipped.empty()) return language;
    // A language without a table of its own is spoken in English.
    auto it = std::find(shipped.begin(), shipped.end(), Localization::TableLanguage(language));
    if (it == shipped.end()) it = std::find(shipped.begin(), shipped.end(), "English");
    // With English, Russian and German shipped, Russian gives German and German wraps round to
    // English. If even English is missing, the first shipped language is returned.
    if (it == shipped.end() || it + 1 == shipped.end()) return shipped.front();
    return *(it + 1);
}

} // namespace Tavren
