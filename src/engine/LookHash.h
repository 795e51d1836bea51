#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace engine {

// A running 64-bit hash of what the renderer draws (the scenes' draw lists, DrawList.h): a
// frame whose hash equals the last drawn one's would draw the same picture, so it need not
// be drawn.
class LookHash {
public:
    template <class T>
    requires std::is_trivially_copyable_v<T>
    void add(const T& value) { addBytes(&value, sizeof(T)); }
    void add(std::string_view text) {
        add(text.size());
        addBytes(text.data(), text.size());
    }
    void add(const char* text) { add(std::string_view(text)); }
    void add(const std::string& text) { add(std::string_view(text)); }

    std::uint64_t value() const { return mix(h_ ^ length_); }

private:
    static std::uint64_t mix(std::uint64_t x) {
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdULL;
        x ^= x >> 33;
        x *= 0xc4ceb9fe1a85ec53ULL;
        return x ^ (x >> 33);
    }
    void addBytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        length_ += n;
        for (; n >= 8; n -= 8, p += 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            h_ = (h_ ^ mix(word)) * 0x9e3779b97f4a7c15ULL;
        }
        if (n) {
            std::uint64_t word = 0;
            std::memcpy(&word, p, n);
            h_ = (h_ ^ mix(word ^ (static_cast<std::uint64_t>(n) << 56))) * 0x9e3779b97f4a7c15ULL;
        }
    }

    std::uint64_t h_ = 0x243f6a8885a308d3ULL;
    std::uint64_t length_ = 0;
};

} // namespace engine
