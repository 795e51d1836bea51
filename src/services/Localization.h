#pragma once

#include <map>
#include <optional>
#include <pugixml.hpp>
#include <string>

namespace Tavren {

// The string tables: every text on a label is looked up here by key. The table of the
// device's language ("Localization/<Language>.xml", English when there is none) is read
// at the first lookup and kept for the rest of the process.
class Localization {
public:
    Localization() = delete;

    // The loaded table: key to text. Keys compare exactly, case included.
    static inline std::map<std::string, std::string> CurrentLanguage;

    // The device's system language as one English word ("Russian", "Unknown", ...).
    static std::string DetectLanguage();

    // Reads the table of the device's language into CurrentLanguage. Returns the reason
    // when the table is missing or malformed; CurrentLanguage is then left empty.
    static std::optional<std::string> LoadLanguage();

    // The text for the key, or "Unknown string". A failed load is logged and tried again
    // at the next lookup.
    static std::string GetString(const std::string& SearchString);

    // Forgets the loaded table, as at process start. The game never calls it; tests that
    // share the process do.
    static void resetForTests();

private:
    static inline pugi::xml_document LoadedLanguage;
    static inline bool LanguageLoaded = false;
    static inline std::string newbyLanguage;
};

} // namespace Tavren
