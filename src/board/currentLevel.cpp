#include "board/currentLevel.h"

#include <algorithm>
#include <utility>

#include "board/EngineRandom.h"
#include "board/model/BlockName.h"
#include "board/model/FaceDeal.h"
#include "board/model/FreePairCount.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace levels {

currentLevel::currentLevel(engine::Scene& scene, LevelChoice choice) : LevelBoard(scene), choice_(std::move(choice)) {}

void currentLevel::readLevelFromAssets() {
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

BoardBlocks currentLevel::boardBlocks() const {
    BoardBlocks blocks(blocksOnLevel.size());
    for (std::size_t j = 0; j < blocksOnLevel.size(); ++j) {
        const engine::GameObject* block = blocksOnLevel[j].get();
        if (block && !block->destroyed()) blocks[j] = parseBlockName(block->name());
    }
    return blocks;
}

std::vector<int> currentLevel::showBlocks(const BoardBlocks& blocks) {
    engine::Runtime& runtime = scene().runtime();
    for (std::size_t j = blocks.size(); j < blocksOnLevel.size(); ++j)
        if (engine::GameObject* gone = blocksOnLevel[j].get()) scene().destroy(*gone);
    blocksOnLevel.resize(blocks.size());

    if (!LevelContainer) LevelContainer = scene().find("pyramid");
    std::vector<int> placed;
    for (std::size_t j = 0; j < blocks.size(); ++j) {
        engine::GameObject* shown = blocksOnLevel[j].get();
        if (shown && shown->destroyed()) shown = nullptr;
        const std::optional<BoardBlock>& wanted = blocks[j];
        if (shown && wanted && parseBlockName(shown->name()) == wanted) continue;
        if (shown) scene().destroy(*shown);
        blocksOnLevel[j] = {};
        if (!wanted || !LevelContainer) continue;
        const engine::Template* face = runtime.resources().loadTemplate("blocks/" + std::to_string(wanted->face));
        if (!face) {
            runtime.log().error("missing block template: blocks/" + std::to_string(wanted->face));
            continue;
        }
        blocksOnLevel[j] = &placeBlock(*face, *wanted, LevelContainer->transform());
        placed.push_back(static_cast<int>(j));
    }
    return placed;
}

void currentLevel::unmarkCoveredBlocks() {
    for (const engine::ObjectRef& ref : blocksOnLevel) {
        engine::GameObject* block = ref.get();
        if (!block || block->destroyed()) continue;
        engine::Transform* mark = block->transform().find("mark");
        if (!mark) continue;
        const std::optional<BoardBlock> b = parseBlockName(block->name());
        if (b && isFreeInMode(*this, b->x, b->y, b->z, choice_.mode)) continue;
        // Off the block at once, so that a count later in this frame finds it unmarked.
        mark->setParent(nullptr, true);
        scene().destroy(mark->gameObject());
    }
}

} // namespace levels
