#pragma once

#include <cstddef>
#include <deque>
#include <utility>
#include <vector>

namespace engine {

// The newest entries of a history that a long session would otherwise grow without end
// (log lines, played sounds), with the mark of what the last dump took. Past `capacity` the
// oldest entry goes; one not yet dumped is counted, so a dump can say how many it misses.
template <class T>
class BoundedHistory {
public:
    explicit BoundedHistory(std::size_t capacity) : capacity_(capacity) {}

    void push(T entry) {
        ++pushed_;
        entries_.push_back(std::move(entry));
        if (entries_.size() <= capacity_) return;
        entries_.pop_front();
        if (dumped_ > 0) --dumped_;
        else ++lostBeforeDump_;
    }

    const std::deque<T>& entries() const { return entries_; }
    // Every entry pushed since the start or the last clear, kept or not: entry n of them is
    // entries()[n - (pushed() - entries().size())] while it is kept.
    std::size_t pushed() const { return pushed_; }

    // The entries since the last call, and how many of those were no longer kept.
    std::pair<std::vector<T>, std::size_t> takeSinceLastDump() {
        std::vector<T> out(entries_.begin() + static_cast<std::ptrdiff_t>(dumped_), entries_.end());
        dumped_ = entries_.size();
        return {std::move(out), std::exchange(lostBeforeDump_, 0)};
    }

    void clear() {
        entries_.clear();
        pushed_ = 0;
        dumped_ = 0;
        lostBeforeDump_ = 0;
    }

private:
    std::size_t capacity_;
    std::deque<T> entries_;
    std::size_t pushed_ = 0;
    std::size_t dumped_ = 0;
    std::size_t lostBeforeDump_ = 0;
};

} // namespace engine
