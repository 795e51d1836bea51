#include "engine/backend/sdl/SdlFile.h"

#include <SDL2/SDL_rwops.h>

#include <system_error>

namespace engine {

namespace {

// A size to allocate up front; beyond it the text grows as it is read. A folder opened as
// a file can report a size of 2^63 - 1.
constexpr Sint64 kMostSizeTrusted = Sint64{64} << 20;

// Where the file system can look (the desktop), whether the path is a file; nothing to
// say where it cannot (an APK's assets).
std::optional<bool> regularFile(const std::filesystem::path& file) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status)) return std::nullopt;
    return std::filesystem::is_regular_file(status);
}

} // namespace

std::optional<std::string> readFileWithSdl(const std::filesystem::path& file) {
    if (regularFile(file) == false) return std::nullopt;
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) return std::nullopt;
    std::string out;
    const Sint64 size = SDL_RWsize(rw);
    if (size > 0 && size <= kMostSizeTrusted) out.resize(static_cast<std::size_t>(size));
    std::size_t got = 0;
    while (true) {
        if (got == out.size()) {
            // No asset is larger: a stream that goes on is refused, not read into memory.
            if (out.size() > static_cast<std::size_t>(kMostSizeTrusted)) {
                SDL_RWclose(rw);
                return std::nullopt;
            }
            out.resize(out.size() * 2 + 4096);
        }
        const std::size_t n = SDL_RWread(rw, out.data() + got, 1, out.size() - got);
        if (n == 0) break;
        got += n;
    }
    out.resize(got);
    SDL_RWclose(rw);
    return out;
}

bool fileExistsForSdl(const std::filesystem::path& file) {
    if (const std::optional<bool> regular = regularFile(file)) return *regular;
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) return false;
    SDL_RWclose(rw);
    return true;
}

} // namespace engine
