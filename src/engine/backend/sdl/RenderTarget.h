#pragma once

#include "engine/UI.h"

#include <GLES3/gl3.h>
#include <glm/common.hpp>
#include <glm/vec2.hpp>
#include <optional>
#include <vector>

namespace engine {

// The frame is drawn into a multisampled framebuffer of our own, resolved into a plain one
// that stays readable for screenshots, then copied to the window. Owning the samples means
// antialiasing wherever the driver has it, whatever the window surface offers. Where the
// driver keeps the samples on chip and resolves them as it writes the tile out
// (EXT_multisampled_render_to_texture) they cost no memory, and the frame is drawn straight
// into its readable texture; elsewhere a screen dense enough to hide the steps gets fewer
// samples, and one without any is drawn straight into the readable buffer.
class RenderTarget {
public:
    // What the driver offers for multisampling.
    struct DriverSamples {
        int maxSamples = 0;       // GL_MAX_SAMPLES
        bool onChip = false;      // EXT_multisampled_render_to_texture
        int maxOnChipSamples = 0; // its GL_MAX_SAMPLES_EXT
    };
    struct SampleChoice {
        int samples = 0;
        bool onChip = false;
        bool operator==(const SampleChoice&) const = default;
    };
    // Four samples where they cost no memory or the screen is of desktop density (or its
    // density is unknown); two from 200 pixels an inch, none from 300, where a pixel is too
    // small for its steps to show.
    static SampleChoice chooseSamples(const DriverSamples& driver, float dotsPerInch);
    // The screen's density in pixels an inch; 0 (the start) when unknown. A change takes
    // effect with the next frame.
    void setDensity(float dotsPerInch);

    RenderTarget() = default;
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;
    ~RenderTarget();

    // Makes the drawing framebuffer current at this size (recreated when it changes).
    void begin(glm::ivec2 size);
    // Resolves the samples (only inside `region`, in pixels, when given: the rest is as
    // the last frame left it).
    void resolve(const std::optional<Rect>& region = std::nullopt);
    // Copies the resolved picture to the window's framebuffer: only `region` when given
    // (the window's back buffer holds the rest already).
    void copyToWindow(const std::optional<Rect>& region = std::nullopt) const;
    glm::ivec2 size() const { return size_; }
    bool hasPicture() const { return hasPicture_; }
    // RGBA rows of the last resolved picture, top row first.
    bool readPixels(std::vector<unsigned char>& out, glm::ivec2& size) const;
    int samples() const { return samples_; }

    // The picture drawn so far, resolved into a texture of its own (made on first use) that
    // later frames draw back under what they redraw; drawing then goes on in the frame.
    void keep();
    // The kept picture as a texture; 0 before keep.
    GLuint kept() const { return keptTexture_; }

private:
    void create(glm::ivec2 size);
    // The frame drawn with a resolve of its own, or straight into its readable buffer.
    void createResolved(glm::ivec2 size);
    void createSingle(glm::ivec2 size, bool onChip);
    void release();
    static DriverSamples driverSamples();

    glm::ivec2 size_{0, 0};
    int samples_ = 0;
    float density_ = 0.0f;
    bool densityChanged_ = false;
    // drawFbo_ and resolveFbo_ are one framebuffer where the frame is drawn straight into
    // its readable buffer.
    GLuint drawFbo_ = 0, colorRb_ = 0, depthRb_ = 0, colorTexture_ = 0;
    GLuint resolveFbo_ = 0, resolveRb_ = 0;
    GLuint keptFbo_ = 0, keptTexture_ = 0;
    bool hasPicture_ = false;
};

} // namespace engine
