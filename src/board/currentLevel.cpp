/*
 * Keeps the scene's block objects in step with the play session, which holds the matrix and what
 * each block shows. The constructor points the view at the session's matrix; readLevelFromAssets
 * fills it, then buildLevel deals a new game or restoreBlocks sets up a kept one. countFreePair
 * works out which blocks are free, marks them and has refreshLook shade the board. blocksOnLevel,
 * freeSides_ and the session's slots share one block index, and an object destroyed but not yet
 * out of the scene counts as gone.
 */
#include "board/currentLevel.h"

#include <algorithm>
#include <utility>

#include "board/EngineRandom.h"
#include "board/model/BlockName.h"
#include "board/model/FaceDeal.h"
#include "board/model/FreePairCount.h"
#include "board/model/SavedBoard.h"
#include "engine/Log.h"
#include "engine/Rendering.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace levels {

// Without a session from outside the board makes and owns one; a session handed in is only pointed
// to, so it has to outlive the board.
currentLevel::currentLevel(engine::Scene& scene, LevelChoice choice, PlaySession* session)
    : LevelBoard(scene), ownSession_(session ? nullptr : std::make_unique<PlaySession>()),
      session_(session ? session : ownSession_.get()), currentSide(session_->side),
      blocksCount(session_->board().blocksCount), choice_(std::move(choice)) {
    // The session starts on an empty matrix in the chosen mode and the view then shows that
    // matrix, so readLayout fills the very board the session works on.
    session_->play(BoardMatrix{}, choice_.mode);
    viewBoard(session_->board());
}

void currentLevel::readLevelFromAssets() {
    if (!acceptFileName(choice_.fileName)) return;
    const std::string path = "Levels/" + choice_.fileName;
    levelFile = scene().runtime().resources().loadText(path);
    readLayout(path, levelFile, choice_.mode);
}

