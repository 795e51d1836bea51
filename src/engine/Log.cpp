/*
 * Stores each line in a bounded history and, depending on the echo settings, also writes it to
 * standard error.
 */
#include "engine/Log.h"

#include <iostream>

namespace engine {

void Log::info(std::string_view text) { add(Level::Info, text); }
void Log::error(std::string_view text) { add(Level::Error, text); }

void Log::add(Level level, std::string_view text) {
    lines_.push({level, std::string(text)});
    if (echo_ && (level == Level::Error || !echoErrorsOnly_))
        std::cerr << (level == Level::Error ? "error: " : "") << text << '\n';
}

std::vector<std::string> Log::takeSinceLastDump() {
    auto [lines, lost] = lines_.takeSinceLastDump();
    std::vector<std::string> out;
    // One place more than the lines, for the notice about lost ones.
    out.reserve(lines.size() + 1);
    if (lost > 0) out.push_back("(" + std::to_string(lost) + " earlier lines since the last dump were not kept)");
    for (Line& line : lines) out.push_back(std::move(line.text));
    return out;
}

// Searches the kept lines only, so a text logged more than kKeptLines lines ago is no longer
// found.
bool Log::contains(std::string_view text) const {
    for (const auto& line : lines_.entries())
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

void Log::clear() { lines_.clear(); }

} // namespace engine
