// The sound loader's WAV decoding on any bytes, on SDL's dummy sound device as the game's
// mixer opens it: it may refuse them, never crash, and a sound it accepts has its length.

#include "FuzzCheck.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cstdlib>

namespace {

bool openMixer() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_AUDIO) != 0) return false;
    return Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool mixer = openMixer();
    FUZZ_CHECK(mixer);
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1);
    if (chunk) {
        FUZZ_CHECK(chunk->abuf != nullptr || chunk->alen == 0);
        Mix_FreeChunk(chunk);
    }
    return 0;
}
