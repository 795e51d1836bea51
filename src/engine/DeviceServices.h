#pragma once

#include <string>
#include <vector>

namespace engine {

class Runtime;

// What the device offers besides the window, the drawing and the sound: links, the screen
// kept on, the device's languages, how long what is stored lasts, whether worker threads
// may run, and the main loop that runs the frames.
class DeviceServices {
public:
    virtual ~DeviceServices() = default;

    // Links arrive already checked by Application::openURL.
    virtual bool openURL(const std::string& /*url*/) { return true; }
    // The platform logs "open URL" itself once the link has really opened, or why it did
    // not (a browser opens it at the end of the tap, and may block it).
    virtual bool logsOpenedLinks() const { return false; }
    virtual void setScreenAwake(bool /*awake*/) {}
    // A game is being played (no menu, no result dialog): a platform whose screen would
    // otherwise dim holds it on only then (a browser's screen wake lock).
    virtual void setInPlay(bool /*inPlay*/) {}
    // The app may end with no last word (a browser tab that is closed, reloaded or killed
    // gets no frame to store anything in): what must outlive it is stored as it changes.
    virtual bool endsWithoutNotice() const { return false; }
    // Locales of the device, most preferred first ("ru_RU", "en").
    virtual std::vector<std::string> preferredLocales() const { return {}; }
    // Whether the game may start worker threads (to decode pictures ahead, say). A page in
    // the browser has only its own thread.
    virtual bool threadsAvailable() const { return true; }
    // Runs the frames of a game in a window until it ends (Runtime::runLoop), or hands them
    // to the device's own loop.
    virtual void runMainLoop(Runtime& runtime);
};

} // namespace engine
