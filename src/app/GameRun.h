#pragma once

#include "app/CommandLine.h"

#include <iosfwd>
#include <optional>
#include <string>

namespace engine {
class Runtime;
}

namespace app {

// The run after the start scene has loaded: the script, then --frames, then the
// screenshot. In a window the game goes on playing after the script until the player
// quits or closes the window, unless --frames or --screenshot was given. Returns the exit
// status (0, 1: the screenshot could not be saved, 2: a bad script line); a failure is
// told on `err` as "quintaro: ...".
int runGame(engine::Runtime& runtime, const CommandLine& options, const std::optional<std::string>& script,
            std::ostream& out, std::ostream& err);

} // namespace app
