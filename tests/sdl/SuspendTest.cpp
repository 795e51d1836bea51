/*
 * Pushes app and window events into SDL's queue and lets the runtime's next frame read them, to
 * see which ones stop game time. Each test first shows a scene, which already runs one frame, then
 * takes its readings and compares them after three more frames. Going to the background or being
 * minimised must freeze the clock and the updates until the matching event; losing focus must not.
 */
#include "SdlFixture.h"

#include <SDL2/SDL.h>

#include <ostream>

namespace {

struct Counter : engine::Component {
    int updates = 0;
    void update() override { ++updates; }
};

SDL_Event sdlEvent(Uint32 type, Uint8 windowEvent = 0) {
    SDL_Event e{};
    e.type = type;
    e.window.event = windowEvent;
    return e;
}

struct AwayCase {
    const char* name;
    SDL_Event away;
    SDL_Event back;
};

// GoogleTest finds this by argument lookup; without it a failure would dump the bytes of both
// events.
void PrintTo(const AwayCase& c, std::ostream* os) { *os << c.name; }

// The real platform reading events from SDL's queue, as the device would deliver them.
class SuspendThroughSdl : public sdl_testing::SdlRenderFixture, public ::testing::WithParamInterface<AwayCase> {};

TEST_P(SuspendThroughSdl, GameTimeStandsStillUntilTheAppIsBack) {
    Counter* counter = nullptr;
    show([&](engine::Scene& s) { counter = &s.createObject("counter").addComponent<Counter>(); });
    const double before = runtime().time().timeExact();
    const int updates = counter->updates;

    // Copied because the parameter is const and SDL_PushEvent takes a plain pointer; it returns 1
    // only when the event was queued.
    SDL_Event away = GetParam().away;
    ASSERT_EQ(SDL_PushEvent(&away), 1);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(runtime().frame());
    EXPECT_TRUE(runtime().suspended());
    // Exact equality on a double is meant: a suspended frame must add nothing at all.
    EXPECT_EQ(runtime().time().timeExact(), before);
    EXPECT_EQ(counter->updates, updates);

    SDL_Event back = GetParam().back;
    ASSERT_EQ(SDL_PushEvent(&back), 1);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(runtime().frame());
    EXPECT_FALSE(runtime().suspended());
    // Three frames of 1/60 s give 0.05 s, so the frame that reads the return event already counts
    // and the time away is not made up.
    EXPECT_NEAR(runtime().time().timeExact() - before, 3.0 / 60.0, 1e-9);
    EXPECT_EQ(counter->updates, updates + 3);
}

INSTANTIATE_TEST_SUITE_P(Events, SuspendThroughSdl,
                         ::testing::Values(AwayCase{"Background", sdlEvent(SDL_APP_DIDENTERBACKGROUND),
                                                    sdlEvent(SDL_APP_DIDENTERFOREGROUND)},
                                           AwayCase{"Minimised", sdlEvent(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED),
                                                    sdlEvent(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED)}),
                         [](const auto& info) { return std::string(info.param.name); });

class FocusThroughSdl : public sdl_testing::SdlRenderFixture {};

TEST_F(FocusThroughSdl, LostFocusKeepsGameTimeRunning) {
    show([](engine::Scene& s) { s.createObject("empty"); });
    const double before = runtime().time().timeExact();
    SDL_Event lost = sdlEvent(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_EQ(SDL_PushEvent(&lost), 1);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(runtime().frame());
    EXPECT_FALSE(runtime().suspended());
    EXPECT_NEAR(runtime().time().timeExact() - before, 3.0 / 60.0, 1e-9);
}

} // namespace
