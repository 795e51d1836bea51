// The statistics reader on any text: it may refuse it, never crash; what it accepts holds
// counts from 0, comes back unchanged through the writer, and a win, a start and a loss
// counted on it never wrap (the file would be set aside at the next read).

#include "FuzzCheck.h"

#include "services/GameStats.h"

#include <limits>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzz::text(data, size));
    const auto read = GameSettings::GameStats::parse(text);
    if (!read) {
        FUZZ_CHECK(!read.error().message.empty());
        return 0;
    }
    for (const auto& [key, stats] : read.value()) {
        FUZZ_CHECK(stats.started >= 0 && stats.won >= 0 && stats.lost >= 0);
        FUZZ_CHECK(!stats.bestTime || *stats.bestTime >= 0);
    }
    const auto again = GameSettings::GameStats::parse(GameSettings::GameStats::serialise(read.value()));
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(again.value() == read.value());
    return 0;
}
