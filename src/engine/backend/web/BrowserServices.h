#pragma once

#include <filesystem>
#include <string>

namespace engine {

// The data folder inside the page: the page keeps it in IndexedDB and writes it back after
// every store (web/storage.js), so prefs and the settings file outlive a reload.
std::filesystem::path browserDataFolder();

// Opens a link in a new tab of the browser, with no handle back to the game's page; store
// links go to the store's web pages. The tab opens within the player's tap (a browser
// blocks pop-ups outside one), so maybe a moment later; the game's log says "open URL"
// once it opened, or why it did not. Returns false when the page cannot open links.
bool openInBrowserTab(const std::string& url);

// Holds the screen on (a screen wake lock, asked for again whenever the page comes back)
// or lets it dim.
void keepBrowserScreenOn(bool on);

} // namespace engine
