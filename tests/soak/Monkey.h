#pragma once

#include "Session.h"

#include <cstdint>
#include <random>

namespace soak {

// What the monkey saw.
struct MonkeyCounts {
    long long actions = 0;
    long long scenes = 0; // scene changes seen
    long long games = 0;  // play scenes entered
    long long won = 0;    // win dialogs reached
    long long lost = 0;   // lose dialogs reached
    long long quits = 0;  // the game quit (the quit dialog); a new session follows
};

// Random input to whatever scene is up: taps anywhere and on the scene's own objects,
// swipes, slow drags, two-finger touches, the back key and the arrows, with waits of
// random length between them, so scene changes, slides, turns, dialogs and adverts are
// hit at any moment of their course.
class Monkey {
public:
    Monkey(Session& session, std::uint64_t seed, MonkeyCounts& counts)
        : session_(&session), random_(seed), counts_(&counts) {}

    // Sends `actions` actions, or fewer when the game quits.
    void run(int actions);

private:
    void act();
    engine::Vec2 anywhere();
    // The screen point of a random active object of the scene, when one can be found.
    std::optional<engine::Vec2> onAnObject();
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    Session* session_;
    std::mt19937_64 random_;
    MonkeyCounts* counts_;
};

} // namespace soak
