#pragma once

#include "engine/UI.h"

#include <deque>
#include <optional>

namespace engine {

// Presents a frame without copying the untouched rest of the window where the platform
// allows: an EGL surface that tells the age of its back buffer (EGL_EXT_buffer_age) and
// takes the damaged part with the swap (EGL_KHR_swap_buffers_with_damage), or a software
// rasteriser under GLX that copies part of its back buffer to the window
// (GLX_MESA_copy_sub_buffer; its back buffer is never swapped, so it always holds the last
// frame). Elsewhere (the browser, drivers without them) every frame is copied in whole and
// swapped by SDL.
class WindowPresent {
public:
    // The driver's answers; a test gives its own.
    struct Driver {
        // The age of the back buffer: 1 when it holds the last frame, 2 the one before, ...;
        // 0 when its content is undefined.
        int (*bufferAge)(void* context) = nullptr;
        // Presents, telling the driver only `region` changed; false when it refused.
        bool (*swapWithDamage)(void* context, const Rect& region) = nullptr;
        void* context = nullptr;
        // For a driver that presents every frame itself (SDL must never swap its buffers):
        // presents the whole frame.
        bool (*presentWhole)(void* context) = nullptr;
    };

    WindowPresent() = default;
    explicit WindowPresent(const Driver& driver) : driver_(driver) {}
    // The EGL surface current on this thread, when it has both extensions.
    static WindowPresent forCurrentEgl();
    // A software rasteriser's GLX window current on this thread, when it copies sub-buffers.
    static WindowPresent forCurrentGlx();
    // Whichever of the two the current window has; else SDL's whole swaps.
    static WindowPresent forCurrentWindow();

    bool partial() const { return driver_.bufferAge && driver_.swapWithDamage; }
    // The part of the back buffer this frame must copy in, `damage` being what it drew
    // again (none: the whole frame); none: the whole window.
    std::optional<Rect> regionToCopy(const std::optional<Rect>& damage) const;
    // Swaps with damage where it can (true), after the copy of regionToCopy, or presents a
    // whole frame through a driver that presents every frame itself; false: the caller
    // swaps as ever. Either way the frame's damage is remembered for later ages.
    bool swap(const std::optional<Rect>& copied, const std::optional<Rect>& damage);

    // The region a back buffer of `age` needs: this frame's damage and the damage of the
    // age - 1 frames shown since it was (recent[0] the last one); none when any of them
    // was whole or is not remembered, or the age is unknown.
    static std::optional<Rect> backBufferRegion(int age, const std::deque<std::optional<Rect>>& recent,
                                                const std::optional<Rect>& damage);

private:
    static constexpr std::size_t kRemembered = 4;
    Driver driver_;
    std::deque<std::optional<Rect>> recent_;
};

} // namespace engine
