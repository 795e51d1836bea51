#pragma once

namespace levels {

// One move of a solution: two blocks (block indices) of the same face, both free at that moment.
struct PairMove {
    int first = 0;
    int second = 0;
};

} // namespace levels
