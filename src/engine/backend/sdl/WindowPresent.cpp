/*
 * Picks how the current window can present only the changed part of a frame, and works out which
 * part of the back buffer each frame must refresh. The factory functions look up EGL or GLX entry
 * points through SDL, keep them in one static table per API and return a WindowPresent whose
 * driver callbacks read that table; a window that fails a check gets a default object whose
 * partial() is false. For each frame regionToCopy comes first and swap after it, because swap adds
 * the frame's damage to the history that regionToCopy reads.
 */
#include "engine/backend/sdl/WindowPresent.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace engine {

namespace {

// EGL's names and numbers, so no EGL header or library is needed where SDL uses GLX.
using EglDisplay = void*;
using EglSurface = void*;
constexpr int kEglExtensions = 0x3055;
constexpr int kEglDraw = 0x3059;
constexpr int kEglBufferAge = 0x313D;

// The pointers stay null until forCurrentEgl looks them up; the callbacks below call them
// unchecked, since a Driver holding those callbacks is built only once the lookups have succeeded.
struct Egl {
    EglDisplay (*getCurrentDisplay)() = nullptr;
    EglSurface (*getCurrentSurface)(int) = nullptr;
    const char* (*queryString)(EglDisplay, int) = nullptr;
    unsigned (*querySurface)(EglDisplay, EglSurface, int, int*) = nullptr;
    unsigned (*swapWithDamage)(EglDisplay, EglSurface, const int*, int) = nullptr;
};

Egl& egl() {
    static Egl functions;
    return functions;
}

// The cast checks nothing: the field's type must match the signature of the entry point called
// `name`.
template <class F>
void find(F& f, const char* name) {
    f = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

// Matches whole names in a space-separated list: when looking for "EGL_EXT_buffer_age", a longer
// name such as "EGL_EXT_buffer_age2" fails the test on the character after the match, and the
// search goes on behind it.
bool hasExtension(const char* list, const char* name) {
    const std::size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

int eglAge(void*) {
    Egl& e = egl();
    int age = 0;
    // A failed query reads as age 0, undefined content, so backBufferRegion asks for the whole
    // window.
    if (!e.querySurface(e.getCurrentDisplay(), e.getCurrentSurface(kEglDraw), kEglBufferAge, &age)) return 0;
    return age;
}

bool eglSwapWithDamage(void*, const Rect& r) {
    Egl& e = egl();
    // Rounds outwards so that partly covered pixels are included: x from 10.4 to 20.2 becomes x =
    // 10 and width 21 - 10 = 11.
    const auto x = static_cast<int>(std::floor(r.min.x)), y = static_cast<int>(std::floor(r.min.y));
    const int rect[4] = {x, y, static_cast<int>(std::ceil(r.max.x)) - x, static_cast<int>(std::ceil(r.max.y)) - y};
    return e.swapWithDamage(e.getCurrentDisplay(), e.getCurrentSurface(kEglDraw), rect, 1) != 0;
}

// Whether SDL draws through EGL with this video driver. Elsewhere (GLX) SDL's lookup hands
// out stubs for any name, EGL's included, that must never be called.
bool sdlUsesEgl() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    const std::string name = driver;
    if (name == "x11") return SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE);
    return name == "wayland" || name == "android" || name == "kmsdrm" || name == "offscreen";
}

// GLX's names and numbers, found through SDL as EGL's are.
using GlxDisplay = void*;
using GlxDrawable = unsigned long;
using GlxContext = void*;
constexpr int kGlxScreen = 0x800C;

struct Glx {
    GlxDisplay (*getCurrentDisplay)() = nullptr;
    GlxDrawable (*getCurrentDrawable)() = nullptr;
    GlxContext (*getCurrentContext)() = nullptr;
    int (*queryContext)(GlxDisplay, GlxContext, int, int*) = nullptr;
    const char* (*queryExtensionsString)(GlxDisplay, int) = nullptr;
    void (*copySubBuffer)(GlxDisplay, GlxDrawable, int, int, int, int) = nullptr;
    bool presented = false; // the back buffer holds the last frame from the first present on
};

Glx& glx() {
    static Glx functions;
    return functions;
}

// Before the first copy the back buffer counts as undefined, which forces a whole frame; after it
// the age stays 1.
int glxAge(void*) { return glx().presented ? 1 : 0; }

void glxCopy(int x, int y, int width, int height) {
    Glx& g = glx();
    g.copySubBuffer(g.getCurrentDisplay(), g.getCurrentDrawable(), x, y, width, height);
    g.presented = true;
}

bool glxPresentDamage(void*, const Rect& r) {
    const auto x = static_cast<int>(std::floor(r.min.x)), y = static_cast<int>(std::floor(r.min.y));
    glxCopy(x, y, static_cast<int>(std::ceil(r.max.x)) - x, static_cast<int>(std::ceil(r.max.y)) - y);
    return true;
}

bool glxPresentWhole(void*) {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &width, &height);
    glxCopy(0, 0, width, height);
    return true;
}

