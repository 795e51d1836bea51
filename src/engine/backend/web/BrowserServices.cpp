#include "engine/backend/web/BrowserServices.h"

#include "engine/StoreLinks.h"

#include <emscripten/emscripten.h>

namespace engine {

std::filesystem::path browserDataFolder() { return "/data"; }

bool openInBrowserTab(const std::string& url) {
    const std::string link = storeLinkForBrowser(url);
    // With "noopener" window.open returns null even when the tab opened, so the answer is
    // whether the call went through.
    return EM_ASM_INT(
               {
                   try {
                       window.open(UTF8ToString($0), "_blank", "noopener,noreferrer");
                       return 1;
                   } catch (e) {
                       console.warn("quintaro: cannot open a link: " + e);
                       return 0;
                   }
               },
               link.c_str()) != 0;
}

} // namespace engine
