#include "app/GameRun.h"

#include "engine/Platform.h"
#include "engine/Runtime.h"
#include "engine/ScriptDriver.h"

#include <ostream>

namespace app {

int runGame(engine::Runtime& runtime, const CommandLine& options, const std::optional<std::string>& script,
            std::ostream& out, std::ostream& err) {
    if (script) {
        engine::ScriptDriver driver(runtime, out);
        if (const auto done = driver.run(*script); !done) {
            err << "quintaro: " << engine::ScriptDriver::describe(done.error()) << '\n';
            return 2;
        }
    }
    if (options.frames)
        for (int i = 0; i < *options.frames && runtime.frame(); ++i) {
        }
    if (options.screenshot) {
        if (runtime.platform().graphics().saveScreenshot(*options.screenshot)) return 0;
        err << "quintaro: cannot save screenshot " << options.screenshot->string() << '\n';
        return 1;
    }
    // A window is the game itself: after the script (if any) it plays on, in real time, until
    // the player quits. Only a counted run ends by itself.
    if (!runtime.platform().headless() && !options.frames) {
        runtime.setFixedStep(0.0);
        runtime.platform().services().runMainLoop(runtime);
    }
    return 0;
}

} // namespace app
