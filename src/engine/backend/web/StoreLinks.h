#pragma once

#include <string>
#include <string_view>

namespace engine {

// A browser has no app store of its own: market:// links (the store's search and detail
// pages) become the store's web pages, which a phone hands on to its store app. Other
// links come back unchanged.
std::string storeLinkForBrowser(std::string_view url);

} // namespace engine
