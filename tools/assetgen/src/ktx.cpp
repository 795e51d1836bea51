/*
 * Packs already compressed mip levels into the bytes of one KTX file in memory: the identifier,
 * thirteen 32-bit header words, the key/value block, then each level behind its byte count. The
 * pairs are built in a buffer of their own first, since the header has to give their total length
 * before they appear. Padding looks at the size of the whole vector, so it works only because each
 * part before it ends on a multiple of four.
 */
#include "ktx.h"

namespace ktx {

namespace {

constexpr std::uint8_t kIdentifier[12] = {0xAB, 0x4B, 0x54, 0x58, 0x20, 0x31, 0x31, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::uint32_t kRgb8Etc2 = 0x9274;
constexpr std::uint32_t kRgba8Etc2Eac = 0x9278;
constexpr std::uint32_t kRgb = 0x1907;
constexpr std::uint32_t kRgba = 0x1908;

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    // Written in this machine's order (little-endian), as the endianness word tells.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void pad4(std::vector<std::uint8_t>& out) {
    while (out.size() % 4 != 0) out.push_back(0);
}

} // namespace

std::vector<std::uint8_t> write(etc2::Format format, const std::vector<Level>& levels,
                                const std::vector<std::pair<std::string, std::string>>& keys) {
    std::vector<std::uint8_t> pairs;
    for (const auto& [key, value] : keys) {
        // Counts both zero bytes but not the padding: "ab" with "c" gives 5, though the text then
        // fills 8 bytes.
        const auto size = static_cast<std::uint32_t>(key.size() + 1 + value.size() + 1);
        put32(pairs, size);
        pairs.insert(pairs.end(), key.begin(), key.end());
        pairs.push_back(0);
        pairs.insert(pairs.end(), value.begin(), value.end());
        pairs.push_back(0);
        pad4(pairs);
    }
    const bool rgb = format == etc2::Format::Rgb8;
    std::vector<std::uint8_t> out(kIdentifier, kIdentifier + 12);
    put32(out, 0x04030201);
    put32(out, 0); // glType: compressed
    put32(out, 1); // glTypeSize
    put32(out, 0); // glFormat: compressed
    put32(out, rgb ? kRgb8Etc2 : kRgba8Etc2Eac);
    put32(out, rgb ? kRgb : kRgba);
    // An empty list still gives a header, with zero width, height and level count.
    put32(out, static_cast<std::uint32_t>(levels.empty() ? 0 : levels[0].width));
    put32(out, static_cast<std::uint32_t>(levels.empty() ? 0 : levels[0].height));
    put32(out, 0); // depth
    put32(out, 0); // array elements
    put32(out, 1); // faces
    put32(out, static_cast<std::uint32_t>(levels.size()));
    put32(out, static_cast<std::uint32_t>(pairs.size()));
    out.insert(out.end(), pairs.begin(), pairs.end());
    for (const Level& level : levels) {
        // The count leaves out the padding that follows the blocks.
        put32(out, static_cast<std::uint32_t>(level.blocks.size()));
        out.insert(out.end(), level.blocks.begin(), level.blocks.end());
        pad4(out);
    }
    return out;
}

} // namespace ktx
