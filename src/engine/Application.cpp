/*
 * Holds app-wide state (language, quit flag, sleep time-out, in-play flag) and passes changes on
 * to a platform when one is attached. The setters store the value before forwarding it, so the
 * getters answer the same with no platform at all. Links are filtered by scheme and characters
 * before they go out, and two static lookups tie device locales to the language words used here.
 */
#include "engine/Application.h"

#include "engine/Log.h"
#include "engine/Platform.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace engine {

namespace {

// ISO 639-1 codes of the languages the device can report.
constexpr std::array<std::pair<std::string_view, std::string_view>, 43> kLanguages{{
    {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},    {"be", "Belarusian"},
    {"bg", "Bulgarian"},     {"ca", "Catalan"},       {"zh", "Chinese"},   {"cs", "Czech"},
    {"da", "Danish"},        {"nl", "Dutch"},         {"en", "English"},   {"et", "Estonian"},
    {"fo", "Faroese"},       {"fi", "Finnish"},       {"fr", "French"},    {"de", "German"},
    {"el", "Greek"},         {"he", "Hebrew"},        {"is", "Icelandic"}, {"id", "Indonesian"},
    {"it", "Italian"},       {"ja", "Japanese"},      {"ko", "Korean"},    {"lv", "Latvian"},
    {"lt", "Lithuanian"},    {"no", "Norwegian"},     {"nb", "Norwegian"}, {"pl", "Polish"},
    {"pt", "Portuguese"},    {"ro", "Romanian"},      {"ru", "Russian"},   {"sh", "SerboCroatian"},
    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"sk", "Slovak"},    {"sl", "Slovenian"},
    {"es", "Spanish"},       {"sv", "Swedish"},       {"th", "Thai"},      {"tr", "Turkish"},
    {"uk", "Ukrainian"},     {"vi", "Vietnamese"},    {"hu", "Hungarian"},
}};

// Words that languageFromLocale can return without a row in the table above; isLanguageName has to
// accept them as well.
constexpr std::array<std::string_view, 3> kExtraNames{"ChineseSimplified", "ChineseTraditional", "Unknown"};

} // namespace

// The log is kept as a plain pointer and not owned, so it must outlive this object.
Application::Application(std::filesystem::path dataPath, std::string systemLanguage, Log& log)
    : dataPath_(std::move(dataPath)), language_(std::move(systemLanguage)), log_(&log) {}

bool Application::openURL(std::string_view url) {
    const auto colon = url.find(':');
    // With no colon the scheme stays empty and the link is refused below; lower-casing lets
    // "HTTPS:" pass like "https:".
    std::string scheme(url.substr(0, colon == std::string_view::npos ? 0 : colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    // Only bytes 0x21 to 0x7e pass, so a space, a control character or raw UTF-8 refuses the whole
    // link.
    const bool printable = std::all_of(url.begin(), url.end(), [](unsigned char c) { return c > 0x20 && c < 0x7f; });
    if (!printable || (scheme != "market" && scheme != "http" && scheme != "https")) {
        log_->error("open URL refused: " + std::string(url));
        return false;
    }
    // Recorded before the platform is asked, so openedUrls() also lists links the platform then
    // fails to open.
    opened_.emplace_back(url);
    if (!platform_ || !platform_->services().logsOpenedLinks()) log_->info("open URL: " + std::string(url));
    return platform_ ? platform_->services().openURL(std::string(url)) : true;
}

void Application::quit() { quit_ = true; }

void Application::setPlatform(Platform* platform) {
    platform_ = platform;
    // Catches up on a language chosen before the platform was attached; null detaches.
    if (platform_) platform_->graphics().setTextLanguage(language_);
}

void Application::setLanguage(std::string language) {
    language_ = std::move(language);
    if (platform_) platform_->graphics().setTextLanguage(language_);
}
bool Application::keepsStateAsItChanges() const { return platform_ && platform_->services().endsWithoutNotice(); }

bool Application::takeOverData() {
    if (!takeOver_) return false;
    log_->info("data folder: taking it over from the other instance");
    takeOver_();
    return true;
}

void Application::setSleepTimeout(int timeout) {
    sleepTimeout_ = timeout;
    // Any value other than kNeverSleep lets the screen sleep.
    if (platform_) platform_->services().setScreenAwake(timeout == kNeverSleep);
}

void Application::setInPlay(bool inPlay) {
    // The platform hears of changes only, not of repeated calls with the same value.
    if (inPlay == inPlay_) return;
    inPlay_ = inPlay;
    if (platform_) platform_->services().setInPlay(inPlay);
}

std::string Application::languageFromLocale(std::string_view locale) {
    std::string code;
    // Stops at the first non-letter: "ru_RU.UTF-8" gives "ru", and "C" gives "c", which ends as
    // "Unknown".
    for (char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (code == "zh") {
        // Chinese scripts: Hans / CN / SG read as simplified, the rest as traditional.
        const std::string_view rest = locale.substr(std::min(locale.size(), std::size_t{2}));
        if (rest.find("Hant") != std::string_view::npos || rest.find("TW") != std::string_view::npos ||
            rest.find("HK") != std::string_view::npos)
            return "ChineseTraditional";
        // A bare "zh" lands here too, so the table's "zh" row is never reached from this function.
        return "ChineseSimplified";
    }
    for (const auto& [iso, name] : kLanguages)
        if (iso == code) return std::string(name);
    return "Unknown";
}

bool Application::isLanguageName(std::string_view name) {
    // Compares whole words with case: "English" matches, "english" does not.
    for (const auto& entry : kLanguages)
        if (entry.second == name) return true;
    return std::find(kExtraNames.begin(), kExtraNames.end(), name) != kExtraNames.end();
}

} // namespace engine
