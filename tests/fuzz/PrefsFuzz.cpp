// The prefs reader on any text: it may refuse it, never crash; what it accepts holds
// exactly the numbers the text holds (no integer wrapped, no float out of range), and
// comes back unchanged through the writer, so the next store keeps it.

#include "FuzzCheck.h"

#include "engine/Prefs.h"

#include <cmath>
#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::text(data, size);
    const auto parsed = engine::Prefs::parse(text);
    if (!parsed) {
        FUZZ_CHECK(!parsed.error().message.empty());
        return 0;
    }
    const engine::Prefs::Values& values = parsed.value();
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    FUZZ_CHECK(doc.is_object() && doc.size() == values.size());
    for (const auto& [key, value] : values) {
        const nlohmann::json& entry = doc.at(key);
        if (const int* i = std::get_if<int>(&value)) {
            FUZZ_CHECK(entry.at("int").is_number_integer());
            FUZZ_CHECK(entry.at("int") == nlohmann::json(*i));
        } else {
            const float f = std::get<float>(value);
            FUZZ_CHECK(std::isfinite(f));
            FUZZ_CHECK(static_cast<float>(entry.at("float").get<double>()) == f);
        }
    }
    const auto again = engine::Prefs::parse(engine::Prefs::format(values));
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(again.value() == values);
    return 0;
}
