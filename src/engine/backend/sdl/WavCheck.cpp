#include "engine/backend/sdl/WavCheck.h"

#include <SDL2/SDL_endian.h>
#include <SDL2/SDL_rwops.h>

#include <cstring>

namespace engine {

namespace {

// A RIFF file of more chunks than this before its data is not a sound of ours.
constexpr int kMostChunks = 64;

Uint32 littleEndian(const unsigned char* bytes) {
    Uint32 value = 0;
    std::memcpy(&value, bytes, sizeof value);
    return SDL_SwapLE32(value);
}

} // namespace

std::optional<std::string> wavHeaderProblem(SDL_RWops* source) {
    const Sint64 start = SDL_RWtell(source);
    const Sint64 size = SDL_RWsize(source);
    if (start < 0 || size < 0) return std::nullopt; // a stream that cannot say: left to the loader
    const auto back = [&](std::optional<std::string> answer) {
        SDL_RWseek(source, start, RW_SEEK_SET);
        return answer;
    };
    unsigned char head[12];
    const std::size_t got = SDL_RWread(source, head, 1, sizeof head);
    if (got >= 4 && std::memcmp(head, "OggS", 4) == 0) return back(std::nullopt); // streamed, not sized
    Sint64 at = start;
    if (got == sizeof head && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0) {
        at += 12;
    } else if (got >= 4 && std::memcmp(head, "WAVE", 4) == 0) {
        at += 4; // SDL also reads a wave whose RIFF header is missing
    } else {
        // The mixer would guess at other formats, some of which it sizes from their headers.
        return back(std::string("it is neither a WAV nor an Ogg sound"));
    }
    if (SDL_RWseek(source, at, RW_SEEK_SET) < 0) return back(std::nullopt);
    for (int n = 0; n < kMostChunks; ++n) {
        unsigned char chunk[8];
        if (SDL_RWread(source, chunk, 1, sizeof chunk) != sizeof chunk) return back(std::nullopt);
        at += 8;
        const Sint64 length = littleEndian(chunk + 4);
        if (length > size - at)
            return back("its \"" + std::string(reinterpret_cast<const char*>(chunk), 4) + "\" chunk claims " +
                        std::to_string(length) + " bytes, more than the " + std::to_string(size - at) +
                        " left in the file");
        if (std::memcmp(chunk, "data", 4) == 0) return back(std::nullopt);
        at += length + (length & 1);
        if (SDL_RWseek(source, at, RW_SEEK_SET) < 0) return back(std::nullopt);
    }
    return back("more than " + std::to_string(kMostChunks) + " chunks before its sound data");
}

} // namespace engine