// A rasteriser in software, whose swap is a copy to the window that waits for no display
// anyway: copying a part of it instead cannot tear where the swap would not.
bool softwareRasteriser() {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!renderer) return false;
    const std::string name = renderer;
    return name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
           name.find("swrast") != std::string::npos;
}

} // namespace

WindowPresent WindowPresent::forCurrentWindow() {
    if (WindowPresent egl = forCurrentEgl(); egl.partial()) return egl;
    return forCurrentGlx();
}

WindowPresent WindowPresent::forCurrentGlx() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string(driver) != "x11" || sdlUsesEgl() || !softwareRasteriser()) return {};
    Glx& g = glx();
    find(g.getCurrentDisplay, "glXGetCurrentDisplay");
    find(g.getCurrentDrawable, "glXGetCurrentDrawable");
    find(g.getCurrentContext, "glXGetCurrentContext");
    find(g.queryContext, "glXQueryContext");
    find(g.queryExtensionsString, "glXQueryExtensionsString");
    if (!g.getCurrentDisplay || !g.getCurrentDrawable || !g.getCurrentContext || !g.queryContext ||
        !g.queryExtensionsString)
        return {};
    const GlxDisplay display = g.getCurrentDisplay();
    const GlxContext context = g.getCurrentContext();
    if (!display || !context || !g.getCurrentDrawable()) return {};
    int screen = 0;
    // glXQueryContext returns 0 for success; the screen it yields is needed to ask for the
    // extension list.
    if (g.queryContext(display, context, kGlxScreen, &screen) != 0) return {};
    const char* extensions = g.queryExtensionsString(display, screen);
    // The extension list decides here, since a non-null pointer from the lookup does not prove
    // that the driver has the function.
    if (!extensions || !hasExtension(extensions, "GLX_MESA_copy_sub_buffer")) return {};
    find(g.copySubBuffer, "glXCopySubBufferMESA");
    if (!g.copySubBuffer) return {};
    // The table outlives a window, so a new window must start again at age 0.
    g.presented = false;
    return WindowPresent(Driver{glxAge, glxPresentDamage, nullptr, glxPresentWhole});
}

WindowPresent WindowPresent::forCurrentEgl() {
    if (!sdlUsesEgl()) return {};
    Egl& e = egl();
    find(e.getCurrentDisplay, "eglGetCurrentDisplay");
    find(e.getCurrentSurface, "eglGetCurrentSurface");
    find(e.queryString, "eglQueryString");
    find(e.querySurface, "eglQuerySurface");
    if (!e.getCurrentDisplay || !e.getCurrentSurface || !e.queryString || !e.querySurface) return {};
    // Under GLX the EGL entry points may exist without a current EGL context.
    const EglDisplay display = e.getCurrentDisplay();
    if (!display || !e.getCurrentSurface(kEglDraw)) return {};
    const char* extensions = e.queryString(display, kEglExtensions);
    if (!extensions || !hasExtension(extensions, "EGL_EXT_buffer_age")) return {};
    if (hasExtension(extensions, "EGL_KHR_swap_buffers_with_damage"))
        find(e.swapWithDamage, "eglSwapBuffersWithDamageKHR");
    else if (hasExtension(extensions, "EGL_EXT_swap_buffers_with_damage"))
        find(e.swapWithDamage, "eglSwapBuffersWithDamageEXT");
    if (!e.swapWithDamage) return {};
    // With no presentWhole, swap returns false for a whole frame and leaves the swap to the
    // caller.
    return WindowPresent(Driver{eglAge, eglSwapWithDamage, nullptr});
}

std::optional<Rect> WindowPresent::backBufferRegion(int age, const std::deque<std::optional<Rect>>& recent,
                                                    const std::optional<Rect>& damage) {
    // Age 1 needs this frame's damage alone; age 3 also needs recent[0] and recent[1], so at least
    // two remembered frames. The test for age <= 0 comes first because age - 1 is cast to an
    // unsigned type.
    if (age <= 0 || !damage || static_cast<std::size_t>(age - 1) > recent.size()) return std::nullopt;
    Rect region = *damage;
    for (std::size_t i = 0; i + 1 < static_cast<std::size_t>(age); ++i) {
        if (!recent[i]) return std::nullopt;
        region = {glm::min(region.min, recent[i]->min), glm::max(region.max, recent[i]->max)};
    }
    return region;
}

std::optional<Rect> WindowPresent::regionToCopy(const std::optional<Rect>& damage) const {
    if (!partial()) return std::nullopt;
    return backBufferRegion(driver_.bufferAge(driver_.context), recent_, damage);
}

bool WindowPresent::swap(const std::optional<Rect>& copied, const std::optional<Rect>& damage) {
    // Recorded before any return, even for frames presented whole, so that the index into recent_
    // keeps counting frames back from the last one.
    recent_.push_front(damage);
    if (recent_.size() > kRemembered) recent_.pop_back();
    if (!partial()) return false;
    // `copied` only tells whether the back buffer was refreshed in part; the driver gets `damage`,
    // which may be smaller, because the window already shows the last frame and only that part
    // differs.
    if (!copied || !damage) return driver_.presentWhole && driver_.presentWhole(driver_.context);
    return driver_.swapWithDamage(driver_.context, *damage);
}

} // namespace engine
