#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class Log;
class Scene;
struct AtlasDef;
struct LookChanges;
struct ShapeDef;
struct Texture;

// The platform's renderer: draws the scene into the window, keeps the looks the game
// registers, and saves what it drew. A headless one draws nothing.
class GraphicsDevice {
public:
    virtual ~GraphicsDevice() = default;

    // Where the part reports what goes wrong inside it (null detaches it).
    virtual void setLog(Log* /*log*/) {}
    // Draws the scene and, over it, the overlay's UI (null when there is none).
    virtual void render(Scene& /*scene*/, Scene* /*overlay*/) {}
    // The same when only `changes` differ from the last picture (no object left, the screen
    // kept its size): a backend may redraw just where the changed objects were and are.
    virtual void renderChanged(Scene& scene, Scene* overlay, const LookChanges& /*changes*/) { render(scene, overlay); }
    // The window lost its picture (shown again, exposed, resized) or the looks changed, and
    // a new one must be drawn whether or not the scene changed.
    virtual bool needsRedraw() const { return false; }
    // Does a little of the work a later frame would otherwise do (compiling a GL program,
    // say) while the loop has time to spare; true while more is left.
    virtual bool prepareAhead() { return false; }
    // Pictures a later scene draws, to be read ahead where the backend can (the splash asks
    // for the main menu's while it shows); the scene takes them as ever.
    virtual void prefetchPictures(const std::vector<Texture>& /*pictures*/) {}
    // Looks of the game's own (RenderDefs.h), registered before the first frame.
    virtual void registerShape(const ShapeDef& /*shape*/) {}
    virtual void registerAtlas(const AtlasDef& /*atlas*/) {}
    // Saves the last drawn picture as PNG; false where there is nothing to save.
    virtual bool saveScreenshot(const std::filesystem::path& /*file*/) { return false; }
    // The GPU context was lost and a new one is there: every GL object is made again, so
    // the next frame draws as before. False when the part could not.
    virtual bool restoreGraphics() { return true; }
    // The language the game's texts are in, as Application names it: a backend that
    // draws text picks the fonts of its script.
    virtual void setTextLanguage(const std::string& /*language*/) {}
};

} // namespace engine
