/*
 * Turns one SDL event at a time into zero or one engine input events, appended to the caller's
 * Result, or into a change of the quit, background or minimised state. Touches and the left mouse
 * button share one finger stream: each press opens a finger, and moves and releases count only
 * while that finger is open. Positions depend on the sizes last given to setSizes, so those must
 * be refreshed when the window or its drawable changes.
 */
#include "engine/backend/sdl/SdlEventTranslator.h"

#include <SDL2/SDL_touch.h>
#include <SDL2/SDL_version.h>
#include <algorithm>

namespace engine {

namespace {

std::optional<Key> keyFor(SDL_Scancode code) {
    switch (code) {
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK:
        return Key::Escape;
    case SDL_SCANCODE_LEFT:
        return Key::LeftArrow;
    case SDL_SCANCODE_RIGHT:
        return Key::RightArrow;
    case SDL_SCANCODE_UP:
        return Key::UpArrow;
    case SDL_SCANCODE_DOWN:
        return Key::DownArrow;
    case SDL_SCANCODE_BACKSPACE:
        return Key::Backspace;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
        return Key::Control;
    case SDL_SCANCODE_Z:
        return Key::Z;
    case SDL_SCANCODE_H:
        return Key::H;
    case SDL_SCANCODE_S:
        return Key::S;
    case SDL_SCANCODE_T:
        return Key::T;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        return Key::Enter;
    case SDL_SCANCODE_SPACE:
        return Key::Space;
    default:
        return std::nullopt;
    }
}

// Letters by what the keyboard's layout prints on them (Ctrl+Z is wherever the Z is), the
// other keys by their place.
std::optional<Key> keyFor(const SDL_Keysym& key) {
    switch (key.sym) {
    case SDLK_z:
        return Key::Z;
    case SDLK_h:
        return Key::H;
    case SDLK_s:
        return Key::S;
    case SDLK_t:
        return Key::T;
    default:
        break;
    }
    // A Latin letter not matched above stops here. On an AZERTY layout the key in the Z position
    // prints w, and going on to its scancode would report Key::Z. Symbols outside a to z, such as
    // Cyrillic letters, do go on, so shortcuts still work by key position there.
    if (key.sym >= SDLK_a && key.sym <= SDLK_z) return std::nullopt;
    return keyFor(key.scancode);
}

InputEvent finger(InputEvent::Type type, int id, Vec2 position) {
    InputEvent e;
    e.type = type;
    e.fingerId = id;
    e.position = position;
    return e;
}

} // namespace

void SdlEventTranslator::setSizes(glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    // At least 1 in each direction, because mouseToPixels divides by the window size and a size of
    // zero would give infinite positions.
    window_ = glm::max(windowSize, glm::ivec2(1));
    drawable_ = glm::max(drawableSize, glm::ivec2(1));
}

Vec2 SdlEventTranslator::mouseToPixels(int x, int y) const {
    // On high-DPI screens the drawable has more pixels than the window has units.
    const Vec2 scale = Vec2(drawable_) / Vec2(window_);
    // The half aims at the middle of the window unit, and y is turned over because SDL counts it
    // from the top. With a 400x300 window and an 800x600 drawable, mouse (0, 0) becomes (1, 599).
    return {(static_cast<float>(x) + 0.5f) * scale.x,
            static_cast<float>(drawable_.y) - (static_cast<float>(y) + 0.5f) * scale.y};
}

Vec2 SdlEventTranslator::touchToPixels(float x, float y) const {
    // SDL gives touches as fractions of the window, so only the drawable size matters here: (0.25,
    // 0.25) on 800x600 becomes (200, 450). The clamp keeps a touch reported slightly outside on
    // the edge.
    return {std::clamp(x, 0.0f, 1.0f) * static_cast<float>(drawable_.x),
            (1.0f - std::clamp(y, 0.0f, 1.0f)) * static_cast<float>(drawable_.y)};
}

int SdlEventTranslator::fingerId(SDL_FingerID id, bool create) {
    // SDL's finger ids map to small numbers that count up and are not handed out again, so a
    // finger that lifts and returns gets a new number even if SDL reuses its id. Without `create`,
    // an unknown finger gives -1 and its event is dropped.
    if (auto it = fingers_.find(id); it != fingers_.end()) return it->second;
    if (!create) return -1;
    const int ours = nextFinger_++;
    fingers_.emplace(id, ours);
    return ours;
}

void SdlEventTranslator::translate(const SDL_Event& event, Result& out) {
    using T = InputEvent::Type;
    const bool fingerEvent =
        event.type == SDL_FINGERDOWN || event.type == SDL_FINGERMOTION || event.type == SDL_FINGERUP;
    // Touches SDL made up from the mouse are already counted as the mouse's finger.
    if (fingerEvent && event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
    switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        out.quit = true;
        break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
        background_ = true;
        break;
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
        background_ = false;
        break;

    case SDL_FINGERDOWN:
        out.events.push_back(finger(T::FingerDown, fingerId(event.tfinger.fingerId, true),
                                    touchToPixels(event.tfinger.x, event.tfinger.y)));
        break;
    case SDL_FINGERMOTION:
        if (const int id = fingerId(event.tfinger.fingerId, false); id >= 0)
            out.events.push_back(finger(T::FingerMove, id, touchToPixels(event.tfinger.x, event.tfinger.y)));
        break;
    case SDL_FINGERUP:
        if (const int id = fingerId(event.tfinger.fingerId, false); id >= 0) {
            out.events.push_back(finger(T::FingerUp, id, touchToPixels(event.tfinger.x, event.tfinger.y)));
            // Erased only after the event is made, since the lookup above still needs the entry.
            fingers_.erase(event.tfinger.fingerId);
        }
        break;

    // Mouse events that SDL made up from a touch are already counted as fingers.
    case SDL_MOUSEBUTTONDOWN:
        // A press while the button already counts as held is ignored, so one FingerDown is
        // followed by one FingerUp or FingerCancel before the next.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || mouseHeld_) break;
        mouseHeld_ = true;
        lastMouse_ = mouseToPixels(event.button.x, event.button.y);
        out.events.push_back(finger(T::FingerDown, kMouseFinger, lastMouse_));
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseHeld_) break;
        lastMouse_ = mouseToPixels(event.motion.x, event.motion.y);
        out.events.push_back(finger(T::FingerMove, kMouseFinger, lastMouse_));
        break;
    case SDL_MOUSEBUTTONUP:
        // After a focus loss has cancelled the drag, mouseHeld_ is false and the late release is
        // dropped here, so a drag does not end twice.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseHeld_) break;
        mouseHeld_ = false;
        out.events.push_back(finger(T::FingerUp, kMouseFinger, mouseToPixels(event.button.x, event.button.y)));
        break;
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
        // The precise value keeps the fractions of smooth scrolling; the whole-step value serves
        // where it is zero.
        float y = event.wheel.preciseY != 0.0f ? event.wheel.preciseY : static_cast<float>(event.wheel.y);
        // SDL marks reversed (natural) scrolling instead of undoing it: a flipped 1 becomes -1
        // here.
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
        // A purely horizontal scroll has no vertical part and makes no event.
        if (y == 0.0f) break;
        InputEvent e;
        e.type = T::Wheel;
        e.wheel = y;
#if SDL_VERSION_ATLEAST(2, 26, 0)
        e.position = mouseToPixels(event.wheel.mouseX, event.wheel.mouseY);
#else
        e.position = lastMouse_;
#endif
        out.events.push_back(e);
        break;
    }

    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Auto-repeat is dropped, so holding a key gives one KeyDown, then one KeyUp on release.
        if (event.key.repeat) break;
        if (const auto key = keyFor(event.key.keysym)) {
            InputEvent e;
            e.type = event.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp;
            e.key = *key;
            out.events.push_back(e);
        }
        break;

    case SDL_WINDOWEVENT:
        // Kept apart from background_, so restoring the window does not end a suspension that the
        // app's lifecycle events began, nor the other way round.
        if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) minimised_ = true;
        if (event.window.event == SDL_WINDOWEVENT_RESTORED || event.window.event == SDL_WINDOWEVENT_MAXIMIZED)
            minimised_ = false;
        // A drag that leaves with the focus would otherwise stay held for ever.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseHeld_) {
            mouseHeld_ = false;
            // A focus event carries no coordinates, so the cancel uses the last position the drag
            // reported.
            out.events.push_back(finger(T::FingerCancel, kMouseFinger, lastMouse_));
        }
        break;
    default:
        break;
    }
}

} // namespace engine