// The rotation of the container's grandparent, in which the unturned board lies; the parent
// between them is passed over so that its own turn does not count. With no grandparent it is the
// identity.
engine::Quat currentLevel::restingFrame(const engine::Transform& container) {
    if (const engine::Transform* turning = container.parent())
        if (const engine::Transform* holder = turning->parent()) return holder->rotation();
    return engine::Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// Needs the layout read first, since blocksCount decides how many faces are dealt. The session
// gets empty slots at once, so if no container is found it holds no blocks of an earlier deal.
void currentLevel::buildLevel() {
    engine::Runtime& runtime = scene().runtime();
    blocksOnLevel.assign(static_cast<std::size_t>(blocksCount > 0 ? blocksCount : 0), {});
    session_->setBlocks(BoardBlocks(blocksOnLevel.size()));

    if (!LevelContainer) LevelContainer = scene().find("pyramid");
    if (!LevelContainer) {
        runtime.log().error("buildLevel: the scene has no board container \"pyramid\"");
        return;
    }
    engine::Transform& container = LevelContainer->transform();
    container.setPosition(engine::Vec3(0.0f));

    // Draws and shuffle in the game's order, so one seed always gives one deal.
    EngineRandom draws(runtime.random());
    const std::vector<int> deal = dealFaces(blocksCount, choice_.mode, draws);
    const bool back = currentSide == Side::Back;
    const engine::Quat rest = restingFrame(container);
    // The board is laid out as seen from the front and turned afterwards.
    if (back) container.setRotation(rest);

    placeBlocks(deal, container);
    // The session knows what each block shows; a block with no template is not on the board.
    BoardBlocks dealt;
    dealt.reserve(blocksOnLevel.size());
    // These cells have to come in the order placeBlocks numbers them, because cell j, deal[j] and
    // blocksOnLevel[j] are taken as one block.
    const std::vector<CellRef> cells = board().blockCells();
    for (std::size_t j = 0; j < cells.size() && j < blocksOnLevel.size(); ++j) {
        const CellRef& c = cells[j];
        if (blocksOnLevel[j]) dealt.emplace_back(BoardBlock{c.x, c.y, c.z, deal[j], static_cast<int>(j)});
        else dealt.emplace_back();
    }
    dealt.resize(blocksOnLevel.size());
    session_->setBlocks(std::move(dealt));

    container.setLocalScale(engine::Vec3(localSize));
    // Multiplied on the right, the half turn goes about the z axis of the resting frame: there the
    // layers' up direction (0, 1, 0) becomes (0, -1, 0) and the back faces up.
    if (back) container.setRotation(rest * engine::eulerToQuat(engine::Vec3(0.0f, 0.0f, 180.0f)));
}

// Puts each kept block in the slot of its old index and leaves the others empty: with 4 slots and
// blocks 0 and 3, slots 1 and 2 are null. A block without a template is logged and left out, and
// the result is still true.
bool currentLevel::restoreBlocks(std::span<const BoardBlock> blocks, int slots) {
    engine::Runtime& runtime = scene().runtime();
    // Both refusals come before the first change to the matrix or the slots. The loop below uses
    // b.index as a slot number on the strength of this check.
    if (const auto problem = savedBoardProblem(board(), blocks, slots)) {
        runtime.log().error("the kept game does not fit layout " + choice_.fileName + ": " + *problem);
        return false;
    }
    if (!LevelContainer) LevelContainer = scene().find("pyramid");
    if (!LevelContainer) {
        runtime.log().error("restoreBlocks: the scene has no board container \"pyramid\"");
        return false;
    }
    keepOnlySavedBlocks(board(), blocks);
    blocksOnLevel.assign(static_cast<std::size_t>(slots), {});
    engine::Transform& container = LevelContainer->transform();
    container.setPosition(engine::Vec3(0.0f));
    const bool back = currentSide == Side::Back;
    const engine::Quat rest = restingFrame(container);
    if (back) container.setRotation(rest);
    BoardBlocks restored(static_cast<std::size_t>(slots));
    for (const BoardBlock& b : blocks) {
        const engine::Template* tmpl = runtime.resources().loadTemplate("blocks/" + std::to_string(b.face));
        if (!tmpl) {
            runtime.log().error("missing block template: blocks/" + std::to_string(b.face));
            continue;
        }
        restored[static_cast<std::size_t>(b.index)] = b;
        // As placeBlocks lays a deal out: in the container's own space.
        engine::GameObject& block = scene().instantiate(*tmpl);
        block.transform().setParent(&container, false);
        block.transform().setLocalPosition(board().blockPosition(b.y, b.z, b.x));
        block.transform().setLocalRotation(engine::Quat(1, 0, 0, 0));
        block.setName(blockName(b));
        blocksOnLevel[static_cast<std::size_t>(b.index)] = &block;
    }
    session_->setBlocks(std::move(restored));
    container.setLocalScale(engine::Vec3(localSize));
    if (back) container.setRotation(rest * engine::eulerToQuat(engine::Vec3(0.0f, 0.0f, 180.0f)));
    return true;
}

// Goes by the tag, so blocks that blocksOnLevel does not list are taken too. The session's slots
// are not emptied here.
void currentLevel::clearBlocksOnScene() {
    for (engine::GameObject* block : scene().findAllWithTag("block")) scene().destroy(*block);
}

bool currentLevel::checkRemovePossibility(int x, int y, int z) const { return session_->freeFacingPlayer(x, y, z); }

// Rebuilds FreeBlocks and freeSides_ from scratch, then lights the board, pairs the free blocks
// and reports both counts to the session. Repeated calls do not pile up marks, as a block that has
// one keeps it. Marks of blocks no longer free are left to unmarkCoveredBlocks.
int currentLevel::countFreePair() {
    const engine::Template* markTemplate = scene().runtime().resources().loadTemplate("blocks/mark");
    const PlayMode mode = choice_.mode;
    FreeBlocks.clear();
    freeSides_.assign(blocksOnLevel.size(), 0);
    for (std::size_t j = 0; j < blocksOnLevel.size(); ++j) {
        const engine::ObjectRef& ref = blocksOnLevel[j];
        engine::GameObject* block = ref.get();
        // Removed blocks: gone from the scene, or on their way out at the end of this frame.
        if (!block || block->destroyed()) continue;
        const std::optional<BoardBlock> shown = session_->block(static_cast<int>(j));
        if (!shown) continue;
        const BoardBlock& b = *shown;
        if (!isFreeInMode(board(), b.x, b.y, b.z, mode)) continue;
        // Zero stays for a block that is not free, and refreshLook dims it for that. The back bit
        // is set in double-sided play alone; a block open on both sides there carries both bits.
        if (b.index >= 0 && static_cast<std::size_t>(b.index) < freeSides_.size())
            freeSides_[static_cast<std::size_t>(b.index)] = static_cast<unsigned char>(
                (checkRemoveFromFront(b.x, b.y, b.z) ? kFreeFront : 0) |
                (mode == PlayMode::DoubleSided && checkRemoveFromBack(b.x, b.y, b.z) ? kFreeBack : 0));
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
    refreshLook();
    const int pairs = pairFreeBlocks(FreeBlocks);
    session_->noteCount(pairs, availableBlocksCount);
    return pairs;
}

std::optional<currentLevel::LookState> currentLevel::lookState() const {
    const engine::GameObject* container = LevelContainer.get();
    if (!container) return std::nullopt;
    return LookState{container->transform().subtreeChanges(), container->transform().localToWorldMatrix()};
}

// Without a container there is no state to compare, so the refresh is done on each call.
bool currentLevel::refreshLookIfChanged() {
    const std::optional<LookState> now = lookState();
    if (now && lastLook_ == now) return false;
    refreshLook();
    return true;
}

// Sets each block's light from its height and free sides, and switches the glow and mark faces to
// the side nearer the camera. It reads freeSides_ as countFreePair left it, so a change in what is
// free shows only after a new count.
void currentLevel::refreshLook() {
    const engine::GameObject* container = LevelContainer.get();
    // Heights are measured from the board's middle along its layers, towards the camera
    // (which looks down): a board standing on edge mid-turn is shaded evenly.
    const engine::Vec3 centre = container ? container->transform().position() : engine::Vec3(0.0f);
    const engine::Vec3 up =
        container ? container->transform().rotation() * engine::Vec3(0.0f, 1.0f, 0.0f) : engine::Vec3(0.0f, 1.0f, 0.0f);
    // From the middle to the centres of the outer layers; a single layer is all near.
    const float reach = (board().LevelSizeY - board().ySize * 0.5f) * localSize;
    for (std::size_t j = 0; j < blocksOnLevel.size(); ++j) {
        engine::GameObject* block = blocksOnLevel[j].get();
        if (!block || block->destroyed()) continue;
        const unsigned char sides = j < freeSides_.size() ? freeSides_[j] : 0;
        engine::Transform& t = block->transform();
        if (auto* renderer = block->getComponent<engine::MeshRenderer>()) {
            // The factor stays at full size while the board's up axis is within 60 degrees of
            // vertical (up.y 0.5 gives 1) and fades to 0 on edge, where height no longer matters.
            // On a board turned over it is negative, so the layers now on top become the bright
            // ones.
            const float along = glm::dot(t.position() - centre, up) * std::clamp(2.0f * up.y, -1.0f, 1.0f);
            // Without a reach there is nothing to divide by, and height 1 gives full light.
            // Otherwise -1 leads to kFarthestLayer, 0 to halfway and 1 to 1.0, before dimming.
            const float height = reach > 1e-4f ? std::clamp(along / reach, -1.0f, 1.0f) : 1.0f;
            float light = kFarthestLayer + (1.0f - kFarthestLayer) * (height + 1.0f) * 0.5f;
            if (sides == 0) light *= kDimmed;
            const engine::Transform* selected = t.find("select");
            const bool tinted = selected && !selected->gameObject().destroyed();
            renderer->material.color = tinted ? engine::Color(light * kSelectedLight.r, light * kSelectedLight.g,
                                                              light * kSelectedLight.b, 1.0f)
                                              : engine::Color(light, light, light, 1.0f);
        }
        // The selection, the hint and the keyboard's focus glow on the face the camera (above the board) sees;
        // the other face's glow would peek out under the leaning block.
        for (const char* glow : {"select", "hint", "focusRing"})
            if (engine::Transform* marker = t.find(glow)) {
                engine::Transform* top = marker->find("top");
                engine::Transform* bottom = marker->find("bottom");
                if (!top || !bottom) continue;
                // At equal heights the top wins, so exactly one of the two is on.
                const bool topNearer = top->position().y >= bottom->position().y;
                top->gameObject().setActive(topNearer);
                bottom->gameObject().setActive(!topNearer);
            }
        engine::Transform* mark = t.find("mark");
        if (!mark) continue;
        engine::Transform* top = mark->find("top");
        engine::Transform* bottom = mark->find("bottom");
        if (!top || !bottom) continue;
        // Only the face the camera sees is drawn (the other would peek out under the leaning
        // block), and only when the block is free from the board's face it lies on. The
        // block's top lies on the board's front unless a spin has turned it over.
        const bool upright = (t.localRotation() * engine::Vec3(0.0f, 1.0f, 0.0f)).y >= 0.0f;
        const bool topNearer = top->position().y >= bottom->position().y;
        // The near face lies on the board's front when both tests agree. An upright block on a
        // turned board has its bottom nearer, so the back bit is asked. A block spun over on an
        // unturned board has its bottom nearer too, but there false equals false and the front bit
        // is asked.
        const bool nearOnFront = topNearer == upright;
        const bool shown = (sides & (nearOnFront ? kFreeFront : kFreeBack)) != 0;
        top->gameObject().setActive(topNearer && shown);
        bottom->gameObject().setActive(!topNearer && shown);
    }
    // Taken after the markers were switched: the refresh's own changes are part of it.
    lastLook_ = lookState();
}

// Slots keep their index; a block whose object is gone or going comes out empty even if the
// session still lists it.
BoardBlocks currentLevel::boardBlocks() const {
    BoardBlocks blocks(blocksOnLevel.size());
    for (std::size_t j = 0; j < blocksOnLevel.size(); ++j) {
        const engine::GameObject* block = blocksOnLevel[j].get();
        if (block && !block->destroyed()) blocks[j] = session_->block(static_cast<int>(j));
    }
    return blocks;
}

std::optional<int> currentLevel::indexOf(const engine::GameObject& block) const {
    for (std::size_t j = 0; j < blocksOnLevel.size(); ++j)
        if (blocksOnLevel[j].get() == &block) return static_cast<int>(j);
    return std::nullopt;
}

// Brings the scene in line with the session, which already holds the wanted blocks; shownBefore
// tells what the present objects stand for. With A, B shown and A, empty, C wanted, slot 0 is
// kept, slot 1 destroyed, slot 2 placed and {2} returned. New blocks have no mark until the next
// countFreePair.
std::vector<int> currentLevel::showBlocks(const BoardBlocks& shownBefore) {
    const BoardBlocks& blocks = session_->blocks();
    engine::Runtime& runtime = scene().runtime();
    // Objects past the new end are destroyed before the resize drops the references to them.
    for (std::size_t j = blocks.size(); j < blocksOnLevel.size(); ++j)
        if (engine::GameObject* gone = blocksOnLevel[j].get()) scene().destroy(*gone);
    blocksOnLevel.resize(blocks.size());

    if (!LevelContainer) LevelContainer = scene().find("pyramid");
    std::vector<int> placed;
    for (std::size_t j = 0; j < blocks.size(); ++j) {
        engine::GameObject* shown = blocksOnLevel[j].get();
        if (shown && shown->destroyed()) shown = nullptr;
        const std::optional<BoardBlock>& wanted = blocks[j];
        // An object is kept only if its slot held an equal block before; slots beyond the end of
        // shownBefore are built again.
        if (shown && wanted && j < shownBefore.size() && shownBefore[j] == wanted) continue;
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
    // What could not be shown is not on the board.
    for (std::size_t j = 0; j < blocksOnLevel.size(); ++j)
        if (!blocksOnLevel[j]) session_->dropBlock(static_cast<int>(j));
    return placed;
}

void currentLevel::unmarkCoveredBlocks() {
    for (std::size_t j = 0; j < blocksOnLevel.size(); ++j) {
        engine::GameObject* block = blocksOnLevel[j].get();
        if (!block || block->destroyed()) continue;
        engine::Transform* mark = block->transform().find("mark");
        if (!mark) continue;
        const std::optional<BoardBlock> b = session_->block(static_cast<int>(j));
        // A slot the session has emptied counts as not free, so its block loses the mark as well.
        if (b && isFreeInMode(board(), b->x, b->y, b->z, choice_.mode)) continue;
        // Off the block at once, so that a count later in this frame finds it unmarked.
        mark->setParent(nullptr, true);
        scene().destroy(mark->gameObject());
    }
}

} // namespace levels
