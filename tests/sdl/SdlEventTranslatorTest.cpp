/*
 * Feeds hand-made SDL events to the translator and checks the engine input events that come out,
 * with no window or device involved. Small builders fill in the SDL structs, and feed() passes
 * them in order through the fixture's one translator and returns what it produced. Touches in
 * progress, a held mouse button and suspension live in the translator and carry over from one
 * feed() to the next within a test, so the order of events matters. One test goes a step further
 * and queues the results into the engine's own Input.
 */
#include "engine/backend/sdl/SdlEventTranslator.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

using engine::InputEvent;
using engine::Key;
using engine::SdlEventTranslator;
using engine::Vec2;
using Type = InputEvent::Type;

// SDL gives finger positions as fractions of the window, 0 to 1 with y down. The touch device
// stays 0, which is not SDL_MOUSE_TOUCHID, so the event counts as a real touch.
SDL_Event fingerEvent(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Positions are in window units with y down. The default `which` is an ordinary mouse;
// SDL_TOUCH_MOUSEID marks an event SDL made up from a touch.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

// keysym.sym stays 0, so no letter is known and the scancode alone has to decide. A test about
// keyboard layouts must set sym itself.
SDL_Event keyEvent(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
}

// A 540x960 window on a high-DPI screen: the drawable has twice the pixels.
class TranslatorTest : public ::testing::Test {
protected:
    // Sizes come before any event because positions are scaled by them: here fractions by 1080 and
    // 1920, window units by 2.
    void SetUp() override { translator.setSizes({540, 960}, {1080, 1920}); }

    // The result is new for each call while the translator is not, so a call returns just its own
    // events, and `quit` tells about the latest call only.
    std::vector<InputEvent> feed(std::initializer_list<SDL_Event> events) {
        SdlEventTranslator::Result r;
        for (const SDL_Event& e : events) translator.translate(e, r);
        quit = r.quit;
        return r.events;
    }

    SdlEventTranslator translator;
    bool quit = false;
};

TEST_F(TranslatorTest, FingersBecomeTouchesInDrawablePixelsWithYUp) {
    const auto out = feed({fingerEvent(SDL_FINGERDOWN, 77, 0.25f, 0.25f), fingerEvent(SDL_FINGERMOTION, 77, 0.5f, 1.0f),
                           fingerEvent(SDL_FINGERUP, 77, 0.5f, 1.0f)});
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].type, Type::FingerDown);
    // x is 0.25 * 1080 = 270; y is flipped, 1920 - 0.25 * 1920 = 1440.
    EXPECT_EQ(out[0].position, Vec2(270.0f, 1440.0f));
    EXPECT_EQ(out[1].type, Type::FingerMove);
    EXPECT_EQ(out[1].position, Vec2(540.0f, 0.0f)); // the bottom edge of the screen is y 0
    EXPECT_EQ(out[2].type, Type::FingerUp);
    EXPECT_EQ(out[0].fingerId, out[2].fingerId);
    EXPECT_NE(out[0].fingerId, SdlEventTranslator::kMouseFinger);
}

TEST_F(TranslatorTest, TwoFingersKeepApartAndAFreshTouchGetsAFreshId) {
    // SDL's id 1000 comes down, lifts and comes down again, so the engine's id cannot simply be
    // derived from SDL's.
    const auto out = feed({fingerEvent(SDL_FINGERDOWN, 1000, 0.1f, 0.1f), fingerEvent(SDL_FINGERDOWN, 2000, 0.9f, 0.9f),
                           fingerEvent(SDL_FINGERUP, 1000, 0.1f, 0.1f), fingerEvent(SDL_FINGERDOWN, 1000, 0.2f, 0.2f)});
    ASSERT_EQ(out.size(), 4u);
    EXPECT_NE(out[0].fingerId, out[1].fingerId);
    EXPECT_NE(out[3].fingerId, out[0].fingerId) << "a new touch must not be folded into the lifted one";
    EXPECT_NE(out[3].fingerId, out[1].fingerId);
}

