/*
 * Draws scenes through a Renderer and presents each finished frame to the window, passing on
 * window density changes before drawing. Shapes, atlases and the text language are remembered here
 * as well as handed to the renderer, because the renderer can be replaced when the GL context is
 * lost while this object lives on. Registering a look asks for a whole redraw, and only render()
 * settles that request. The renderer exists once start() has run, which open() sees to before
 * handing the object out.
 */
#include "engine/backend/sdl/SdlGraphics.h"

#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/backend/sdl/GlProgram.h"
#include "engine/backend/sdl/ProgramCache.h"
#include "engine/backend/sdl/Renderer.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/backend/sdl/SdlWindow.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <cstdlib>
#include <fstream>

namespace engine {

Result<std::unique_ptr<SdlGraphics>> SdlGraphics::open(SdlWindow& window, const SdlPlatformOptions& options) {
    // Built with new because make_unique cannot reach the private constructor. If start() fails,
    // the destructor runs on return and withdraws the program cache again.
    std::unique_ptr<SdlGraphics> graphics(new SdlGraphics(window));
    if (auto started = graphics->start(options); !started) return started.error();
    return graphics;
}

SdlGraphics::SdlGraphics(SdlWindow& window) : window_(window) {}

SdlGraphics::~SdlGraphics() {
    if (const char* report = std::getenv("QUINTARO_GRAPHICS_MEMORY_REPORT"); report && *report) {
        const GraphicsMemory::Figures peak = GraphicsMemory::shared().peak();
        std::ofstream(report) << "textures " << peak.textures << "\nrender-buffers " << peak.renderBuffers << "\n";
    }
    // GL objects go while their context is still current: the window closes after this.
    renderer_.reset();
    // GlProgram holds a plain pointer to the cache, which must be cleared before the member itself
    // is destroyed after this body.
    if (programCache_) GlProgram::setCache(nullptr);
}

Result<void> SdlGraphics::start(const SdlPlatformOptions& options) {
    windowPresent_ = WindowPresent::forCurrentEgl();
    if (!options.programCache.empty()) {
        programCache_ = std::make_unique<ProgramCache>(options.programCache);
        // Set before the renderer is made, so the cache is in place when init() runs.
        GlProgram::setCache(programCache_.get());
    }

    assetsDir_ = options.assetsDir;
    renderer_ = std::make_unique<Renderer>(options.assetsDir, log_);
    renderer_->text().setLanguage(textLanguage_);
    if (auto ready = renderer_->init(); !ready) return ready;
    followDensity();
    return {};
}

void SdlGraphics::followDensity() {
    // Compares change counts, not densities: if the window counts 3 changes and the renderer has
    // taken 2, the density is passed on once, and later calls return here until the count moves.
    if (densityFollowed_ == window_.densityChanges()) return;
    densityFollowed_ = window_.densityChanges();
    renderer_->setDensity(window_.density());
}

void SdlGraphics::setDensity(float dotsPerInch) {
    window_.setDensity(dotsPerInch);
    followDensity();
}

bool SdlGraphics::needsRedraw() const { return looksChanged_ || window_.pictureLost(); }

void SdlGraphics::render(Scene& scene, Scene* overlay) {
    followDensity();
    renderer_->render(scene, overlay, window_.screenSize());
    present();
    looksChanged_ = false;
    window_.markPictureDrawn();
}

// Leaves looksChanged_ and the window's lost-picture mark alone, since this may draw only part of
// the picture; needsRedraw() goes on answering true until render() has drawn it whole.
void SdlGraphics::renderChanged(Scene& scene, Scene* overlay, const LookChanges& changes) {
    followDensity();
    renderer_->render(scene, overlay, window_.screenSize(), &changes);
    present();
}

void SdlGraphics::present() {
    const std::optional<Rect>& damage = renderer_->frameClip();
    // The region copied is decided from the frame's damage before the swap, and both then go to
    // swap(). When that returns false, SDL's ordinary swap presents the frame, so one of the two
    // always runs.
    const std::optional<Rect> copied = windowPresent_.regionToCopy(damage);
    renderer_->target().copyToWindow(copied);
    if (!windowPresent_.swap(copied, damage)) SDL_GL_SwapWindow(window_.handle());
    ++presented_;
}

bool SdlGraphics::prepareAhead() {
    followDensity();
    return renderer_->prepareAhead();
}

void SdlGraphics::prefetchPictures(const std::vector<Texture>& pictures) {
    std::vector<std::filesystem::path> files;
    for (const Texture& t : pictures)
        if (t.valid()) files.push_back(renderer_->textureFile(t));
    renderer_->textures().prefetch(files);
}

void SdlGraphics::registerShape(const ShapeDef& shape) {
    // Kept as well as registered, so restoreGraphics() can replay the shapes in their first order.
    shapes_.push_back(shape);
    renderer_->registerShape(shape);
    looksChanged_ = true;
}

void SdlGraphics::registerAtlas(const AtlasDef& atlas) {
    atlases_.push_back(atlas);
    renderer_->registerAtlas(atlas);
    looksChanged_ = true;
}

bool SdlGraphics::saveScreenshot(const std::filesystem::path& file) {
    std::vector<unsigned char> pixels;
    glm::ivec2 size;
    if (!readLastFrame(pixels, size)) return false;
    // The surface borrows `pixels` without copying them. That is why the alpha written below
    // reaches the PNG, and why the vector must outlive the surface. The pitch is four bytes a
    // pixel: 400 for a width of 100.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size.x, size.y, 32, size.x * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) return false;
    // The picture is opaque; a stray alpha below 1 must not make the PNG see-through.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    const bool ok = IMG_SavePNG(surface, file.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

bool SdlGraphics::restoreGraphics() {
    // The old renderer's GL names belong to the lost context: deleting them does nothing.
    renderer_.reset();
    renderer_ = std::make_unique<Renderer>(assetsDir_, log_);
    if (auto ready = renderer_->init(); !ready) {
        log_.error("cannot make the graphics again: " + ready.error().message);
        return false;
    }
    // A new renderer knows none of the game's looks, so they are registered again before anything
    // is drawn, and looksChanged_ then asks for a whole picture.
    for (const ShapeDef& shape : shapes_) renderer_->registerShape(shape);
    for (const AtlasDef& atlas : atlases_) renderer_->registerAtlas(atlas);
    window_.updateDensity();
    followDensity();
    looksChanged_ = true;
    return true;
}

void SdlGraphics::setTextLanguage(const std::string& language) {
    textLanguage_ = language;
    // With no renderer yet, the language is only remembered, and start() applies it.
    if (renderer_) renderer_->text().setLanguage(language);
}

const RenderStats& SdlGraphics::lastFrameStats() const { return renderer_->stats(); }

bool SdlGraphics::readLastFrame(std::vector<unsigned char>& rgba, glm::ivec2& size) const {
    return renderer_->target().readPixels(rgba, size);
}

int SdlGraphics::samples() const { return renderer_->target().samples(); }

} // namespace engine
