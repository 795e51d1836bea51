#include "services/CborShape.h"

#include <nlohmann/json.hpp>

#include <string>

namespace GameSettings {

namespace {

using json = nlohmann::json;

// A SAX reader that keeps nothing: it counts the depth and looks at the claimed lengths,
// and stops the parse at the first thing it refuses.
class ShapeReader {
public:
    explicit ShapeReader(std::size_t bytes) : bytes_(bytes) {}

    std::string refused;

    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(json::number_integer_t) { return true; }
    bool number_unsigned(json::number_unsigned_t) { return true; }
    bool number_float(json::number_float_t, const json::string_t&) { return true; }
    bool string(json::string_t&) { return true; }
    bool binary(json::binary_t&) { return true; }
    bool key(json::string_t&) { return true; }
    bool start_object(std::size_t items) { return open(items, 2); }
    bool start_array(std::size_t items) { return open(items, 1); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        refused = std::string("not a CBOR document (") + e.what() + ")";
        return false;
    }

private:
    // Every item takes at least one byte (a map's entry two), so a longer claim is a lie.
    bool open(std::size_t items, std::size_t bytesPerItem) {
        if (++depth_ > CborShape::kMaxDepth) {
            refused = "nested deeper than " + std::to_string(CborShape::kMaxDepth) + " levels";
            return false;
        }
        const bool unknown = items == static_cast<std::size_t>(-1); // an indefinite length
        if (!unknown && items > bytes_ / bytesPerItem) {
            refused = "claims " + std::to_string(items) + " items in " + std::to_string(bytes_) + " bytes";
            return false;
        }
        return true;
    }
    bool close() {
        --depth_;
        return true;
    }

    std::size_t bytes_;
    int depth_ = 0;
};

} // namespace

engine::Result<void> CborShape::check(const std::vector<std::uint8_t>& bytes) {
    ShapeReader reader(bytes.size());
    if (json::sax_parse(bytes, &reader, json::input_format_t::cbor, /*strict=*/true)) return {};
    return engine::Error{reader.refused.empty() ? std::string("not a CBOR document") : reader.refused};
}

} // namespace GameSettings
