#include "board/currentLevel.h"

#include <algorithm>
#include <utility>

#include "board/EngineRandom.h"
#include "board/model/BlockName.h"
#include "board/model/FaceDeal.h"
#include "board/model/FreePairCount.h"
#include "board/model/SavedBoard.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace levels {

currentLevel::currentLevel(engine::Scene& scene, LevelChoice choice) : LevelBoard(scene), choice_(std::move(choice)) {}

void currentLevel::readLevelFromAssets() {
    if (!acceptFileName(choice_.fileName)) return;
    const std::string path = "Levels/" + choice_.fileName;
    levelFile = scene().runtime().resources().loadText(path);
    readLayout(path, levelFile);
}

void currentLevel::buildLevel() {
    engine::Runtime& runtime = scene().runtime();
    blocksOnLevel.assign(static_cast<std::size_t>(blocksCount > 0 ? blocksCount : 0), {});

    LevelContainer = scene().find("pyramid");
    if (!LevelContainer) {
        runtime.log().error("buildLevel: the scene has no board container \"pyramid\"");
        return;
    }
    engine::Transform& container = LevelContainer->transform();
    container.setPosition(engine::Vec3(0.0f));

    // Draws and shuffle in the game's order, so one seed always gives one deal.
    EngineRandom draws(runtime.random());
    const std::vector<int> deal = dealFaces(blocksCount, choice_.mode, draws);
    const bool back = currentSide == "back";
    // The board is laid out as seen from the front and turned afterwards.
    if (back) container.setEulerAngles(engine::Vec3(0.0f));

    placeBlocks(deal, container);

    container.setLocalScale(engine::Vec3(localSize));
    if (back) container.setEulerAngles(engine::Vec3(0.0f, 0.0f, 180.0f));
}

bool currentLevel::restoreBlocks(std::span<const BoardBlock> blocks, int slots) {
    engine::Runtime& runtime = scene().runtime();
    if (const auto problem = savedBoardProblem(*this, blocks, slots)) {
        runtime.log().error("the kept game does not fit layout " + choice_.fileName + ": " + *problem);
        return false;
    }
    LevelContainer = scene().find("pyramid");
    if (!LevelContainer) {
        runtime.log().error("restoreBlocks: the scene has no board container \"pyramid\"");
        return false;
    }
    keepOnlySavedBlocks(*this, blocks);
    blocksOnLevel.assign(static_cast<std::size_t>(slots), {});
    engine::Transform& container = LevelContainer->transform();
    container.setPosition(engine::Vec3(0.0f));
    const bool back = currentSide == "back";
    if (back) container.setEulerAngles(engine::Vec3(0.0f));
    for (const BoardBlock& b : blocks) {
        const engine::Template* tmpl = runtime.resources().loadTemplate("blocks/" + std::to_string(b.face));
        if (!tmpl) {
            runtime.log().error("missing block template: blocks/" + std::to_string(b.face));
            continue;
        }
        // As placeBlocks lays a deal out: in the container's own space.
        engine::GameObject& block = scene().instantiate(*tmpl);
        block.transform().setParent(&container, false);
        block.transform().setLocalPosition(blockPosition(b.y, b.z, b.x));
        block.transform().setLocalRotation(engine::Quat(1, 0, 0, 0));
        block.setName(blockName(b));
        blocksOnLevel[static_cast<std::size_t>(b.index)] = &block;
    }
    container.setLocalScale(engine::Vec3(localSize));
    if (back) container.setEulerAngles(engine::Vec3(0.0f, 0.0f, 180.0f));
    return true;
}

void currentLevel::clearBlocksOnScene() {
    for (engine::GameObject* block : scene().findAllWithTag("block")) scene().destroy(*block);
}

bool currentLevel::checkRemovePossibility(int x, int y, int z) const {
    return currentSide == "front" ? checkRemoveFromFront(x, y, z) : checkRemoveFromBack(x, y, z);
}

int currentLevel::countFreePair() {
    const engine::Template* markTemplate = scene().runtime().resources().loadTemplate("blocks/mark");
    const PlayMode mode = choice_.mode;
    FreeBlocks.clear();
    for (const engine::ObjectRef& ref : blocksOnLevel) {
        engine::GameObject* block = ref.get();
        // Removed blocks: gone from the scene, or on their way out at the end of this frame.
        if (!block || block->destroyed()) continue;
        const std::optional<BoardBlock> parsed = parseBlockName(block->name());
        if (!parsed) {
            scene().runtime().log().error("countFreePair: \"" + block->name() + "\" is not a block name");
            continue;
        }
        const BoardBlock& b = *parsed;
        if (!isFreeInMode(*this, b.x, b.y, b.z, mode)) continue;
        FreeBlocks.push_back({b.x, b.y, b.z, b.face, b.index, ref, false, std::nullopt});

        engine::Transform& blockTransform = block->transform();
        if (!markTemplate || blockTransform.find("mark")) continue;
        engine::GameObject& mark = scene().instantiate(*markTemplate, blockTransform.position());
        mark.transform().setLocalScale(mark.transform().localScale() * localSize);
        mark.transform().setParent(&blockTransform, true);
        mark.setName("mark");
    }
    if (!markTemplate && !FreeBlocks.empty() && !markTemplateReported_) {
        scene().runtime().log().error("missing template: blocks/mark");
        markTemplateReported_ = true;
    }
    availableBlocksCount = static_cast<int>(FreeBlocks.size());
    return pairFreeBlocks(FreeBlocks);
}

} // namespace levels
