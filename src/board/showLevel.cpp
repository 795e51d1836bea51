#include "board/showLevel.h"

#include "board/EngineRandom.h"
#include "board/MahjongLevels.h"
#include "board/model/FaceDeal.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

#include <algorithm>

namespace levels {

namespace {

// Previews show faces 1 to 38 in both modes.
constexpr int kPreviewFaceEnd = 39;
constexpr float kPreviewScale = 0.7f;
// The catalogue's scale table ends at boards 9 cells across: a larger board keeps that
// scale, so its preview would spill out of its slot over the buttons around it. Such a
// preview shrinks until its larger side spans 9 cells.
constexpr int kSlotCells = 9;

} // namespace

float showLevel::slotFit(int columns, int rows) {
    const int across = std::max(columns, rows);
    return across > kSlotCells ? static_cast<float>(kSlotCells) / static_cast<float>(across) : 1.0f;
}

namespace {

// The catalogue size of entry `index` of the list, or nothing when there is no such entry.
template <class Entry>
std::optional<float> entrySize(const std::vector<Entry>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return std::nullopt;
    return list[static_cast<std::size_t>(index)].size;
}

} // namespace

// The catalogue is kept as a plain pointer and read in buildLevel(), so it has to live at least
// until then.
showLevel::showLevel(engine::GameObject& container, const MahjongLevels* catalogue, PlayMode mode)
    : LevelBoard(container.scene()), TargetContainer(&container), catalogue_(catalogue), mode_(mode) {
    LevelContainer = &scene().createObject("LevelContainer");
}

void showLevel::readLevelFromAssets(const std::string& filename) {
    const std::string path = "Levels/" + filename;
    if (acceptFileName(filename)) readLayout(path, scene().runtime().resources().loadText(path));
    blocksOnLevel.assign(static_cast<std::size_t>(board().blocksCount > 0 ? board().blocksCount : 0), {});
}

void showLevel::buildLevel(int LevelNumber, const std::string& LevelType) {
    engine::Runtime& runtime = scene().runtime();
    engine::GameObject* container = LevelContainer.get();
    engine::GameObject* target = TargetContainer.get();
    if (!container || !target) {
        runtime.log().error("showLevel: the preview's container is gone");
        return;
    }
    container->setActive(false);

    EngineRandom draws(runtime.random());
    const std::vector<int> deal = dealFaces(board().blocksCount, kPreviewFaceEnd, draws);
    blocksOnLevel.resize(deal.size());
    placeBlocks(deal, container->transform());

    container->transform().setLocalPosition(target->transform().position());
    container->transform().setParent(&target->transform(), true);

    localSize = 0.0f;
    if (LevelType == "dual" || LevelType == "single") {
        std::optional<float> size;
        if (catalogue_)
            size = LevelType == "dual" ? entrySize(catalogue_->DualLevels, LevelNumber)
                                       : entrySize(catalogue_->SingleLevels, LevelNumber);
        if (size) localSize = *size;
        else
            runtime.log().error("showLevel: the catalogue has no " + LevelType + " level " +
                                std::to_string(LevelNumber));
    }
    localSize *= slotFit(board().MaxLayerX, board().MaxLayerZ);
    container->transform().setLocalScale(engine::Vec3(localSize * kPreviewScale));
    // The tilt follows the mode, not LevelType: the carousel asks for previews of its mode.
    container->transform().setEulerAngles(mode_ == PlayMode::SingleSided ? engine::Vec3(-70.0f, 20.0f, 0.0f)
                                                                         : engine::Vec3(-90.0f, 0.0f, 0.0f));
    container->setActive(true);
}

} // namespace levels
