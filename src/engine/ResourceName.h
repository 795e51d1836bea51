#pragma once

#include "engine/Result.h"

#include <string>
#include <string_view>

namespace engine {

// A name from outside the assets (a stored catalogue's file name, a language from the
// command line) that the game joins into a resource path such as "Levels/" + name. It
// must stay a plain name in that folder: a separator ('/' or '\'), "..", a NUL or any
// other control character is refused with the reason. An empty name is left to the
// caller: it names no file.
Result<void> checkResourceName(std::string_view name);

// The name as a log line can show it: in quotes, control characters as \xNN, cut short
// after 60 characters.
std::string quotedName(std::string_view name);

} // namespace engine
