// The string-table reader on any text: it may refuse it, never crash; a table it accepts
// is written out again as a plain table and must read back to the same keys and texts.

#include "FuzzCheck.h"

#include "services/Localization.h"

#include <pugixml.hpp>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto table = Tavren::Localization::ParseTable(text);
    if (!table) {
        FUZZ_CHECK(!table.error().message.empty());
        return 0;
    }
    pugi::xml_document out;
    pugi::xml_node root = out.append_child("strings");
    for (const auto& [key, value] : table.value()) {
        pugi::xml_node entry = root.append_child("string");
        entry.append_attribute("name").set_value(key.c_str());
        entry.append_child(pugi::node_pcdata).set_value(value.c_str());
    }
    std::ostringstream written;
    out.save(written, "", pugi::format_raw, pugi::encoding_utf8);
    const auto again = Tavren::Localization::ParseTable(written.str());
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(again.value() == table.value());
    return 0;
}
