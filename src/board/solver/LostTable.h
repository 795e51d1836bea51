#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace levels::solver {

// Lost states, keyed by the whole removed-block set (the hash only finds the slot), so a
// collision can never turn a won state into a lost one. Open addressing with linear
// probing; `words` 64-bit words hold a key. The table grows up to kMaxBytes and then keeps
// what it holds: a lost state left out only costs the search a second look.
class LostTable {
public:
    static constexpr std::size_t kMaxBytes = std::size_t{32} << 20;

    explicit LostTable(int words) : words_(words) { reset(); }

    void reset();

    bool contains(std::uint64_t hash, const std::uint64_t* bits) const {
        const std::uint64_t h = hash | 1; // 0 marks an empty slot
        for (std::size_t i = h & (capacity_ - 1);; i = (i + 1) & (capacity_ - 1)) {
            if (hashes_[i] == 0) return false;
            if (hashes_[i] == h && std::equal(bits, bits + words_, &keys_[i * static_cast<std::size_t>(words_)]))
                return true;
        }
    }

    void insert(std::uint64_t hash, const std::uint64_t* bits);
    std::size_t bytes() const { return (hashes_.capacity() + keys_.capacity()) * sizeof(std::uint64_t); }

private:
    int words_;
    std::size_t capacity_ = 0;
    std::size_t count_ = 0;
    std::vector<std::uint64_t> hashes_;
    std::vector<std::uint64_t> keys_;

    void place(std::uint64_t h, const std::uint64_t* bits);
    void grow();
};

} // namespace levels::solver
