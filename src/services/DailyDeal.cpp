/*
 * Turns a calendar date into a reproducible deal. The date becomes a day number, the day number is
 * salted and mixed into a hash, and the hash yields both the layout and the seed. No state is
 * kept, so equal dates and equal layout counts give equal deals.
 */
#include "services/DailyDeal.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace GameSettings {

namespace {

// SplitMix64: a fixed mix, the same on every machine and compiler.
std::uint64_t mixDay(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Kept apart from every other use of the day's number.
constexpr std::uint64_t kDailySalt = 0x51A7D41E5EEDull;

} // namespace

std::optional<std::int64_t> DailyDeal::dayNumber(const std::string& date) {
    if (date.size() != 10 || date[4] != '-' || date[7] != '-') return std::nullopt;
    // Checked before std::atoi, which would otherwise accept signs, blanks and trailing text such
    // as "+1" or "1x".
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (date[i] < '0' || date[i] > '9') return std::nullopt;
    const int y = std::atoi(date.substr(0, 4).c_str());
    const unsigned m = static_cast<unsigned>(std::atoi(date.substr(5, 2).c_str()));
    const unsigned d = static_cast<unsigned>(std::atoi(date.substr(8, 2).c_str()));
    const std::chrono::year_month_day ymd{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
    // Refuses dates that have the right form but do not exist, such as 2027-02-30.
    if (!ymd.ok()) return std::nullopt;
    return std::chrono::sys_days{ymd}.time_since_epoch().count();
}

std::string DailyDeal::dateOf(std::int64_t day) {
    const std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::days{day}}};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()));
    return text;
}

std::string DailyDeal::today() {
    if (const char* fixed = std::getenv(kDateVariable); fixed && dayNumber(fixed)) return fixed;
    const auto now = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    return dateOf(now.time_since_epoch().count());
}

std::optional<DailyDeal> DailyDeal::forDate(const std::string& date, int dualLayouts, int singleLayouts) {
    const std::optional<std::int64_t> day = dayNumber(date);
    // The sum is the divisor of the remainder below, so it must be above zero.
    if (!day || dualLayouts + singleLayouts <= 0 || dualLayouts < 0 || singleLayouts < 0) return std::nullopt;
    const std::uint64_t h = mixDay(static_cast<std::uint64_t>(*day) ^ kDailySalt);
    // Every layout of both modes is equally likely.
    const auto pick = static_cast<int>((h >> 16) % static_cast<std::uint64_t>(dualLayouts + singleLayouts));
    DailyDeal deal;
    deal.date = date;
    deal.singleSided = pick >= dualLayouts;
    deal.fileName = deal.singleSided ? "s" + std::to_string(pick - dualLayouts + 1) : "d" + std::to_string(pick + 1);
    // Mixed once more, so the seed is not the same number the layout was picked from.
    deal.seed = mixDay(h);
    return deal;
}

} // namespace GameSettings
