// The face atlas index on any text: it may refuse it, never crash; every face it accepts
// has a rectangle of finite numbers.

#include "FuzzCheck.h"

#include "engine/RenderDefs.h"
#include "scenes/render/BlockLook.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto atlas = scenes::parseFaceAtlas(fuzz::text(data, size));
    if (!atlas) {
        FUZZ_CHECK(!atlas.error().message.empty());
        return 0;
    }
    for (const auto& [path, rect] : atlas.value().pictures) {
        FUZZ_CHECK(!path.empty());
        for (int i = 0; i < 4; ++i) FUZZ_CHECK(!std::isnan(rect[i]));
    }
    return 0;
}
