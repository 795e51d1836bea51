#include "engine/Log.h"

#include <iostream>

namespace engine {

void Log::info(std::string_view text) { add(Level::Info, text); }
void Log::error(std::string_view text) { add(Level::Error, text); }

void Log::add(Level level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
    if (echo_ && (level == Level::Error || !echoErrorsOnly_))
        std::cerr << (level == Level::Error ? "error: " : "") << text << '\n';
}

std::vector<std::string> Log::takeSinceLastDump() {
    std::vector<std::string> out;
    for (std::size_t i = dumped_; i < lines_.size(); ++i) out.push_back(lines_[i].text);
    dumped_ = lines_.size();
    return out;
}

bool Log::contains(std::string_view text) const {
    for (const auto& line : lines_)
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

void Log::clear() {
    lines_.clear();
    dumped_ = 0;
}

} // namespace engine
