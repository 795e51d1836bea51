#pragma once

#include <optional>
#include <string>

struct SDL_RWops;

namespace engine {

// A RIFF/WAVE file whose chunks claim more bytes than the file holds (a damaged or hostile
// header: SDL's loader would allocate what the header claims, up to 4 GiB) says why here;
// any other file (a sound of another kind, a sound whose header is whole) gives nothing.
// `source` is read from where it stands and sought back there.
std::optional<std::string> wavHeaderProblem(SDL_RWops* source);

} // namespace engine
