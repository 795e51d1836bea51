/*
 * Screens names before they become part of a resource path and makes them printable for messages.
 * checkResourceName passes every refused name through quotedName, so the error text carries no raw
 * control characters.
 */
#include "engine/ResourceName.h"

#include <cstdio>

namespace engine {

std::string quotedName(std::string_view name) {
    constexpr std::size_t kShown = 60;
    std::string out = "\"";
    for (char c : name.substr(0, kShown)) {
        // Without the cast, a signed char of 0x80 or above would be negative, count as below 0x20
        // and get escaped, which would garble UTF-8 letters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            // Room for the backslash, the x, two hex digits and the terminator: a tab becomes
            // \x09.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    if (name.size() > kShown) out += "...";
    return out + "\"";
}

Result<void> checkResourceName(std::string_view name) {
    const auto refused = [name](const char* why) { return Error{quotedName(name) + " is refused: " + why}; };
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\0') return refused("it holds a NUL character");
        if (byte < 0x20 || byte == 0x7f) return refused("it holds a control character");
        if (c == '/' || c == '\\') return refused("it holds a path separator");
    }
    if (name.find("..") != std::string_view::npos) return refused("it holds \"..\"");
    return {};
}

} // namespace engine
