#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace GameSettings {

// Today's deal: a layout and a seed chosen from the UTC date alone, so every player on
// every machine gets the same board that day, offline. The play scene deals it certified
// winnable (both faces of a double-sided layout).
struct DailyDeal {
    std::string date; // "2027-01-05", UTC
    bool singleSided = false;
    std::string fileName; // "d7", "s12"
    std::uint64_t seed = 0;
    friend bool operator==(const DailyDeal&, const DailyDeal&) = default;

    // The environment variable that fixes "today" (YYYY-MM-DD) for tests and scripts.
    static constexpr const char* kDateVariable = "QUINTARO_DATE";

    // Today in UTC as YYYY-MM-DD, or the date QUINTARO_DATE gives when it holds a valid
    // one (a bad value is ignored).
    static std::string today();
    // Days since 1970-01-01 of a YYYY-MM-DD date; nothing for anything else.
    static std::optional<std::int64_t> dayNumber(const std::string& date);
    // The date of a day number, YYYY-MM-DD.
    static std::string dateOf(std::int64_t day);

    // The deal of that date among `dualLayouts` double-sided ("d1" ...) and `singleLayouts`
    // single-sided ("s1" ...) layouts; nothing for a bad date or when there is no layout.
    static std::optional<DailyDeal> forDate(const std::string& date, int dualLayouts, int singleLayouts);
};

} // namespace GameSettings
