#pragma once

#include <filesystem>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class AudioSource;
class Input;
class Log;
class Scene;
struct LookChanges;
struct Texture;
struct AtlasDef;
struct ShapeDef;

// What a backend supplies: the screen, events, drawing, sound and the device services.
// The headless backend supplies none of the device and draws nothing.
class Platform {
public:
    virtual ~Platform() = default;

    virtual bool headless() const = 0;
    // Where the backend reports what goes wrong inside it: the runtime's log while one
    // runs (null detaches it).
    virtual void setLog(Log*) {}
    // Drawable size in pixels.
    virtual glm::ivec2 screenSize() const = 0;
    // Delivers the device's input events; returns false when the window asks to close.
    virtual bool pumpEvents(Input&) { return true; }
    // Draws the scene and, over it, the overlay's UI (null when there is none), as their
    // draw lists last built say (Runtime::buildDrawLists).
    virtual void render(Scene& /*scene*/, Scene* /*overlay*/) {}
    // The same when only `changes` differ from the last picture (no object left, the screen
    // kept its size): a backend may redraw just where the changed objects were and are.
    virtual void renderChanged(Scene& scene, Scene* overlay, const LookChanges& /*changes*/) { render(scene, overlay); }
    // Pictures a later scene draws, to be read ahead where the backend can (the splash asks
    // for the main menu's while it shows); the scene takes them as ever.
    virtual void prefetchPictures(const std::vector<Texture>& /*pictures*/) {}
    // Looks of the game's own (RenderDefs.h), registered before the first frame.
    virtual void registerShape(const ShapeDef&) {}
    virtual void registerAtlas(const AtlasDef&) {}
    // Saves the last drawn picture as PNG; false where there is nothing to save.
    virtual bool saveScreenshot(const std::filesystem::path&) { return false; }
    // Seconds of real time since an arbitrary start; used when not on a fixed step.
    virtual double realTime() const { return 0.0; }
    // The app is in the background or its window is minimised, as of the last pumpEvents:
    // game time stands still and sounds are paused. A window that merely lost the focus is
    // still in play.
    virtual bool suspended() const { return false; }

    // The main loop of a window between frames (Runtime::loopPass). Sleeps until an input
    // event arrives or `seconds` have passed, whichever comes first.
    virtual void waitEvents(double /*seconds*/) {}
    // Seconds between two pictures of the display; frames never come faster, vsync or not.
    virtual double framePeriod() const { return 1.0 / 60.0; }
    // The window lost its picture (shown again, exposed, resized) and needs a new one drawn
    // whether or not the scene changed.
    virtual bool needsRedraw() const { return false; }
    // Does a little of the work a later frame would otherwise do (compiling a GL program,
    // say) while the loop has time to spare; true while more is left.
    virtual bool prepareAhead() { return false; }

    // `file` is the sound file behind the source's clip, found by the runtime (empty for a
    // source without a clip).
    virtual void playSound(AudioSource&, const std::filesystem::path& /*file*/) {}
    virtual void stopSound(AudioSource&) {}
    virtual bool soundPlaying(const AudioSource&) const { return false; }
    // Holds every playing sound where it is, or lets them all play on.
    virtual void pauseSounds(bool /*paused*/) {}

    // Links arrive already checked by Application::openURL.
    virtual bool openURL(const std::string&) { return true; }
    // The platform logs "open URL" itself once the link has really opened, or why it did
    // not (a browser opens it at the end of the tap, and may block it).
    virtual bool logsOpenedLinks() const { return false; }
    virtual void setScreenAwake(bool) {}
    // A game is being played (no menu, no result dialog): a platform whose screen would
    // otherwise dim holds it on only then (a browser's screen wake lock).
    virtual void setInPlay(bool) {}
    // The app may end with no last word (a browser tab that is closed, reloaded or killed
    // gets no frame to store anything in): what must outlive it is stored as it changes.
    virtual bool endsWithoutNotice() const { return false; }
    // The GPU context was lost and a new one is there: every GL object is made again, so
    // the next frame draws as before. False when the platform could not.
    virtual bool restoreGraphics() { return true; }
    // Locales of the device, most preferred first ("ru_RU", "en").
    virtual std::vector<std::string> preferredLocales() const { return {}; }
    // The language the game's texts are in, as Application names it: a backend that
    // draws text picks the fonts of its script.
    virtual void setTextLanguage(const std::string& /*language*/) {}
};

} // namespace engine
