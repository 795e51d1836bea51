/*
 * Holds the off-screen buffers a frame is drawn into, and moves the finished colour on to the
 * window, to a kept copy or to memory. A frame runs begin, drawing, resolve, then copyToWindow or
 * readPixels; keep can copy what has been drawn so far in between. The buffers come in two shapes:
 * multisampled ones with a separate resolve buffer, or a single framebuffer that is both drawn to
 * and read, where drawFbo_ and resolveFbo_ are equal. begin rebuilds them when the size or density
 * changes, and the storage made or dropped is reported to the shared GraphicsMemory account.
 */
#include "engine/backend/sdl/RenderTarget.h"

#include "engine/backend/sdl/GraphicsMemory.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace engine {

// The GL context must still be current here, as release deletes GL objects.
RenderTarget::~RenderTarget() { release(); }

namespace {

// The extension's entry points and names (GLES2/gl2ext.h), looked up at run time.
using RenderbufferStorageMultisampleExt = void (*)(GLenum, GLsizei, GLenum, GLsizei, GLsizei);
using FramebufferTexture2DMultisampleExt = void (*)(GLenum, GLenum, GLenum, GLuint, GLint, GLsizei);
constexpr GLenum kMaxSamplesExt = 0x8D57;

// Null until driverSamples has found the extension. createSingle calls both without a check, so
// its `onChip` must come from a driverSamples result.
RenderbufferStorageMultisampleExt renderbufferStorageOnChip = nullptr;
FramebufferTexture2DMultisampleExt framebufferTextureOnChip = nullptr;

bool hasGlExtension(const char* name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* ext = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        // Whole names are compared, so a longer extension name that begins the same does not
        // match.
        if (ext && std::strcmp(ext, name) == 0) return true;
    }
    return false;
}

