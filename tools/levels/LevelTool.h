#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "board/model/PlayMode.h"

namespace levels::tool {

// quintaro-levels with its arguments (without the program name). Returns the exit status:
// 0 good, 1 a layout has errors (or cannot be read), 2 bad usage.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The play mode a layout file's name gives: "d..." double-sided, "s..." single-sided.
std::optional<PlayMode> modeFromFileName(const std::string& path);

} // namespace levels::tool