TEST_F(TranslatorTest, MovesAndLiftsOfUnknownFingersAreDropped) {
    // Without a press first there is no touch to move or end, and passing these on would give the
    // engine a finger that never began.
    EXPECT_TRUE(feed({fingerEvent(SDL_FINGERMOTION, 5, 0.5f, 0.5f), fingerEvent(SDL_FINGERUP, 5, 0.5f, 0.5f)}).empty());
}

TEST_F(TranslatorTest, LeftMouseDragIsOneFinger) {
    const auto out = feed({mouseMotion(10, 10), mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200), mouseMotion(150, 200),
                           mouseButton(SDL_MOUSEBUTTONUP, 300, 200), mouseMotion(310, 200)});
    // Hovering before the press and after the release is no touch.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].type, Type::FingerDown);
    EXPECT_EQ(out[1].type, Type::FingerMove);
    EXPECT_EQ(out[2].type, Type::FingerUp);
    for (const auto& e : out) EXPECT_EQ(e.fingerId, SdlEventTranslator::kMouseFinger);
    // Window units scale to drawable pixels (centre of the mouse's unit), y flipped.
    EXPECT_FLOAT_EQ(out[0].position.x, 201.0f);
    // Window y 200 covers drawable rows 400 and 401, so its centre is 200 * 2 + 1 = 401 from the
    // top, or 1519 from the bottom.
    EXPECT_FLOAT_EQ(out[0].position.y, 1920.0f - 401.0f);
    EXPECT_FLOAT_EQ(out[2].position.x, 601.0f);
}

// SDL can report one touch both as a finger and as a mouse. Taking both would make two fingers of
// it, so mouse events marked SDL_TOUCH_MOUSEID are dropped and do not count as holding the button
// either.
TEST_F(TranslatorTest, MouseEventsMadeUpFromTouchesAndOtherButtonsAreIgnored) {
    const auto out = feed({mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
                           mouseMotion(120, 100, SDL_TOUCH_MOUSEID),
                           mouseButton(SDL_MOUSEBUTTONUP, 120, 100, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
                           mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_RIGHT),
                           mouseButton(SDL_MOUSEBUTTONUP, 100, 100, SDL_BUTTON_RIGHT)});
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(translator.mouseHeld());
}

TEST_F(TranslatorTest, TouchesMadeUpFromTheMouseAreIgnored) {
    SDL_Event e = fingerEvent(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    // The same doubling the other way round: SDL marks touches it derives from the mouse with this
    // device id.
    e.tfinger.touchId = SDL_MOUSE_TOUCHID;
    EXPECT_TRUE(feed({e}).empty());
}

TEST_F(TranslatorTest, LosingFocusMidDragCancelsTheMouseFinger) {
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    const auto out = feed({mouseButton(SDL_MOUSEBUTTONDOWN, 50, 50), mouseMotion(60, 50), focus});
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[2].type, Type::FingerCancel);
    // The focus event carries no position, so the cancel repeats that of the last move, window
    // (60, 50) or drawable (121, 1819).
    EXPECT_EQ(out[2].position, out[1].position);
    EXPECT_FALSE(translator.mouseHeld());
}

struct KeyCase {
    const char* name;
    SDL_Scancode code;
    Key key;
};

// Combines the translator fixture with a parameter, so every key case starts with a fresh
// translator.
class KeyMapping : public TranslatorTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyMapping, DownAndUp) {
    // The second press has the repeat flag set and yields nothing, so three SDL events become two.
    const auto out = feed({keyEvent(SDL_KEYDOWN, GetParam().code), keyEvent(SDL_KEYDOWN, GetParam().code, 1),
                           keyEvent(SDL_KEYUP, GetParam().code)});
    ASSERT_EQ(out.size(), 2u) << "auto-repeat must not press the key again";
    EXPECT_EQ(out[0].type, Type::KeyDown);
    EXPECT_EQ(out[0].key, GetParam().key);
    EXPECT_EQ(out[1].type, Type::KeyUp);
}

