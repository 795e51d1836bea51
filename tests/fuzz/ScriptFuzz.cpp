// The headless script parser on any text: it may refuse a line, never crash; a bad line
// is named by a line the script has, and an accepted script, written out again word by
// word at the same lines, parses to the same commands.

#include "FuzzCheck.h"

#include "engine/ScriptDriver.h"

#include <algorithm>
#include <cctype>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::text(data, size);
    const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    const auto parsed = engine::ScriptDriver::parse(text);
    if (!parsed) {
        FUZZ_CHECK(parsed.error().line >= 1 && parsed.error().line <= lines);
        FUZZ_CHECK(!parsed.error().message.empty());
        return 0;
    }
    std::string written;
    int line = 1;
    int previous = 0;
    for (const auto& command : parsed.value()) {
        FUZZ_CHECK(command.line > previous && command.line <= lines);
        FUZZ_CHECK(!command.words.empty());
        previous = command.line;
        for (; line < command.line; ++line) written += '\n';
        for (const std::string& word : command.words) {
            FUZZ_CHECK(!word.empty() && word.find('#') == std::string::npos);
            FUZZ_CHECK(std::none_of(word.begin(), word.end(),
                                    [](char c) { return std::isspace(static_cast<unsigned char>(c)); }));
            written += word + ' ';
        }
    }
    const auto again = engine::ScriptDriver::parse(written);
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(again.value().size() == parsed.value().size());
    for (std::size_t i = 0; i < parsed.value().size(); ++i) {
        FUZZ_CHECK(again.value()[i].line == parsed.value()[i].line);
        FUZZ_CHECK(again.value()[i].words == parsed.value()[i].words);
    }
    return 0;
}
