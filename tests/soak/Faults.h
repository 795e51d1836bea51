#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace soak {

// What a run found wrong: each fault is printed as it is found ("soak: FAULT ...") and
// kept for the summary.
class Faults {
public:
    void add(const std::string& what) {
        std::fprintf(stderr, "soak: FAULT %s\n", what.c_str());
        std::fflush(stderr);
        list_.push_back(what);
    }
    bool any() const { return !list_.empty(); }
    std::size_t count() const { return list_.size(); }

private:
    std::vector<std::string> list_;
};

} // namespace soak