// Copies the colour of one framebuffer to another, the whole size or only a region of it.
void blitColor(GLuint from, GLuint to, const std::optional<Rect>& region, glm::ivec2 size) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    // The scissor box would clip the blit. The test stays off afterwards, so drawing that needs it
    // must enable it again.
    glDisable(GL_SCISSOR_TEST);
    if (region) {
        const auto x0 = static_cast<GLint>(region->min.x), y0 = static_cast<GLint>(region->min.y);
        const auto x1 = static_cast<GLint>(region->max.x), y1 = static_cast<GLint>(region->max.y);
        // Source and destination rectangles are identical because OpenGL ES refuses to resolve a
        // multisampled buffer with a shift or a scale. An empty region copies nothing.
        if (x1 > x0 && y1 > y0) glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    } else {
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    // Leaves the window's framebuffer bound for reading and drawing, so more off-screen drawing
    // needs a new bind.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace

// On-chip samples win whatever the density, capped at 4: a driver offering 8 gives 4. Otherwise
// denser screens get fewer: with a driver maximum of 4, 96 dpi gives 4, 240 gives 2 and 320 gives
// 0. A driver maximum of 2 brings the 96 dpi case down to 2.
RenderTarget::SampleChoice RenderTarget::chooseSamples(const DriverSamples& driver, float dotsPerInch) {
    if (driver.onChip && driver.maxOnChipSamples > 0) return {std::min(driver.maxOnChipSamples, 4), true};
    const int wanted = dotsPerInch >= 300.0f ? 0 : dotsPerInch >= 200.0f ? 2 : 4;
    return {std::clamp(std::min(driver.maxSamples, wanted), 0, 4), false};
}

// Only marks the change; the buffers are replaced at the next begin, so a frame under way keeps
// its own. Repeating the same value costs no rebuild.
void RenderTarget::setDensity(float dotsPerInch) {
    if (dotsPerInch == density_) return;
    density_ = dotsPerInch;
    densityChanged_ = true;
}

RenderTarget::DriverSamples RenderTarget::driverSamples() {
    DriverSamples d;
    glGetIntegerv(GL_MAX_SAMPLES, &d.maxSamples);
    if (hasGlExtension("GL_EXT_multisampled_render_to_texture")) {
        renderbufferStorageOnChip = reinterpret_cast<RenderbufferStorageMultisampleExt>(
            SDL_GL_GetProcAddress("glRenderbufferStorageMultisampleEXT"));
        framebufferTextureOnChip = reinterpret_cast<FramebufferTexture2DMultisampleExt>(
            SDL_GL_GetProcAddress("glFramebufferTexture2DMultisampleEXT"));
        // The extension's name alone is not enough: both entry points must be found, or the
        // on-chip path is not taken.
        d.onChip = renderbufferStorageOnChip && framebufferTextureOnChip;
        if (d.onChip) glGetIntegerv(kMaxSamplesExt, &d.maxOnChipSamples);
    }
    return d;
}

// Can run on an empty or already released target, since zero names are skipped and every name is
// zeroed at the end. begin and keep also read those zeros as a sign to create anew.
void RenderTarget::release() {
    GraphicsMemory& account = GraphicsMemory::shared();
    // In the single shape both fields hold one name, which is then deleted once, through drawFbo_.
    if (resolveFbo_ && resolveFbo_ != drawFbo_) glDeleteFramebuffers(1, &resolveFbo_);
    if (drawFbo_) glDeleteFramebuffers(1, &drawFbo_);
    if (keptFbo_) glDeleteFramebuffers(1, &keptFbo_);
    for (GLuint* texture : {&keptTexture_, &colorTexture_})
        if (*texture) {
            account.released(GraphicsMemory::Kind::Texture, *texture);
            glDeleteTextures(1, texture);
        }
    keptFbo_ = keptTexture_ = colorTexture_ = 0;
    GLuint rbs[] = {colorRb_, depthRb_, resolveRb_};
    for (GLuint rb : rbs)
        if (rb) {
            account.released(GraphicsMemory::Kind::RenderBuffer, rb);
            glDeleteRenderbuffers(1, &rb);
        }
    drawFbo_ = resolveFbo_ = colorRb_ = depthRb_ = resolveRb_ = 0;
}

// The old buffers go first, so the two sets are not held side by side. Clearing hasPicture_ makes
// readPixels refuse until the next resolve, and clearing densityChanged_ keeps begin from
// rebuilding every frame.
void RenderTarget::create(glm::ivec2 size) {
    release();
    size_ = size;
    hasPicture_ = false;
    densityChanged_ = false;
    const SampleChoice choice = chooseSamples(driverSamples(), density_);
    samples_ = choice.samples;
    if (choice.onChip || samples_ == 0) createSingle(size, choice.onChip);
    else createResolved(size);
}

// Widening to 64 bits before the multiplication keeps the byte counts from overflowing int. At
// 1000 x 500 with 4 samples, colour and depth count 8,000,000 bytes each and the resolve buffer
// 2,000,000.
void RenderTarget::createResolved(glm::ivec2 size) {
    const std::int64_t pixels = static_cast<std::int64_t>(size.x) * size.y;
    GraphicsMemory& account = GraphicsMemory::shared();
    glGenRenderbuffers(1, &colorRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, size.x, size.y);
    // Four bytes a sample, colour and depth with stencil alike.
    account.allocated(GraphicsMemory::Kind::RenderBuffer, colorRb_, pixels * 4 * samples_);
    glGenRenderbuffers(1, &depthRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, size.x, size.y);
    account.allocated(GraphicsMemory::Kind::RenderBuffer, depthRb_, pixels * 4 * samples_);
    glGenFramebuffers(1, &drawFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb_);

    glGenRenderbuffers(1, &resolveRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, resolveRb_);
    // The same RGBA8 as the multisampled colour, because a resolving blit needs matching formats.
    // No depth is attached, as only colour is copied here.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    account.allocated(GraphicsMemory::Kind::RenderBuffer, resolveRb_, pixels * 4);
    glGenFramebuffers(1, &resolveFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveRb_);
}

// At 1000 x 500 the account gets 2,000,000 bytes for colour and 2,000,000 for depth, on chip or
// not.
void RenderTarget::createSingle(glm::ivec2 size, bool onChip) {
    const std::int64_t pixels = static_cast<std::int64_t>(size.x) * size.y;
    GraphicsMemory& account = GraphicsMemory::shared();
    glGenFramebuffers(1, &drawFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    glGenRenderbuffers(1, &depthRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    if (onChip) {
        // The samples live in the tile; only the resolved colour is written out.
        glGenTextures(1, &colorTexture_);
        glBindTexture(GL_TEXTURE_2D, colorTexture_);
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, size.x, size.y);
        glBindTexture(GL_TEXTURE_2D, 0);
        account.allocated(GraphicsMemory::Kind::Texture, colorTexture_, pixels * 4);
        framebufferTextureOnChip(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0, samples_);
        // Depth takes the colour's sample count, without which the framebuffer would not be
        // complete. depthRb_ is still bound from above.
        renderbufferStorageOnChip(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, size.x, size.y);
    } else {
        glGenRenderbuffers(1, &colorRb_);
        glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
        account.allocated(GraphicsMemory::Kind::RenderBuffer, colorRb_, pixels * 4);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
        // Binding the colour buffer displaced depthRb_, so it is bound again before its storage is
        // set.
        glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
    }
    // On chip, a tiler may still back the depth of one sample; counted so.
    account.allocated(GraphicsMemory::Kind::RenderBuffer, depthRb_, pixels * 4);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    // This equality marks the single shape: resolve tests it to skip the blit, release to avoid a
    // second delete.
    resolveFbo_ = drawFbo_;
}

// A size of zero, as a minimised window may give, becomes 1 so that the storage is valid. Nothing
// is cleared here: unless create has run, the buffers still hold the earlier drawing.
void RenderTarget::begin(glm::ivec2 size) {
    size = glm::max(size, glm::ivec2(1));
    if (size != size_ || !drawFbo_ || densityChanged_) create(size);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    glViewport(0, 0, size.x, size.y);
}

// With a region, the rest of the resolve buffer keeps what earlier calls put there.
void RenderTarget::resolve(const std::optional<Rect>& region) {
    hasPicture_ = true;
    // Drawn straight into the readable buffer: nothing to resolve.
    if (resolveFbo_ == drawFbo_) {
        // Ends with the window's framebuffer bound, just as the blitting path does.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    blitColor(drawFbo_, resolveFbo_, region, size_);
}

// Reads the resolve buffer, so in the multisampled shape resolve must have run first for new
// drawing to show.
void RenderTarget::copyToWindow(const std::optional<Rect>& region) const { blitColor(resolveFbo_, 0, region, size_); }

// Needs a begin before it, for size_ and drawFbo_. The texture is made at the first call and
// reused until release drops it, so it always has the target's size.
void RenderTarget::keep() {
    if (!keptFbo_) {
        glGenTextures(1, &keptTexture_);
        glBindTexture(GL_TEXTURE_2D, keptTexture_);
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, size_.x, size_.y);
        GraphicsMemory::shared().allocated(GraphicsMemory::Kind::Texture, keptTexture_,
                                           GraphicsMemory::rgbaTextureBytes(size_.x, size_.y, 1));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &keptFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, keptFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, keptTexture_, 0);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, keptFbo_);
    glDisable(GL_SCISSOR_TEST);
    // Copies from the drawing buffer itself, so no resolve is needed beforehand; if that buffer is
    // multisampled, this blit resolves it.
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Bound again so that drawing can go on in the same frame.
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
}

// On false, `out` and `size` are left as they were.
bool RenderTarget::readPixels(std::vector<unsigned char>& out, glm::ivec2& size) const {
    if (!hasPicture_) return false;
    size = size_;
    const auto stride = static_cast<std::size_t>(size_.x) * 4;
    std::vector<unsigned char> flipped(stride * static_cast<std::size_t>(size_.y));
    // The resolve buffer is read because glReadPixels does not accept a multisampled framebuffer.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    // Rows of four-byte pixels are always a multiple of 4 long, so GL adds no padding and `stride`
    // holds.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, size_.x, size_.y, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL's rows run bottom up; images run top down.
    out.resize(flipped.size());
    // With a height of 3, output row 0 comes from GL row 2, row 1 from 1 and row 2 from 0.
    for (int y = 0; y < size_.y; ++y)
        std::memcpy(out.data() + static_cast<std::size_t>(y) * stride,
                    flipped.data() + static_cast<std::size_t>(size_.y - 1 - y) * stride, stride);
    return true;
}

} // namespace engine
