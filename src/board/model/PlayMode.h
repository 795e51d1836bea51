#pragma once

namespace levels {

// Double-sided play deals faces 1 to 38 and takes blocks from both faces of the stack;
// single-sided play deals faces 1 to 19 and takes them from the front alone.
enum class PlayMode { DoubleSided, SingleSided };

} // namespace levels
