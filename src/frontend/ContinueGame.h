#pragma once

#include "services/ResumeFile.h"

#include <optional>

namespace engine {
class Component;
}

namespace frontend {

// The game kept in "game.resume" when it can be played on: the file reads well and its
// layout still exists with the same blocks. Otherwise nothing, with one log line for a
// file that cannot be used (an unreadable one is kept aside as "game.resume.bad").
std::optional<GameSettings::SavedGame> continuableGame(const engine::Component& caller);

// Puts the shared state as the kept game was started (mode, skin, the free-play choice
// with the stored catalogue, or the campaign node) and hands the game to the play scene's
// set-up.
void prepareToContinue(const engine::Component& caller, GameSettings::SavedGame game);

} // namespace frontend
