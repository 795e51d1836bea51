/*
 * Turns a campaign node into its layout file name and finds the board scale, first in the
 * catalogue's list and otherwise from the layout file itself. File numbers count from 1, list
 * positions from 0.
 */
#include "services/CampaignLevelScale.h"

#include "board/MahjongLevels.h"
#include "engine/Resources.h"

namespace GameSettings {

namespace {

template <class Entry>
std::optional<float> listedScale(const std::vector<Entry>& list, int levelName) {
    // Values below 1 are refused first, so the cast to an unsigned size never sees a negative
    // number. With 20 entries, 20 reads index 19 and 21 yields nothing.
    if (levelName < 1 || static_cast<std::size_t>(levelName) > list.size()) return std::nullopt;
    return list[static_cast<std::size_t>(levelName - 1)].size;
}

} // namespace

std::string campaignLevelFile(LevelTypes type, int levelName) {
    return (type == LevelTypes::Dubleside ? "d" : "s") + std::to_string(levelName);
}

std::optional<float> campaignLevelScale(LevelTypes type, int levelName, const levels::MahjongLevels* catalogue,
                                        const engine::Resources& resources, engine::Log& log) {
    if (catalogue) {
        const std::optional<float> listed = type == LevelTypes::Dubleside
                                                ? listedScale(catalogue->DualLevels, levelName)
                                                : listedScale(catalogue->SingleLevels, levelName);
        if (listed) return listed;
    }
    // A temporary catalogue reads the one file, so the caller's catalogue stays unchanged.
    levels::MahjongLevels reader;
    if (!reader.readCurrentLevel("Levels/" + campaignLevelFile(type, levelName), resources, log)) return std::nullopt;
    return reader.lastSize();
}

bool campaignLevelExists(LevelTypes type, int levelName, const engine::Resources& resources) {
    return resources.loadText("Levels/" + campaignLevelFile(type, levelName)).has_value();
}

} // namespace GameSettings