// Several physical keys may share one engine key, as both Controls and both Enters do. The name
// becomes part of the test's name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Keys, KeyMapping,
                         ::testing::Values(KeyCase{"Escape", SDL_SCANCODE_ESCAPE, Key::Escape},
                                           KeyCase{"AndroidBack", SDL_SCANCODE_AC_BACK, Key::Escape},
                                           KeyCase{"Left", SDL_SCANCODE_LEFT, Key::LeftArrow},
                                           KeyCase{"Right", SDL_SCANCODE_RIGHT, Key::RightArrow},
                                           KeyCase{"Up", SDL_SCANCODE_UP, Key::UpArrow},
                                           KeyCase{"Down", SDL_SCANCODE_DOWN, Key::DownArrow},
                                           KeyCase{"Backspace", SDL_SCANCODE_BACKSPACE, Key::Backspace},
                                           KeyCase{"LeftControl", SDL_SCANCODE_LCTRL, Key::Control},
                                           KeyCase{"RightControl", SDL_SCANCODE_RCTRL, Key::Control},
                                           KeyCase{"Z", SDL_SCANCODE_Z, Key::Z}, KeyCase{"H", SDL_SCANCODE_H, Key::H},
                                           KeyCase{"S", SDL_SCANCODE_S, Key::S}, KeyCase{"T", SDL_SCANCODE_T, Key::T},
                                           KeyCase{"Return", SDL_SCANCODE_RETURN, Key::Enter},
                                           KeyCase{"KeypadEnter", SDL_SCANCODE_KP_ENTER, Key::Enter},
                                           KeyCase{"Space", SDL_SCANCODE_SPACE, Key::Space}),
                         [](const auto& info) { return std::string(info.param.name); });

// Ctrl+Z is wherever the layout puts the Z: the letter the key prints counts, not its place.
TEST_F(TranslatorTest, TheZIsTheLetterTheKeyboardPrints) {
    // A scancode names a place by its US label, a keycode the letter printed there. On AZERTY the
    // place called W prints Z and must act as Z, while the place called Z prints W and must yield
    // no event.
    const struct {
        const char* layout;
        SDL_Scancode code;
        SDL_Keycode sym;
        bool z;
    } cases[] = {{"QWERTY", SDL_SCANCODE_Z, SDLK_z, true},
                 {"AZERTY's Z", SDL_SCANCODE_W, SDLK_z, true},
                 {"AZERTY's W", SDL_SCANCODE_Z, SDLK_w, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        SDL_Event e = keyEvent(SDL_KEYDOWN, c.code);
        e.key.keysym.sym = c.sym;
        const auto out = feed({e});
        ASSERT_EQ(out.size(), c.z ? 1u : 0u);
        if (c.z) {
            EXPECT_EQ(out[0].key, Key::Z);
        }
    }
}

TEST_F(TranslatorTest, OtherKeysAreIgnored) {
    EXPECT_TRUE(feed({keyEvent(SDL_KEYDOWN, SDL_SCANCODE_A), keyEvent(SDL_KEYUP, SDL_SCANCODE_TAB)}).empty());
}

TEST_F(TranslatorTest, WheelNotchesFollowTheScrollDirection) {
    SDL_Event up{};
    up.type = SDL_MOUSEWHEEL;
    up.wheel.y = 1;
    up.wheel.preciseY = 1.0f;
    SDL_Event flipped = up;
    // With the flipped direction SDL's values are reversed, so the same y of 1 has to come out as
    // -1.
    flipped.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    SDL_Event sideways{};
    sideways.type = SDL_MOUSEWHEEL;
    sideways.wheel.x = 1;
    const auto out = feed({up, flipped, sideways});
    // The sideways notch has no vertical part and yields no event.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].type, Type::Wheel);
    EXPECT_FLOAT_EQ(out[0].wheel, 1.0f);
    EXPECT_FLOAT_EQ(out[1].wheel, -1.0f);
}

TEST_F(TranslatorTest, QuitEndsTheRun) {
    SDL_Event q{};
    q.type = SDL_QUIT;
    // Quitting is reported through the result's flag and not as an input event.
    EXPECT_TRUE(feed({q}).empty());
    EXPECT_TRUE(quit);
}

// The translated events fold into the engine's touches: a click is a tap, pressed in one
// frame and lifted in the next, at the right place.
TEST_F(TranslatorTest, AClickReachesTheEngineAsATap) {
    engine::Input input;
    for (const auto& e : feed({mouseButton(SDL_MOUSEBUTTONDOWN, 270, 480), mouseButton(SDL_MOUSEBUTTONUP, 270, 480)}))
        input.queue(e);
    // Press and release are both queued already, yet the first snapshot shows only the press. The
    // release waits for the second, or a fast click would never be seen as down.
    input.snapshot();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).phase, engine::TouchPhase::Began);
    EXPECT_TRUE(input.pointerDown());
    // The centre of the mouse's unit again: 270 * 2 + 1 = 541 across, and 480 * 2 + 1 = 961 from
    // the top.
    EXPECT_FLOAT_EQ(input.pointerPosition().x, 541.0f);
    EXPECT_FLOAT_EQ(input.pointerPosition().y, 1920.0f - 961.0f);
    input.snapshot();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).phase, engine::TouchPhase::Ended);
}

