#include "board/solver/LostTable.h"

#include <utility>

namespace levels::solver {

void LostTable::reset() {
    // A small start: most deals are decided in a few hundred positions.
    capacity_ = 1u << 8;
    hashes_.assign(capacity_, 0);
    keys_.assign(capacity_ * static_cast<std::size_t>(words_), 0);
    count_ = 0;
}

void LostTable::insert(std::uint64_t hash, const std::uint64_t* bits) {
    // At most half full, so a probe for a missing key soon meets an empty slot.
    if ((count_ + 1) * 2 > capacity_) {
        if (capacity_ * 2 * (static_cast<std::size_t>(words_) + 1) * sizeof(std::uint64_t) > kMaxBytes) return;
        grow();
    }
    place(hash | 1, bits);
    ++count_;
}

void LostTable::place(std::uint64_t h, const std::uint64_t* bits) {
    std::size_t i = h & (capacity_ - 1);
    while (hashes_[i] != 0) i = (i + 1) & (capacity_ - 1);
    hashes_[i] = h;
    std::copy(bits, bits + words_, &keys_[i * static_cast<std::size_t>(words_)]);
}

void LostTable::grow() {
    std::vector<std::uint64_t> oldHashes = std::move(hashes_);
    std::vector<std::uint64_t> oldKeys = std::move(keys_);
    // A wider mask moves entries: hash 4097 goes from slot 1 of 4096 to slot 4097 of 8192, so all
    // are placed anew.
    capacity_ *= 2;
    hashes_.assign(capacity_, 0);
    keys_.assign(capacity_ * static_cast<std::size_t>(words_), 0);
    for (std::size_t i = 0; i < oldHashes.size(); ++i)
        if (oldHashes[i] != 0) place(oldHashes[i], &oldKeys[i * static_cast<std::size_t>(words_)]);
}

} // namespace levels::solver
