/*
 * Passes the engine's device requests straight to SDL and keeps no state between calls.
 */
#include "engine/backend/sdl/SdlServices.h"

#include "engine/StoreLinks.h"

#include <SDL2/SDL.h>

namespace engine {

bool SdlServices::openURL(const std::string& url) {
    // xdg-open and the desktop's browser know no market:// link: the store's web page instead.
    return SDL_OpenURL(storeLinkForBrowser(url).c_str()) == 0;
}

void SdlServices::setScreenAwake(bool awake) {
    if (awake) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}

std::vector<std::string> SdlServices::preferredLocales() const {
    std::vector<std::string> out;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    // SDL gives null when it cannot tell the locales; the caller then gets an empty list.
    if (!locales) return out;
    for (const SDL_Locale* l = locales; l->language; ++l) {
        std::string name = l->language;
        // Language "pt" with country "BR" becomes "pt_BR"; without a country it stays "pt".
        if (l->country) name += std::string("_") + l->country;
        out.push_back(std::move(name));
    }
    // The list is one allocation, so a single free releases its strings too.
    SDL_free(locales);
    return out;
}

} // namespace engine
