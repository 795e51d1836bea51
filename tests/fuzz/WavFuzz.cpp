// The sound loader's WAV decoding on any bytes, on SDL's dummy sound device as the game's
// mixer opens it, after the game's header check: it may refuse them, never crash nor take
// the memory a header claims, and a sound it accepts has its length.

#include "FuzzCheck.h"

#include "engine/backend/sdl/WavCheck.h"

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
    if (size == 0) return 0; // SDL gives no stream of nothing
    SDL_RWops* source = SDL_RWFromConstMem(data, static_cast<int>(size));
    FUZZ_CHECK(source != nullptr);
    // As the game loads a sound: the header checked first, then the loader.
    if (engine::wavHeaderProblem(source)) {
        SDL_RWclose(source);
        return 0;
    }
    Mix_Chunk* chunk = Mix_LoadWAV_RW(source, 0);
    SDL_RWclose(source);
    if (chunk) {
        FUZZ_CHECK(chunk->abuf != nullptr || chunk->alen == 0);
        Mix_FreeChunk(chunk);
    }
    return 0;
}
