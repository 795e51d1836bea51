/*
 * Merges two level catalogues list by list, pairing entries by position and changing only the
 * stored one.
 */
#include "services/CatalogueMerge.h"

#include <vector>

namespace GameSettings {

namespace {

template <class Entry>
void mergeList(std::vector<Entry>& stored, const std::vector<Entry>& fresh) {
    for (std::size_t i = 0; i < stored.size() && i < fresh.size(); ++i) {
        // A different name at the same index means another layout, whose scale would be wrong for
        // this entry.
        if (stored[i].fileName != fresh[i].fileName) continue;
        stored[i].levelName = fresh[i].levelName;
        stored[i].size = fresh[i].size;
    }
    // With 10 stored and 12 fresh entries, indices 10 and 11 are appended.
    for (std::size_t i = stored.size(); i < fresh.size(); ++i) stored.push_back(fresh[i]);
}

} // namespace

void mergeCatalogue(levels::MahjongLevels& stored, const levels::MahjongLevels& fresh) {
    mergeList(stored.DualLevels, fresh.DualLevels);
    mergeList(stored.SingleLevels, fresh.SingleLevels);
}

} // namespace GameSettings
