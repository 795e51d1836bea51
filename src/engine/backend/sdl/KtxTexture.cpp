/*
 * Loads ETC2 pictures from KTX 1.1 files straight into GL textures, without decoding them. loadKtx
 * reads the head, has readKtxHeader check it against the driver's size limit, and then uploads the
 * levels one after another from the same stream. Which formats are accepted is decided beforehand
 * from the driver's list, the renderer's name and an environment setting. Sizes in the file are
 * compared with sizes computed here before they are used to read level data.
 */
#include "engine/backend/sdl/KtxTexture.h"

#include "engine/backend/sdl/GraphicsMemory.h"
#include "engine/backend/sdl/Mipmaps.h"
#include "engine/backend/sdl/TextureCache.h"

#include <SDL2/SDL_rwops.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>

namespace engine {

namespace {

constexpr std::uint8_t kKtxIdentifier[12] = {0xAB, 0x4B, 0x54, 0x58, 0x20, 0x31, 0x31, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A};
constexpr GLenum kRgb8Etc2 = 0x9274;
constexpr GLenum kRgba8Etc2Eac = 0x9278;
// Key/value entries beyond this are not a texture of ours: the file is refused before
// anything that large is read.
constexpr std::uint32_t kLargestKeyValues = 64 * 1024;

// Assembles the word byte by byte, lowest first, so the result depends neither on the machine's
// byte order nor on alignment.
std::uint32_t word32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::string hex(std::uint32_t v) {
    std::ostringstream out;
    out << "0x" << std::hex << v;
    return out.str();
}

// "x0 y0 x1 y1" within the picture, or nothing.
std::optional<OpaqueBounds> parseOpaque(const std::string& value, int width, int height) {
    std::istringstream in(value);
    OpaqueBounds b;
    if (!(in >> b.x0 >> b.y0 >> b.x1 >> b.y1)) return std::nullopt;
    // The far edges are exclusive, so x1 may equal the width. Equal edges pass as well and give an
    // empty rectangle.
    if (b.x0 < 0 || b.y0 < 0 || b.x1 > width || b.y1 > height || b.x0 > b.x1 || b.y0 > b.y1) return std::nullopt;
    return b;
}

struct RwReader {
    SDL_RWops* file;
    // A short read counts as a failure; the stream stays the caller's to close.
    bool read(void* into, std::size_t bytes) const { return SDL_RWread(file, into, 1, bytes) == bytes; }
};

} // namespace

bool CompressedFormats::takes(GLenum format) const {
    return (format == kRgb8Etc2 && rgb8Etc2) || (format == kRgba8Etc2Eac && rgba8Etc2Eac);
}

// Needs a current GL context, as it asks the driver for its list.
CompressedFormats CompressedFormats::ofContext() {
    GLint count = 0;
    glGetIntegerv(GL_NUM_COMPRESSED_TEXTURE_FORMATS, &count);
    CompressedFormats formats;
    if (count <= 0) return formats;
    std::vector<GLint> listed(static_cast<std::size_t>(count));
    glGetIntegerv(GL_COMPRESSED_TEXTURE_FORMATS, listed.data());
    for (const GLint f : listed) {
        // The list comes in no set order, so a format once found must stay found while the rest is
        // walked.
        formats.rgb8Etc2 = formats.rgb8Etc2 || f == static_cast<GLint>(kRgb8Etc2);
        formats.rgba8Etc2Eac = formats.rgba8Etc2Eac || f == static_cast<GLint>(kRgba8Etc2Eac);
    }
    return formats;
}

// "always" skips the renderer check but still yields only what the driver offers. Text other than
// "always" and "never" counts as no override, and then a software renderer gets no compressed
// formats.
CompressedFormats chooseCompressedFormats(CompressedFormats offered, std::string_view renderer,
                                          std::string_view override) {
    if (override == "always") return offered;
    if (override == "never") return {};
    for (const std::string_view software : {"llvmpipe", "softpipe", "SwiftShader"})
        if (renderer.find(software) != std::string_view::npos) return {};
    return offered;
}

CompressedFormats compressedFormatsToUse() {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* override = std::getenv("QUINTARO_COMPRESSED_TEXTURES");
    // Both pointers may be null, and a string_view cannot be built from null, hence the empty
    // strings.
    return chooseCompressedFormats(CompressedFormats::ofContext(), renderer ? renderer : "", override ? override : "");
}

// Storage is in 4x4 blocks and a partial block counts as whole: 10x6 takes 3 x 2 = 6 blocks, which
// is 48 bytes at 8 per block or 96 at 16.
std::int64_t etc2LevelBytes(GLenum format, int width, int height) {
    const std::int64_t blocks = static_cast<std::int64_t>((width + 3) / 4) * ((height + 3) / 4);
    return blocks * (format == kRgb8Etc2 ? 8 : 16);
}

// Works on bytes already in memory and touches neither the file nor GL. `head` must hold the fixed
// head and the key/value entries; `largest` is the longest side allowed.
Result<KtxHeader> readKtxHeader(const std::vector<std::uint8_t>& head, int largest) {
    if (head.size() < kKtxFixedHead || std::memcmp(head.data(), kKtxIdentifier, sizeof kKtxIdentifier) != 0)
        return Error{"not a KTX 1.1 file"};
    const std::uint8_t* p = head.data() + 12;
    // Words are counted from the end of the 12-byte identifier, so field(12) lies at bytes 60 to
    // 63.
    const auto field = [&](int i) { return word32(p + static_cast<std::ptrdiff_t>(i) * 4); };
    if (field(0) != 0x04030201) return Error{"written in the other byte order"};
    KtxHeader h;
    h.format = field(4);
    // In KTX 1.1 a zero type and a zero format mark compressed data; the internal format in
    // field(4) then says which kind.
    if (field(1) != 0 || field(3) != 0 || (h.format != kRgb8Etc2 && h.format != kRgba8Etc2Eac))
        return Error{"not an ETC2 texture (format " + hex(h.format) + ")"};
    const std::uint32_t width = field(6), height = field(7);
    // Compared while still unsigned, so a huge value is refused here instead of turning negative
    // in the cast to int.
    if (width == 0 || height == 0 || width > static_cast<std::uint32_t>(largest) ||
        height > static_cast<std::uint32_t>(largest))
        return Error{"the picture is " + std::to_string(width) + "x" + std::to_string(height) + ", outside 1.." +
                     std::to_string(largest)};
    h.width = static_cast<int>(width);
    h.height = static_cast<int>(height);
    if (field(8) != 0 || field(9) != 0 || field(10) != 1) return Error{"not a single 2D picture"};
    const std::uint32_t levels = field(11);
    if (levels == 0 || levels > static_cast<std::uint32_t>(levelCount(h.width, h.height, 1000)))
        return Error{std::to_string(levels) + " levels for a picture of that size"};
    h.levels = static_cast<int>(levels);
    const std::uint32_t keyValueBytes = field(12);
    if (keyValueBytes > kLargestKeyValues) return Error{"its key/value entries are too large"};
    h.levelsAt = kKtxFixedHead + keyValueBytes;
    if (head.size() < h.levelsAt) return Error{"the file ends inside its key/value entries"};
    for (std::size_t at = kKtxFixedHead; at + 4 <= h.levelsAt;) {
        const std::uint32_t size = word32(head.data() + at);
        at += 4;
        // Subtracting on the right avoids a sum that could overflow; the loop condition guarantees
        // that `at` has not passed levelsAt.
        if (size > h.levelsAt - at) return Error{"a key/value entry runs past its end"};
        const std::string entry(reinterpret_cast<const char*>(head.data() + at), size);
        // Entries are padded to 4 bytes, so a size of 13 advances by 16. Padding that leads past
        // the end just finishes the loop.
        at += (static_cast<std::size_t>(size) + 3) / 4 * 4;
        const std::size_t split = entry.find('\0');
        if (split == std::string::npos || entry.compare(0, split, "opaque") != 0) continue;
        // The value ends at the next zero byte, or at the entry's end if there is none. In
        // "opaque", zero, "0 0 10 6", zero, the split is 6 and the next zero 15, giving 15 - 6 - 1
        // = 8 characters.
        const std::string value = entry.substr(split + 1, entry.find('\0', split + 1) - split - 1);
        const auto opaque = parseOpaque(value, h.width, h.height);
        if (!opaque) return Error{"its opaque entry \"" + value + "\" is not a rectangle of the picture"};
        h.opaque = *opaque;
    }
    return h;
}

// Needs a current GL context and a stream standing at the start of the KTX data. On success the
// caller gets the texture and has to delete it.
Result<GlTexture> loadKtx(SDL_RWops* file, int maxLevel, const CompressedFormats& formats) {
    const RwReader in{file};
    std::vector<std::uint8_t> head(kKtxFixedHead);
    if (!in.read(head.data(), head.size())) return Error{"the file ends inside its head"};
    // The key/value entries follow the fixed head; their length is the head's last word.
    const std::uint32_t keyValueBytes = word32(head.data() + kKtxFixedHead - 4);
    if (keyValueBytes <= kLargestKeyValues) {
        head.resize(kKtxFixedHead + keyValueBytes);
        // Cutting the head back lets readKtxHeader report the truncated entries. An oversized
        // length is likewise left for it to refuse, with nothing more read.
        if (!in.read(head.data() + kKtxFixedHead, keyValueBytes)) head.resize(kKtxFixedHead);
    }
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    Result<KtxHeader> header = readKtxHeader(head, largest);
    if (!header) return header.error();
    const KtxHeader& h = header.value();
    if (!formats.takes(h.format)) return Error{"this driver does not take its format (" + hex(h.format) + ")"};
    // Levels are stored from the largest down, so the ones beyond maxLevel are simply not read.
    const int levels = std::min(h.levels, levelCount(h.width, h.height, maxLevel));

    // Empties errors left by earlier calls, so that the check after the uploads speaks only for
    // this texture.
    while (glGetError() != GL_NO_ERROR) {
    }
    GlTexture t;
    t.width = h.width;
    t.height = h.height;
    t.opaque = h.opaque;
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    // Fixes the size, format and level count of the storage; the uploads below can only fill it.
    glTexStorage2D(GL_TEXTURE_2D, levels, h.format, h.width, h.height);
    std::int64_t bytes = 0;
    for (int level = 0, w = h.width, hh = h.height; level < levels; ++level) {
        bytes += etc2LevelBytes(h.format, w, hh);
        w = std::max(1, w / 2);
        hh = std::max(1, hh / 2);
    }
    GraphicsMemory::shared().allocated(GraphicsMemory::Kind::Texture, t.id, bytes);
    // From here on a texture object exists, so failures leave through this lambda, which deletes
    // it.
    const auto fail = [&](std::string why) -> Result<GlTexture> {
        deleteTexture(t);
        return Error{std::move(why)};
    };
    std::vector<std::uint8_t> blocks;
    for (int level = 0, w = h.width, hh = h.height; level < levels; ++level) {
        std::uint8_t sizeWord[4];
        if (!in.read(sizeWord, 4)) return fail("the file ends before level " + std::to_string(level));
        const std::int64_t expected = etc2LevelBytes(h.format, w, hh);
        // The size must match exactly, since `expected` sets both how much is read and how much GL
        // takes from the buffer. No padding is skipped between levels because ETC2 sizes are
        // multiples of 8.
        if (word32(sizeWord) != expected)
            return fail("level " + std::to_string(level) + " holds " + std::to_string(word32(sizeWord)) +
                        " bytes, not " + std::to_string(expected));
        blocks.resize(static_cast<std::size_t>(expected));
        if (!in.read(blocks.data(), blocks.size())) return fail("the file ends inside level " + std::to_string(level));
        glCompressedTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, w, hh, h.format, static_cast<GLsizei>(expected),
                                  blocks.data());
        // Sides halve rounding down and stop at 1, as GL sizes its levels: 10x6, 5x3, 2x1, 1x1.
        w = std::max(1, w / 2);
        hh = std::max(1, hh / 2);
    }
    if (const GLenum error = glGetError(); error != GL_NO_ERROR)
        return fail("the driver refused its levels (GL error " + hex(error) + ")");
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    // A single level gets a filter without mipmaps, because GL's default minifying filter expects
    // them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, levels > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    return t;
}

} // namespace engine
