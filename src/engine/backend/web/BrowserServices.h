#pragma once

#include <filesystem>
#include <string>

namespace engine {

// The data folder inside the page: the page keeps it in IndexedDB and writes it back after
// every store (web/storage.js), so prefs and the settings file outlive a reload.
std::filesystem::path browserDataFolder();

// Opens a link in a new tab of the browser, with no handle back to the game's page; store
// links go to the store's web pages. Returns false when the browser refused (a pop-up
// blocker).
bool openInBrowserTab(const std::string& url);

} // namespace engine
