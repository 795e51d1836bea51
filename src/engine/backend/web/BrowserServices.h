#pragma once

#include "engine/backend/sdl/SdlServices.h"

#include <filesystem>
#include <string>

namespace engine {

// The data folder inside the page: the page keeps it in IndexedDB and writes it back after
// every store (web/storage.js), so prefs and the settings file outlive a reload.
std::filesystem::path browserDataFolder();

// The device services of a page, over SDL's (its locales are the browser's languages):
// links in a new tab within the player's tap, the screen held on by a wake lock during
// play, every store kept as it changes, no worker threads, and the browser's own loop.
class BrowserServices : public SdlServices {
public:
    // Opens a link in a new tab of the browser, with no handle back to the game's page;
    // store links go to the store's web pages. The tab opens within the player's tap (a
    // browser blocks pop-ups outside one), so maybe a moment later; the game's log says
    // "open URL" once it opened, or why it did not. False when the page cannot open links.
    bool openURL(const std::string& url) override;
    bool logsOpenedLinks() const override { return true; }
    // A desktop's screen saver already follows setScreenAwake; a browser holds the screen
    // on through a wake lock (asked for again whenever the page comes back), during play only.
    void setInPlay(bool inPlay) override;
    bool endsWithoutNotice() const override { return true; }
    bool threadsAvailable() const override { return false; }
    // Hands the frames to the browser's loop (BrowserMainLoop); never returns.
    void runMainLoop(Runtime& runtime) override;
};

} // namespace engine
