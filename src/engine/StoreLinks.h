#pragma once

#include <string>
#include <string_view>

namespace engine {

// A browser or a desktop has no app store of its own: market:// links (the store's search
// and detail pages) become the store's web pages, which a phone hands on to its store app.
// Other links come back unchanged. The browser build and the desktop's SDL backend both
// open links through it.
std::string storeLinkForBrowser(std::string_view url);

} // namespace engine
