#pragma once

#include <optional>
#include <string>

struct SDL_RWops;

namespace engine {

// Why a sound file is not loaded: a WAV whose chunks claim more bytes than the file holds (a
// damaged or hostile header: SDL's loader would allocate what the header claims, up to
// 4 GiB), or a file that is neither a WAV nor an Ogg sound (the mixer would guess at its
// format). Nothing for a whole WAV and for any Ogg file, which is decoded as a stream.
// `source` is read from where it stands and sought back there.
std::optional<std::string> wavHeaderProblem(SDL_RWops* source);

} // namespace engine
