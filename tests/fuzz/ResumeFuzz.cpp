// The kept-game reader on any text: it may refuse it, never crash, and never hold more
// than a game can (slots within the layout, steps bounded, a node on the map, a scale the
// board can use, a plain layout name). An accepted game comes back whole through the
// writer, and is fitted to a small layout as Continue does.

#include "FuzzCheck.h"

#include "board/model/LayoutReader.h"
#include "engine/ResourceName.h"
#include "services/ResumeFile.h"
#include "services/StaticSettingsForMap.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzz::text(data, size));
    (void)GameSettings::ResumeFile::laterVersion(text);
    const auto read = GameSettings::ResumeFile::parse(text);
    if (!read) {
        FUZZ_CHECK(!read.error().message.empty());
        return 0;
    }
    const GameSettings::SavedGame& game = read.value();
    FUZZ_CHECK(!game.session.blocks.empty());
    FUZZ_CHECK(game.session.slots <= game.layoutBlocks);
    FUZZ_CHECK(static_cast<int>(game.session.blocks.size()) <= game.session.slots);
    FUZZ_CHECK(game.campaignNode >= 0 && game.campaignNode <= GameSettings::StaticSettingsForMap::kMapNodeCount);
    FUZZ_CHECK(std::isfinite(game.scale) && game.scale > 0.0f);
    FUZZ_CHECK(game.session.shuffles >= 0 && game.session.shuffles <= 1000);
    FUZZ_CHECK(std::isfinite(game.session.time) && game.session.time >= 0.0);
    FUZZ_CHECK(engine::checkResourceName(game.layout).ok());
    std::size_t held = 0;
    for (const auto& step : game.session.undo) {
        FUZZ_CHECK(step.blocks.size() <= static_cast<std::size_t>(game.layoutBlocks));
        held += step.blocks.size();
    }
    FUZZ_CHECK(held <= (std::size_t{1} << 20));

    const auto again = GameSettings::ResumeFile::parse(GameSettings::ResumeFile::serialise(game));
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(again.value().session.blocks == game.session.blocks && again.value().session.undo == game.session.undo);

    // Continue's fit to the layout the game names: here one of two rows of two.
    const auto layout = levels::readLayout("square\n1\n2\n2\n4\n11\n11\n");
    FUZZ_CHECK(layout.ok());
    (void)GameSettings::ResumeFile::fitProblem(layout.value(), game);
    return 0;
}
