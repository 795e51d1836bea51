// The head of a KTX texture file on any bytes: it may refuse them, never crash nor read past
// them, and a head it accepts describes a picture the driver could take, its levels after it.

#include "FuzzCheck.h"

#include "engine/backend/sdl/KtxTexture.h"
#include "engine/backend/sdl/Mipmaps.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr int kLargest = 16384;
    const std::vector<std::uint8_t> bytes(data, data + size);
    const engine::Result<engine::KtxHeader> header = engine::readKtxHeader(bytes, kLargest);
    if (!header) {
        FUZZ_CHECK(!header.error().message.empty());
        return 0;
    }
    const engine::KtxHeader& h = header.value();
    FUZZ_CHECK(h.width >= 1 && h.width <= kLargest && h.height >= 1 && h.height <= kLargest);
    FUZZ_CHECK(h.levels >= 1 && h.levels <= engine::levelCount(h.width, h.height, 1000));
    FUZZ_CHECK(h.levelsAt >= engine::kKtxFixedHead && h.levelsAt <= size);
    FUZZ_CHECK(h.opaque.x0 >= 0 && h.opaque.y0 >= 0 && h.opaque.x1 <= h.width && h.opaque.y1 <= h.height);
    FUZZ_CHECK(engine::etc2LevelBytes(h.format, h.width, h.height) > 0);
    return 0;
}
