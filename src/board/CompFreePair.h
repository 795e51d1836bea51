#pragma once

#include "board/FreePair.h"

namespace levels {

// The order of the free-block list: by face number alone, the larger first.
struct CompFreePair {
    // 1 when x.id < y.id, -1 when x.id > y.id, 0 when equal.
    int Compare(const FreePair& x, const FreePair& y) const {
        if (x.id < y.id) return 1;
        if (x.id > y.id) return -1;
        return 0;
    }
    // The same order as a strict weak ordering, for std::sort.
    bool operator()(const FreePair& x, const FreePair& y) const { return Compare(x, y) < 0; }
};

} // namespace levels
