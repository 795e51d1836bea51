/*
 * Turns a program's sources and the driver's identity into a file name, and saves and reloads the
 * driver's linked binary under that name. A caller makes a key with keyFor and tries load; on 0 it
 * links from source and can hand the result to store under the same key. Both sides agree on one
 * file layout: magic, identity length, identity, format, binary length, binary, with the numbers
 * in the machine's own byte order. Failures of files or driver are not reported: load answers 0,
 * store simply returns.
 */
#include "engine/backend/sdl/ProgramCache.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace engine {

namespace {

constexpr char kMagic[4] = {'Q', 'P', 'B', '1'};

// Continues from `h`, so several texts chain into one hash. The cast to unsigned keeps a character
// above 127 from sign-extending into the upper bits.
std::uint64_t fnv1a(std::uint64_t h, std::string_view text) {
    for (const char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ULL;
    }
    // Ends each part, so "ab" + "c" and "a" + "bc" differ.
    h ^= 0xff;
    return h * 0x100000001b3ULL;
}

// glGetString gives null on an error, and a std::string must not be built from null.
std::string glString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "";
}

// The count stays 0 if the query fails, which leaves the cache disabled.
int binaryFormats() {
    GLint n = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &n);
    return n;
}

template <class T>
void put(std::string& out, T value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Needs `at` no greater than in.size(): the subtraction is unsigned and would wrap. On false
// neither `at` nor `value` has changed.
template <class T>
bool take(const std::string& in, std::size_t& at, T& value) {
    if (in.size() - at < sizeof value) return false;
    std::memcpy(&value, in.data() + at, sizeof value);
    at += sizeof value;
    return true;
}

} // namespace

ProgramCache::ProgramCache(std::filesystem::path folder)
    : ProgramCache(std::move(folder), glString(GL_VENDOR) + "\n" + glString(GL_RENDERER) + "\n" + glString(GL_VERSION),
                   binaryFormats()) {}

ProgramCache::ProgramCache(std::filesystem::path folder, std::string driverIdentity, int formats)
    : folder_(std::move(folder)), identity_(std::move(driverIdentity)), formats_(formats) {}

// 16 hex digits, padded with zeros, and the closing null fill the 17 characters: a hash of 0x1a
// gives "000000000000001a".
std::string ProgramCache::keyFor(std::string_view vertex, std::string_view fragment, std::string_view defines) const {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (const std::string_view part : {std::string_view(identity_), vertex, fragment, defines}) h = fnv1a(h, part);
    char name[17];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(h));
    return name;
}

GLuint ProgramCache::load(const std::string& key) const {
    if (!enabled()) return 0;
    const std::filesystem::path file = fileFor(key);
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    // A missing file ends here too, through the error code.
    if (ec || size > kLargestFile) return 0;
    std::ifstream in(file, std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The identity is kept whole beside the key's hash: a collision never feeds the driver
    // another driver's binary.
    std::size_t at = sizeof kMagic;
    std::uint32_t identityLength = 0, format = 0, length = 0;
    // The order matters: each length is checked against the bytes left before `at` moves past it.
    // The last test wants an exact fit, so a file with bytes cut off or added fails. With an
    // identity of 30 bytes and a binary of 1000, the file has 4 + 4 + 30 + 4 + 4 + 1000 = 1046.
    const bool readable = data.size() >= sizeof kMagic && std::memcmp(data.data(), kMagic, sizeof kMagic) == 0 &&
                          take(data, at, identityLength) && data.size() - at >= identityLength &&
                          data.compare(at, identityLength, identity_) == 0 && (at += identityLength, true) &&
                          take(data, at, format) && take(data, at, length) && data.size() - at == length;
    if (!readable) {
        std::filesystem::remove(file, ec);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glProgramBinary(program, format, data.data() + at, static_cast<GLsizei>(length));
    // A driver that refuses the binary says so through the link status, as after an ordinary link.
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    glDeleteProgram(program);
    std::filesystem::remove(file, ec);
    return 0;
}

void ProgramCache::store(const std::string& key, GLuint program) const {
    if (!enabled()) return;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0 || static_cast<std::uintmax_t>(length) > kLargestFile) return;
    std::vector<char> binary(static_cast<std::size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &format, binary.data());
    // `written`, not the length asked for, is what goes into the file, since load compares it with
    // the bytes that follow.
    if (written <= 0) return;
    std::string data(kMagic, sizeof kMagic);
    put(data, static_cast<std::uint32_t>(identity_.size()));
    data += identity_;
    put(data, static_cast<std::uint32_t>(format));
    put(data, static_cast<std::uint32_t>(written));
    data.append(binary.data(), static_cast<std::size_t>(written));
    // Written aside and moved in: a start that ends mid-write leaves no half a binary.
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const std::filesystem::path file = fileFor(key), part = fileFor(key + ".part");
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        if (!out) {
            std::filesystem::remove(part, ec);
            return;
        }
    }
    // The inner block has closed the stream by now. Both names lie in the same folder, so the move
    // stays within one file system and replaces an older file of this key.
    std::filesystem::rename(part, file, ec);
    if (ec) std::filesystem::remove(part, ec);
}

} // namespace engine
