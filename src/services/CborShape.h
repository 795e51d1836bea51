#pragma once

#include "engine/Result.h"

#include <cstdint>
#include <vector>

namespace GameSettings {

// A look at the shape of CBOR bytes before they are decoded into a document: the JSON
// library's document builder recurses once per level of nesting and throws on a length
// that cannot be allocated (even when asked not to throw), so a damaged or crafted file
// could crash the game. Refused here: nesting deeper than kMaxDepth, an array or map that
// claims more items than there are bytes, and anything that is not well-formed CBOR.
class CborShape {
public:
    static constexpr int kMaxDepth = 16;

    static engine::Result<void> check(const std::vector<std::uint8_t>& bytes);
};

} // namespace GameSettings
