#pragma once

#include "Session.h"

#include <cstdint>
#include <random>
#include <string>

class levelBuild;

namespace soak {

// One game the bot is asked to play: a layout of the catalogue (its index in the list of
// its mode), the skin, and whether it is reached through free play or the campaign map.
struct GameChoice {
    bool singleSided = false;
    int index = 0;
    bool summerSkin = false; // gui_switcher1
    bool campaign = false;
    std::string describe() const;
};

enum class Outcome { Won, Lost, Abandoned, Failed };

// Plays real games through the real scenes as a player would: from the main menu to the
// new-game screen (mode and skin switches, the carousel) or to the map, then on the board
// it taps free pairs, turns the board when a block of the pair lies on the other face,
// asks for the hint now and then and when no pair faces it, and shuffles when no pair is
// left. After a win it checks what the game stored: the solved mark in the settings file
// (free play) or "CompletedLevels" (campaign).
class Bot {
public:
    Bot(Session& session, std::uint64_t seed) : session_(&session), random_(seed) {}

    Outcome play(const GameChoice& choice);

private:
    bool toMainMenu();
    bool toFreePlay(const GameChoice& choice);
    bool toCampaign(const GameChoice& choice);
    Outcome playBoard(const GameChoice& choice);
    // One move on the board; false when the bot found nothing to do this time.
    bool move(levelBuild& game);
    bool takePair(levelBuild& game, int first, int second);
    bool tapBlock(levelBuild& game, int index);
    bool turnBoard(levelBuild& game);
    bool closeAdvert();
    void checkStoredWin(const GameChoice& choice);
    bool leaveResult();
    bool chance(double p) { return std::bernoulli_distribution(p)(random_); }
    void fault(const std::string& what);

    Session* session_;
    std::mt19937_64 random_;
    std::string game_;     // the game being played, for messages
    int campaignNode_ = 0; // the map node being played
};

} // namespace soak
