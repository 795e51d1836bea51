#include "engine/backend/sdl/SdlFile.h"

#include <SDL2/SDL_rwops.h>

namespace engine {

std::optional<std::string> readFileWithSdl(const std::filesystem::path& file) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) return std::nullopt;
    std::string out;
    const Sint64 size = SDL_RWsize(rw);
    if (size > 0) out.resize(static_cast<std::size_t>(size));
    std::size_t got = 0;
    while (true) {
        if (got == out.size()) out.resize(out.size() * 2 + 4096);
        const std::size_t n = SDL_RWread(rw, out.data() + got, 1, out.size() - got);
        if (n == 0) break;
        got += n;
    }
    out.resize(got);
    SDL_RWclose(rw);
    return out;
}

bool fileExistsForSdl(const std::filesystem::path& file) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) return false;
    SDL_RWclose(rw);
    return true;
}

} // namespace engine
