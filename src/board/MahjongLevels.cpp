#include "board/MahjongLevels.h"

#include "board/model/CatalogueSize.h"
#include "board/model/LayoutReader.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace levels {

namespace {

// Appends one entry per file prefix + 1, prefix + 2, ... up to the first number that has
// no readable head, so that index i is always file number i + 1.
template <class Entry>
void probe(MahjongLevels& catalogue, std::vector<Entry>& list, const char* prefix, const engine::Resources& resources,
           engine::Log& log) {
    list.clear();
    for (int n = 1;; ++n) {
        const std::string fileName = prefix + std::to_string(n);
        if (!catalogue.readCurrentLevel("Levels/" + fileName, resources, log)) return;
        Entry entry;
        entry.levelName = catalogue.lastName();
        entry.fileName = fileName;
        entry.size = catalogue.lastSize();
        list.push_back(std::move(entry));
    }
}

} // namespace

void MahjongLevels::initializeLevels(const engine::Resources& resources, engine::Log& log) {
    probe(*this, DualLevels, "d", resources, log);
    probe(*this, SingleLevels, "s", resources, log);
}

bool MahjongLevels::readCurrentLevel(const std::string& LevelName, const engine::Resources& resources,
                                     engine::Log& log) {
    const std::optional<std::string> text = resources.loadText(LevelName);
    // No file is not an error: it is how a list of the catalogue ends. A folder in its
    // place is damage, and ends the list too.
    if (!text) {
        if (const auto folder = resources.folderAt(LevelName, ".txt"))
            log.error("catalogue: " + folder->string() + " is a folder, not a layout; the list ends before this level");
        return false;
    }
    const Result<LayoutHead> read = readLayoutHead(*text);
    if (!read) {
        log.error("catalogue: " + read.error().at(LevelName) + "; the list ends before this level");
        return false;
    }
    const LayoutHead& head = read.value();
    if (const auto problem = catalogueSizeProblem(head.layers, head.rows, head.columns)) {
        log.error("catalogue: " + LevelName + ": " + *problem + "; the list ends before this level");
        return false;
    }
    currentName = head.name;
    currentLayers = head.layers;
    calcCurrentSize(static_cast<float>(currentLayers), static_cast<float>(head.columns), static_cast<float>(head.rows));
    return true;
}

void MahjongLevels::calcCurrentSize(float l, float w, float h) { currentSize = catalogueSize(l, w, h); }

} // namespace levels
