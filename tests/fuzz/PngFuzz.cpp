// The row-by-row PNG decoder on any bytes, as the texture loader drives it: it may refuse
// them, never crash; a picture it opens has a size from 1, and its rows read until the last
// or a fault, which says why.

#include "FuzzCheck.h"

#include "engine/backend/sdl/PngRows.h"

#include <SDL2/SDL_rwops.h>

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0; // SDL gives no stream of nothing
    SDL_RWops* source = SDL_RWFromConstMem(data, static_cast<int>(size));
    FUZZ_CHECK(source != nullptr);
    if (engine::PngRows::isPng(source)) {
        engine::PngRows png;
        if (png.open(source)) {
            FUZZ_CHECK(png.width() > 0 && png.height() > 0);
            // The texture loader's own bound on a picture; past it nothing is decoded.
            if (static_cast<long long>(png.width()) * png.height() <= (1LL << 22) && !png.interlaced()) {
                std::vector<unsigned char> row(static_cast<std::size_t>(png.width()) * 4);
                for (int y = 0; y < png.height(); ++y)
                    if (!png.readRow(row.data())) {
                        FUZZ_CHECK(png.error() != nullptr);
                        break;
                    }
            }
        } else {
            FUZZ_CHECK(png.error() != nullptr);
        }
    }
    SDL_RWclose(source);
    return 0;
}
