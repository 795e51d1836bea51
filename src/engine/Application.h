#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Log;
class Platform;

// What the app asks of the device: the data folder, the system language, links, quitting
// and the screen's sleep time-out.
class Application {
public:
    static constexpr int kNeverSleep = -1;

    Application(std::filesystem::path dataPath, std::string systemLanguage, Log& log);

    const std::filesystem::path& dataPath() const { return dataPath_; }
    // One English word with capital initials, such as "English", "Russian" or "Unknown":
    // the device's, unless the game has chosen another (setLanguage).
    const std::string& systemLanguage() const { return language_; }
    // The language the game speaks from now on: what systemLanguage() reports, and the
    // script the platform draws text in.
    void setLanguage(std::string language);

    // Opens market://, http:// and https:// links through the platform (never a shell);
    // anything else is refused and logged. Returns whether the link was handed on.
    bool openURL(std::string_view url);
    const std::vector<std::string>& openedUrls() const { return opened_; }

    void quit();
    bool quitRequested() const { return quit_; }

    void setSleepTimeout(int timeout);
    // A game is being played, not a menu or a decided game (Platform::setInPlay). Every
    // scene starts out of play.
    void setInPlay(bool inPlay);
    bool inPlay() const { return inPlay_; }
    int sleepTimeout() const { return sleepTimeout_; }

    // The platform learns the language at once.
    void setPlatform(Platform* platform);

    // What must outlive the app (a game in progress) is stored at every change, not only
    // when the app goes to the background: the platform may end it with no last word.
    bool keepsStateAsItChanges() const;
    // The data folder's files cannot be kept (a browser's storage full or blocked): the
    // platform says so after each attempt, and the game tells the player.
    void setStorageFailing(bool failing) { storageFailing_ = failing; }
    bool storageFailing() const { return storageFailing_; }
    // Another instance of the game holds the data folder (a second tab of the page): this
    // one keeps nothing, and the game offers to take the folder over.
    void setDataElsewhere(bool elsewhere) { dataElsewhere_ = elsewhere; }
    bool dataElsewhere() const { return dataElsewhere_; }
    // How the platform takes the data folder over from the other instance; without one,
    // takeOverData() does nothing and returns false.
    void setDataTakeOver(std::function<void()> takeOver) { takeOver_ = std::move(takeOver); }
    bool takeOverData();

    // Maps a locale such as "ru_RU.UTF-8" or "en-GB" to the language word.
    static std::string languageFromLocale(std::string_view locale);
    static bool isLanguageName(std::string_view name);

private:
    std::filesystem::path dataPath_;
    std::string language_;
    Log* log_;
    Platform* platform_ = nullptr;
    std::vector<std::string> opened_;
    bool quit_ = false;
    bool storageFailing_ = false;
    bool dataElsewhere_ = false;
    std::function<void()> takeOver_;
    bool inPlay_ = false;
    int sleepTimeout_ = 0;
};

} // namespace engine