SDL_Event appEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

struct SuspendCase {
    const char* name;
    SDL_Event away;
    SDL_Event back;
};

// GoogleTest finds this by argument type and prints the name; otherwise it would dump the bytes of
// both events.
void PrintTo(const SuspendCase& c, std::ostream* os) { *os << c.name; }

class Suspending : public TranslatorTest, public ::testing::WithParamInterface<SuspendCase> {};

TEST_P(Suspending, AwayAndBack) {
    EXPECT_FALSE(translator.suspended());
    feed({GetParam().away});
    EXPECT_TRUE(translator.suspended());
    // Focus can arrive while the app is still away, so only the matching return event may end the
    // suspension.
    feed({windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_TRUE(translator.suspended()) << "focus alone does not bring the app back";
    feed({GetParam().back});
    EXPECT_FALSE(translator.suspended());
}

// The background cases pair each leaving event with a different returning one, showing that either
// foreground event is enough alone. A minimised window may likewise come back maximised without a
// restore event.
INSTANTIATE_TEST_SUITE_P(Events, Suspending,
                         ::testing::Values(SuspendCase{"WillEnterBackground", appEvent(SDL_APP_WILLENTERBACKGROUND),
                                                       appEvent(SDL_APP_DIDENTERFOREGROUND)},
                                           SuspendCase{"DidEnterBackground", appEvent(SDL_APP_DIDENTERBACKGROUND),
                                                       appEvent(SDL_APP_WILLENTERFOREGROUND)},
                                           SuspendCase{"Minimised", windowEvent(SDL_WINDOWEVENT_MINIMIZED),
                                                       windowEvent(SDL_WINDOWEVENT_RESTORED)},
                                           SuspendCase{"MinimisedThenMaximised", windowEvent(SDL_WINDOWEVENT_MINIMIZED),
                                                       windowEvent(SDL_WINDOWEVENT_MAXIMIZED)}),
                         [](const auto& info) { return std::string(info.param.name); });

// A desktop window can stay in view without focus, so losing it cancels a drag but does not
// suspend.
TEST_F(TranslatorTest, LosingFocusKeepsTheGameRunning) {
    feed({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_FALSE(translator.suspended());
}

TEST_F(TranslatorTest, MinimisedInTheBackgroundStaysSuspendedUntilBothAreOver) {
    // Being minimised and being in the background are separate reasons to suspend. The foreground
    // event clears only the second, so the window must also be restored; a single shared flag
    // would resume too early.
    feed({windowEvent(SDL_WINDOWEVENT_MINIMIZED), appEvent(SDL_APP_DIDENTERBACKGROUND),
          appEvent(SDL_APP_DIDENTERFOREGROUND)});
    EXPECT_TRUE(translator.suspended());
    feed({windowEvent(SDL_WINDOWEVENT_RESTORED)});
    EXPECT_FALSE(translator.suspended());
}

} // namespace
