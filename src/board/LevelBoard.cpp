/*
 * Fills a board matrix from layout text and builds the matching block objects in the scene. A
 * layout passes acceptFileName for its name and readLayout for its content; each refusal leaves
 * its reason in readError_ and one line in the log. placeBlocks then walks the matrix and has
 * placeBlock make an object for each filled cell whose face has a template. The block index,
 * counted in layer, row, column order, ties the deal, the scene objects and the matrix cells
 * together.
 */
#include "board/LevelBoard.h"

#include <array>
#include <cstdio>

#include "board/EngineRandom.h"
#include "board/model/BlockName.h"
#include "board/model/BuriedBlocks.h"
#include "board/model/FaceDeal.h"
#include "board/model/LayoutReader.h"
#include "engine/Log.h"
#include "engine/ResourceName.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace levels {

namespace {

// A float's usual short text: six significant digits without trailing zeros, so the
// sizes read 0.3065 and 1.3395 rather than their binary noise.
std::string floatText(float value) {
    std::array<char, 32> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%.6g", static_cast<double>(value));
    return buffer.data();
}

// Face numbers run 1 to 39; slot 0 stays empty.
constexpr int kFaceSlots = 40;

} // namespace

LevelBoard::LevelBoard(engine::Scene& scene) : scene_(&scene) {}

// The levels:: prefix reaches the free function of the same name; without it the member would hide
// that function and the call would not compile.
void LevelBoard::RandomizeArray(std::span<int> arr, engine::Random& random) {
    EngineRandom draws(random);
    levels::RandomizeArray(arr, draws);
}

bool LevelBoard::acceptFileName(std::string_view fileName) {
    const engine::Result<void> checked = engine::checkResourceName(fileName);
    if (checked) return true;
    readError_ = "the layout name " + checked.error().message;
    scene_->runtime().log().error("cannot read layout: " + *readError_ + "; read as a missing file");
    return false;
}

// Reads straight into board(), so whichever matrix the view shows, its own or another's, is filled
// in place. Success alone sets loaded_ and clears the reason of an earlier failure.
bool LevelBoard::readLayout(std::string_view path, const std::optional<std::string>& text,
                            std::optional<PlayMode> played) {
    engine::Log& log = scene_->runtime().log();
    if (!text) {
        readError_ = "no layout file at " + std::string(path);
        log.error("cannot read layout " + std::string(path) + ": no such file");
        return false;
    }
    if (const Result<void> read = readLayoutInto(*text, board()); !read) {
        readError_ = read.error().at(path);
        log.error("cannot read layout " + *readError_);
        return false;
    }
    if (played) {
        // Whether a block counts as buried is asked for the mode played, so a caller that gives no
        // mode gets no such check.
        const std::vector<BuriedBlock> buried = findBuriedBlocks(board(), *played == PlayMode::DoubleSided);
        if (!buried.empty()) {
            const BuriedBlock& b = buried.front();
            readError_ = std::string(path) + ":" + std::to_string(layoutRowLine(board(), b.block.y, b.block.z)) +
                         ": a block under a hole (layer " + std::to_string(b.block.y) + " row " +
                         std::to_string(b.block.z) + " column " + std::to_string(b.block.x) +
                         ") would be free while buried; quintaro-levels check names every one";
            log.error("cannot play layout " + *readError_);
            // The matrix already holds the whole layout here, so it is emptied to match the other
            // refusals. Assigning in place keeps board() on the same object.
            board() = BoardMatrix{};
            return false;
        }
    }
    loaded_ = true;
    readError_.reset();
    return true;
}

void LevelBoard::levelPositionDebug() const {
    engine::Log& log = scene_->runtime().log();
    log.info("Level Size Y: " + floatText(board().LevelSizeY));
    log.info("Level Size Z: " + floatText(board().LevelSizeZ));
    log.info("Level Size X: " + floatText(board().LevelSizeX));
    log.info("Block Y Size: " + floatText(board().ySize));
    log.info("Block Z Size: " + floatText(board().zSize));
    log.info("Block X Size: " + floatText(board().xSize));
    log.info("Block Y Space: " + floatText(board().ySpace));
    log.info("Block Z Space: " + floatText(board().zSpace));
    log.info("Block X Space: " + floatText(board().xSpace));
    log.info("Max Layer Z: " + std::to_string(board().MaxLayerZ));
    log.info("Max Layer X: " + std::to_string(board().MaxLayerX));
}

// j goes up for every cell holding 1, even one whose face has no template, so later blocks keep
// their numbers: in a first row 1 0 1, columns 0 and 2 are blocks 0 and 1 whether or not block 0
// could be made. deal and blocksOnLevel need an entry for each such cell.
void LevelBoard::placeBlocks(std::span<const int> deal, engine::Transform& container) {
    engine::Runtime& runtime = scene_->runtime();
    std::array<const engine::Template*, kFaceSlots> faces{};
    for (int n = 1; n < kFaceSlots; ++n)
        faces[static_cast<std::size_t>(n)] = runtime.resources().loadTemplate("blocks/" + std::to_string(n));

    std::array<bool, kFaceSlots> reported{};
    int j = 0;
    const BoardMatrix& matrix = board();
    for (int k = 0; k < matrix.LayerCount; ++k) {
        const LayerGrid& grid = matrix.LevelMatrix[static_cast<std::size_t>(k)];
        for (int r = 0; r < grid.rows; ++r) {
            for (int c = 0; c < grid.columns; ++c) {
                if (grid.at(r, c) != 1) continue;
                const std::size_t index = static_cast<std::size_t>(j);
                const int face = deal[index];
                const engine::Template* tmpl =
                    face > 0 && face < kFaceSlots ? faces[static_cast<std::size_t>(face)] : nullptr;
                if (!tmpl) {
                    // Face numbers outside 1 to 39 share slot 0, so just the first of them is
                    // logged in a call.
                    const std::size_t slot = face > 0 && face < kFaceSlots ? static_cast<std::size_t>(face) : 0;
                    if (!reported[slot]) runtime.log().error("missing block template: blocks/" + std::to_string(face));
                    reported[slot] = true;
                    blocksOnLevel[index] = {};
                    ++j;
                    continue;
                }
                blocksOnLevel[index] = &placeBlock(*tmpl, {c, k, r, face, j}, container);
                ++j;
            }
        }
    }
}

engine::GameObject& LevelBoard::placeBlock(const engine::Template& face, const BoardBlock& b,
                                           engine::Transform& container) {
    // Placed in the container's own space: the same board whatever the container's
    // placement, and the same local positions front or back.
    engine::GameObject& block = scene_->instantiate(face);
    block.transform().setParent(&container, false);
    // blockPosition takes layer, row, column, which a BoardBlock stores as y, z and x.
    block.transform().setLocalPosition(board().blockPosition(b.y, b.z, b.x));
    block.transform().setLocalRotation(engine::Quat(1, 0, 0, 0));
    block.setName(blockName(b));
    return block;
}

} // namespace levels
