#pragma once

// KTX 1.1 files of ETC2 textures: one face, one layer, every mip level in order.

#include "etc2.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ktx {

struct Level {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> blocks; // etc2::imageBytes(width, height, format) bytes
};

// The bytes of a KTX 1.1 file holding `levels` (level 0 first) in `format`, with the
// key/value pairs `keys` (each written as key, a zero byte, the value, a zero byte).
std::vector<std::uint8_t> write(etc2::Format format, const std::vector<Level>& levels,
                                const std::vector<std::pair<std::string, std::string>>& keys);

} // namespace ktx
