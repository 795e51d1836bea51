#pragma once

#include <string>
#include <vector>

namespace engine {
class Resources;
class Runtime;
} // namespace engine

namespace Tavren {

// Which language the game speaks: "--lang" wins, then the player's choice stored under
// the pref "Language", then the device's language. With no choice stored the game speaks
// the device's language, as it always has.
class LanguageChoice {
public:
    LanguageChoice() = delete;

    // Every language the game can be switched to, in the order the help panel's button
    // goes through them. A stored choice is the position in this list, so languages are
    // only ever added at its end.
    static const std::vector<std::string>& Languages();
    // Those of Languages() whose string table the resources hold.
    static std::vector<std::string> Shipped(const engine::Resources& resources);

    // The language this runtime speaks, by the order above.
    static std::string Effective(engine::Runtime& runtime);
    // Sets the runtime's language (its text fonts, its adverts) and the string tables to
    // Effective(); the game calls it once when it starts.
    static void Apply(engine::Runtime& runtime);
    // The player's choice: stored, and spoken from the next lookup on. Refused (false)
    // for a language without a table.
    static bool Choose(engine::Runtime& runtime, const std::string& language);
    // The shipped language after `language` in the list, round to the first; a language
    // without a table counts as English, which it reads.
    static std::string Next(const engine::Resources& resources, const std::string& language);
};

} // namespace Tavren
