#pragma once

#include "engine/Result.h"

#include <map>
#include <pugixml.hpp>
#include <set>
#include <string>

namespace engine {
class Log;
class Resources;
} // namespace engine

namespace Tavren {

// The string tables: every text on a label is looked up here by key. The table of the
// device's language ("Localization/<Language>.xml", English when there is none) is read
// at the first lookup and kept for the rest of the process.
class Localization {
public:
    Localization() = delete;

    // Where the tables come from: the game's resources, the device's language as the
    // engine names it, and the log that hears of a table that cannot be read. The game
    // sets them when it starts; without them every lookup answers "Unknown string". A
    // language name that is not a plain name (a separator, "..", a control character) is
    // refused with one error line and reads as "Unknown", so the English table is used.
    static void Use(const engine::Resources& resources, engine::Log& log, std::string systemLanguage);
    // Lets go of them when they are still these resources' (their runtime is going).
    static void StopUsing(const engine::Resources& resources);

    // The loaded table: key to text. Keys compare exactly, case included.
    static inline std::map<std::string, std::string> CurrentLanguage;

    // The device's system language as one English word ("Russian", "Unknown", ...), or
    // the language the player chose in the game.
    static std::string DetectLanguage();

    // The name of the table a language reads: its own, except "Chinese", which reads the
    // simplified table.
    static std::string TableLanguage(const std::string& language);

    // Speaks `language` from the next lookup on: the loaded table is dropped. A name that
    // is not a plain name is refused as Use refuses it.
    static void ChangeLanguage(std::string language);

    // Reads the table of the device's language into CurrentLanguage. Fails with the
    // reason when the table is missing or malformed; CurrentLanguage is then left empty.
    static engine::Result<void> LoadLanguage();

    // A table's text as key to text, or why it breaks the grammar of a table: one root
    // element (besides a declaration and comments), only entries inside it, each with a
    // "name" attribute given once; an entry's text is all its character data.
    static engine::Result<std::map<std::string, std::string>> ParseTable(const std::string& text);

    // The text for the key, or "Unknown string". A table that fails to load is logged
    // once and not read again for that language in this run.
    static std::string GetString(const std::string& SearchString);

    // Forgets the loaded table, the failed ones and where tables come from, as at process
    // start. The game never calls it; tests that share the process do.
    static void resetForTests();

private:
    static inline const engine::Resources* Assets = nullptr;
    static inline engine::Log* GameLog = nullptr;
    static inline std::string SystemLanguage;
    static inline pugi::xml_document LoadedLanguage;
    static inline bool LanguageLoaded = false;
    static inline std::string newbyLanguage;
    // Languages whose table failed to load in this run.
    static inline std::set<std::string> FailedLanguages;
};

} // namespace Tavren
