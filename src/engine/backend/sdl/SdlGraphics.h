#pragma once

#include "engine/GraphicsDevice.h"
#include "engine/RenderDefs.h"
#include "engine/Result.h"
#include "engine/backend/sdl/BackendLog.h"
#include "engine/backend/sdl/GraphicsMemory.h"
#include "engine/backend/sdl/RenderStats.h"
#include "engine/backend/sdl/WindowPresent.h"

#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class ProgramCache;
class Renderer;
class SdlWindow;
struct SdlPlatformOptions;

// The SDL backend's renderer part: draws with OpenGL ES 3 into an SdlWindow's context,
// SDL2_ttf text and SDL2_image textures, and presents the frame to the window.
class SdlGraphics : public GraphicsDevice {
public:
    // The renderer for `window`, which must outlive it; fails when its GL programs cannot
    // be made.
    static Result<std::unique_ptr<SdlGraphics>> open(SdlWindow& window, const SdlPlatformOptions& options);
    ~SdlGraphics() override;
    SdlGraphics(const SdlGraphics&) = delete;
    SdlGraphics& operator=(const SdlGraphics&) = delete;

    void setLog(Log* log) override { log_.attach(log); }
    void render(Scene& scene, Scene* overlay) override;
    void renderChanged(Scene& scene, Scene* overlay, const LookChanges& changes) override;
    bool needsRedraw() const override;
    bool prepareAhead() override;
    void prefetchPictures(const std::vector<Texture>& pictures) override;
    void registerShape(const ShapeDef& shape) override;
    void registerAtlas(const AtlasDef& atlas) override;
    bool saveScreenshot(const std::filesystem::path& file) override;
    bool restoreGraphics() override;
    void setTextLanguage(const std::string& language) override;

    // Pictures presented to the window so far.
    std::uint64_t presentedFrames() const { return presented_; }
    // What the last frame cost: draw calls and instanced copies drawn.
    const RenderStats& lastFrameStats() const;
    // RGBA rows of the last frame, top row first; false before the first frame.
    bool readLastFrame(std::vector<unsigned char>& rgba, glm::ivec2& size) const;
    // Multisampling the frame gets (0 where the driver has none or the screen is dense).
    int samples() const;
    // The screen's density in pixels an inch in place of the window's (a test's own).
    // Takes effect with the next frame.
    void setDensity(float dotsPerInch);
    // The graphics memory the game has asked for: now, and at its highest. When the
    // environment names a file in QUINTARO_GRAPHICS_MEMORY_REPORT, the peak is written
    // there as the renderer closes ("textures BYTES" and "render-buffers BYTES" lines), for
    // the memory benchmark.
    GraphicsMemory::Figures graphicsMemory() const { return GraphicsMemory::shared().now(); }
    GraphicsMemory::Figures graphicsMemoryPeak() const { return GraphicsMemory::shared().peak(); }

private:
    explicit SdlGraphics(SdlWindow& window);
    Result<void> start(const SdlPlatformOptions& options);
    // Gives the renderer the window's density where it changed.
    void followDensity();
    // Copies the frame to the window (only what changed where the platform allows) and swaps.
    void present();

    SdlWindow& window_;
    BackendLog log_;
    std::unique_ptr<ProgramCache> programCache_;
    std::unique_ptr<Renderer> renderer_;
    std::string textLanguage_ = "English";
    std::filesystem::path assetsDir_;
    // Everything registered with the renderer, for a new one after a lost GPU context.
    std::vector<ShapeDef> shapes_;
    std::vector<AtlasDef> atlases_;
    WindowPresent windowPresent_;
    std::uint64_t densityFollowed_ = 0; // the window's density changes the renderer has
    bool looksChanged_ = false;         // registered since the last whole picture
    std::uint64_t presented_ = 0;
};

} // namespace engine
