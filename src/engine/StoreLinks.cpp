#include "engine/StoreLinks.h"

#include <array>
#include <utility>

namespace engine {

std::string storeLinkForBrowser(std::string_view url) {
    constexpr std::string_view kScheme = "market://";
    // The scheme is matched without regard to case, as the engine's scheme check does.
    if (url.size() < kScheme.size()) return std::string(url);
    for (std::size_t i = 0; i < kScheme.size(); ++i) {
        const char c = url[i] >= 'A' && url[i] <= 'Z' ? static_cast<char>(url[i] - 'A' + 'a') : url[i];
        if (c != kScheme[i]) return std::string(url);
    }
    const std::string_view rest = url.substr(kScheme.size());
    constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kPages{{
        {"details?", "https://play.google.com/store/apps/details?"},
        {"search?", "https://play.google.com/store/search?"},
    }};
    for (const auto& [page, web] : kPages)
        if (rest.substr(0, page.size()) == page) return std::string(web) + std::string(rest.substr(page.size()));
    // Any other store page: the store's front page rather than a link the browser cannot open.
    return "https://play.google.com/store/apps";
}

} // namespace engine
