#include "engine/backend/web/BrowserServices.h"

#include "engine/StoreLinks.h"
#include "engine/backend/web/BrowserMainLoop.h"

#include <emscripten/emscripten.h>

namespace engine {

std::filesystem::path browserDataFolder() { return "/data"; }

bool BrowserServices::openURL(const std::string& url) {
    const std::string link = storeLinkForBrowser(url);
    // The page opens it within the player's gesture (web/lifecycle.js): at once when the
    // browser already counts the tap, else when the finger or button is lifted. It tells
    // the game whether the tab opened (quintaro_link_opened).
    return EM_ASM_INT(
               {
                   if (!Module.quintaroOpenLink) return 0;
                   return Module.quintaroOpenLink(UTF8ToString($0), UTF8ToString($1)) ? 1 : 0;
               },
               url.c_str(), link.c_str()) != 0;
}

void BrowserServices::setInPlay(bool inPlay) {
    EM_ASM(
        {
            if (Module.quintaroKeepScreenOn) Module.quintaroKeepScreenOn($0);
        },
        inPlay ? 1 : 0);
}

void BrowserServices::runMainLoop(Runtime& runtime) { runBrowserMainLoop(runtime); }

} // namespace engine
