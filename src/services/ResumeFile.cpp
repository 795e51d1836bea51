/*
 * Turns a game in progress into JSON text and back, and keeps that text in one file. Saving
 * serialises the game and hands the text to engine::StoredFile. Loading lets StoredFile test the
 * text with the same parser that later builds the game. Parsing judges the text by itself, against
 * fixed bounds and its own fields. Whether the game still fits the layout is a separate question
 * for fitProblem, which needs the layout in hand. A decided game whose file could not be removed
 * is remembered for the whole process, so removing and loading work together even through
 * different objects.
 */
#include "services/ResumeFile.h"

#include "board/model/BoardMatrix.h"
#include "board/model/LayoutReader.h"
#include "board/model/SavedBoard.h"
#include "engine/FileUtil.h"
#include "engine/Log.h"
#include "engine/ResourceName.h"
#include "engine/StoredFile.h"
#include "services/DailyDeal.h"
#include "services/StaticSettingsForMap.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

namespace GameSettings {

namespace {

using nlohmann::json;

// Bounds of a kept game's values, wide enough for every game this one plays.
constexpr long long kMostBlocks = static_cast<long long>(levels::kMaxLayers) * levels::kMaxRows * levels::kMaxColumns;
// These limits are tested while parsing, so a value outside them is refused before the game is
// built.
constexpr int kMostShuffles = 1000;
constexpr double kLongestTime = 100.0 * 365 * 24 * 3600; // a century of play
constexpr double kSmallestScale = 1e-6;
constexpr double kLargestScale = 1e6;
// 1,048,576 places over all undo steps together, empty places of shuffle steps counted too.
constexpr std::size_t kMostUndoBlocks = std::size_t{1} << 20;

// Reads the fields of one JSON object, stopping at the first that is missing or wrong.
class Fields {
public:
    // Keeps a reference, so the JSON document has to outlive this reader.
    explicit Fields(const json& object) : object_(object) {}
    const std::string& failure() const { return error_; }

    // Works for the whole int range above the lower bound. A stored number too big for long long
    // turns negative in the conversion and fails the first comparison. On failure out keeps the
    // value it had.
    void read(const char* key, int& out, int lowest = 0) {
        const json* v = find(key);
        if (!v) return;
        if (!v->is_number_integer() || v->get<long long>() < lowest ||
            v->get<long long>() > std::numeric_limits<int>::max())
            return fail(key, "is not a whole number from " + std::to_string(lowest));
        out = v->get<int>();
    }
    void read(const char* key, bool& out) {
        if (const json* v = find(key)) {
            if (!v->is_boolean()) return fail(key, "is not true or false");
            out = v->get<bool>();
        }
    }
    // An empty string is refused like a wrong type, which is why an optional name has to be left
    // out of the file rather than written empty.
    void read(const char* key, std::string& out) {
        if (const json* v = find(key)) {
            if (!v->is_string() || v->get<std::string>().empty()) return fail(key, "is not a name");
            out = v->get<std::string>();
        }
    }
    // Whole numbers pass as well, so 12 reads as 12.0. There is no upper bound here; the caller
    // tests its own.
    void read(const char* key, double& out) {
        if (const json* v = find(key)) {
            if (!v->is_number() || v->get<double>() < 0.0) return fail(key, "is not a number from 0");
            out = v->get<double>();
        }
    }
    // After the first failure this returns null for every key, so a run of reads needs no test
    // between them and the later ones leave their targets alone.
    const json* find(const char* key) {
        if (!error_.empty()) return nullptr;
        const auto it = object_.find(key);
        if (it == object_.end()) {
            fail(key, "is missing");
            return nullptr;
        }
        return &*it;
    }
    // The first message wins, so the reported field is the one that went wrong and not a
    // consequence of it. A missing side gives: "side" is missing.
    void fail(const std::string& key, const std::string& what) {
        if (error_.empty()) error_ = "\"" + key + "\" " + what;
    }

private:
    const json& object_;
    std::string error_;
};

// The order is y, z, x and not x, y, z: a block with y 2, z 5, x 7, face 13 and index 40 becomes
// [2, 5, 7, 13, 40]. blockFrom has to be changed together with this.
json blockJson(const levels::BoardBlock& b) { return {b.y, b.z, b.x, b.face, b.index}; }

// A block as its name has it: [layer, row, column, face, block index].
engine::Result<levels::BoardBlock> blockFrom(const json& b) {
    // The length is settled first because the reads below index all five places.
    if (!b.is_array() || b.size() != 5) return engine::Error{"a block is not [layer, row, column, face, index]"};
    for (const json& n : b)
        if (!n.is_number_integer() || n.get<long long>() < 0 || n.get<long long>() > kMostBlocks)
            return engine::Error{"a block has a part that is not a whole number from 0"};
    // The third number is passed first: [2, 5, 7, 13, 40] builds the block from 7, 2, 5, 13, 40.
    return levels::BoardBlock{b[2].get<int>(), b[0].get<int>(), b[1].get<int>(), b[3].get<int>(), b[4].get<int>()};
}

// An undo step: a removed pair's two blocks, or the blocks a shuffle re-dealt, each at the
// place its index gives it in the board's block list.
json stepJson(const levels::UndoHistory::Step& step) {
    // Empty places are skipped, as each block carries its index. A shuffle step of four places
    // with blocks at 0 and 2 is written as two blocks and slots 4; stepFrom grows its list to 1,
    // then to 3, and finally to 4.
    json blocks = json::array();
    for (const auto& b : step.blocks)
        if (b) blocks.push_back(blockJson(*b));
    // A pair needs no slots: stepFrom appends its two blocks in the order they stand here.
    if (step.kind == levels::UndoHistory::StepKind::Removal) return {{"kind", "pair"}, {"blocks", std::move(blocks)}};
    // The length of the block list the shuffle replaced, empty places at its end included.
    return {{"kind", "shuffle"}, {"slots", step.blocks.size()}, {"blocks", std::move(blocks)}};
}

// Rebuilds one undo step. boardSlots is the block count of the untouched layout and bounds both
// the indices and the length of a shuffle step, so a step cannot grow beyond one board.
engine::Result<levels::UndoHistory::Step> stepFrom(const json& doc, std::size_t boardSlots) {
    using Kind = levels::UndoHistory::StepKind;
    if (!doc.is_object()) return engine::Error{"an undo step is not an object"};
    const auto kind = doc.find("kind");
    const auto blocks = doc.find("blocks");
    if (kind == doc.end() || !kind->is_string() || (*kind != "pair" && *kind != "shuffle"))
        return engine::Error{"an undo step is neither a \"pair\" nor a \"shuffle\""};
    if (blocks == doc.end() || !blocks->is_array()) return engine::Error{"an undo step has no list of blocks"};
    levels::UndoHistory::Step step{*kind == "pair" ? Kind::Removal : Kind::Shuffle, {}};
    for (const json& b : *blocks) {
        engine::Result<levels::BoardBlock> block = blockFrom(b);
        if (!block) return block.error();
        if (step.kind == Kind::Removal) {
            // Stops at the third block; a step with none or one is caught after the loop.
            if (step.blocks.size() == 2) return engine::Error{"a pair step does not hold two blocks"};
            step.blocks.emplace_back(block.value());
            continue;
        }
        // blockFrom has refused negative numbers, so the cast keeps the value.
        const auto index = static_cast<std::size_t>(block.value().index);
        // Has to come before the resize below, or a large index would set the size of the list.
        if (index >= boardSlots) return engine::Error{"a shuffle step has a block past the board's block list"};
        // The places skipped over become empty optionals, so the blocks may come in any order.
        if (index >= step.blocks.size()) step.blocks.resize(index + 1);
        // Without this the second block would silently replace the first.
        if (step.blocks[index]) return engine::Error{"two blocks of a shuffle step have one index"};
        step.blocks[index] = block.value();
    }
    if (step.kind == Kind::Removal && step.blocks.size() != 2)
        return engine::Error{"a pair step does not hold two blocks"};
    // Reads both places, so it relies on the size test above; a pair's places are filled, as only
    // whole blocks are appended.
    if (step.kind == Kind::Removal && step.blocks[0]->face != step.blocks[1]->face)
        return engine::Error{"a pair step holds two blocks of different faces"};
    if (step.kind == Kind::Shuffle) {
        if (step.blocks.empty()) return engine::Error{"a shuffle step holds no block"};
        const auto slots = doc.find("slots");
        // A shuffle step with blocks at 0 and 2 has length 3 here, so slots may be 3 up to
        // boardSlots, and 2 is refused. A negative number is not of the unsigned kind and fails as
        // well.
        if (slots == doc.end() || !slots->is_number_unsigned() || slots->get<std::size_t>() < step.blocks.size() ||
            slots->get<std::size_t>() > boardSlots)
            return engine::Error{"a shuffle step's \"slots\" is not a length that holds its blocks"};
        // Brings back the empty places at the end, which no block index can show, so the step has
        // the length it was saved with.
        step.blocks.resize(slots->get<std::size_t>());
    }
    return step;
}

} // namespace

// Touches no file. The log is held by pointer and must outlive this object.
ResumeFile::ResumeFile(std::filesystem::path dataFolder, engine::Log& log)
    : dataFolder_(std::move(dataFolder)), log_(&log) {}

std::string ResumeFile::serialise(const SavedGame& game) {
    const levels::SessionSnapshot& session = game.session;
    json blocks = json::array();
    for (const levels::BoardBlock& b : session.blocks) blocks.push_back(blockJson(b));
    json undo = json::array();
    for (const levels::UndoHistory::Step& step : session.undo) undo.push_back(stepJson(step));
    json doc = {
        {"version", kFormatVersion},
        {"mode", game.singleSided ? "single" : "dual"},
        {"skin", game.skin},
        {"layout", game.layout},
        {"levelNumber", game.levelNumber},
        {"scale", game.scale},
        {"layoutBlocks", game.layoutBlocks},
        {"campaignNode", game.campaignNode},
        {"side", levels::sideName(session.side)},
        {"shuffles", session.shuffles},
        {"time", session.time},
        {"slots", session.slots},
        // Each block as its name has it: layer, row, column, face, block index.
        {"blocks", std::move(blocks)},
        {"undo", std::move(undo)},
    };
    // The two optional keys are written only when they differ from the default, and parse reads
    // their absence as that default, so a game comes back equal either way.
    if (!game.daily.empty()) doc["daily"] = game.daily;
    if (game.clearFaces) doc["clearFaces"] = true;
    return doc.dump() + "\n";
}

// Looks at nothing but the version, since the other fields of a later format are unknown. With
// format 2 current, a 3 is returned, while 2, a missing version and text that is not JSON give
// nothing.
std::optional<long long> ResumeFile::laterVersion(const std::string& text) {
    const json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object()) return std::nullopt;
    const auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer() || version->get<long long>() <= kFormatVersion)
        return std::nullopt;
    return version->get<long long>();
}

// Field errors gather in the reader and are answered near the end; errors in the block and undo
// lists return at once. Each range test first asks whether a read has failed, because the value
// would then be a mere default.
engine::Result<SavedGame> ResumeFile::parse(const std::string& text) {
    const json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return engine::Error{"not a JSON document"};
    if (!doc.is_object()) return engine::Error{"not a JSON object"};
    SavedGame game;
    Fields f(doc);
    int version = 0;
    f.read("version", version);
    // Tested before the other fields, so a file of another format is reported as such and not by
    // whichever field it lacks.
    if (f.failure().empty() && (version < 1 || version > kFormatVersion))
        return engine::Error{"format version " + std::to_string(version) + ", expected 1 to " +
                             std::to_string(kFormatVersion)};
    std::string mode;
    f.read("mode", mode);
    if (f.failure().empty() && mode != "dual" && mode != "single") f.fail("mode", "is neither \"dual\" nor \"single\"");
    // After a failed read this is meaningless, but the game is then thrown away.
    game.singleSided = mode == "single";
    f.read("skin", game.skin);
    // Files kept before the clear face set have none: the first set.
    if (doc.contains("clearFaces")) f.read("clearFaces", game.clearFaces);
    f.read("layout", game.layout);
    // The name is joined into "Levels/" + name: it stays a plain name in that folder.
    if (f.failure().empty())
        if (const auto name = engine::checkResourceName(game.layout); !name)
            f.fail("layout", "is no layout name (" + name.error().message + ")");
    f.read("levelNumber", game.levelNumber);
    // Read as a double so that the range is tested before the value is narrowed to a float.
    double scale = 0.0;
    f.read("scale", scale);
    // Stored from a float: one that a float cannot hold (or that rounds to 0) is hand-made.
    if (f.failure().empty() && !(scale >= kSmallestScale && scale <= kLargestScale))
        f.fail("scale",
               "is not a board scale from " + std::to_string(kSmallestScale) + " to " + std::to_string(kLargestScale));
    game.scale = static_cast<float>(scale);
    f.read("layoutBlocks", game.layoutBlocks);
    if (f.failure().empty() && game.layoutBlocks > kMostBlocks)
        f.fail("layoutBlocks", "is more than a layout can hold");
    f.read("campaignNode", game.campaignNode);
    // Files kept before the daily deal have no date: another game.
    if (doc.contains("daily")) {
        f.read("daily", game.daily);
        // The text must also name a day that DailyDeal can number, not merely be a non-empty
        // string.
        if (f.failure().empty() && !DailyDeal::dayNumber(game.daily)) f.fail("daily", "is not a date");
    }
    // Nodes count from 1, so the node count itself is valid, and 0 passes as free play.
    if (f.failure().empty() && game.campaignNode > StaticSettingsForMap::kMapNodeCount)
        f.fail("campaignNode", "is not a node of the map");
    levels::SessionSnapshot& session = game.session;
    std::string side;
    f.read("side", side);
    if (f.failure().empty()) {
        if (const auto named = levels::sideNamed(side)) session.side = *named;
        else f.fail("side", "is neither \"front\" nor \"back\"");
    }
    f.read("shuffles", session.shuffles);
    if (f.failure().empty() && session.shuffles > kMostShuffles) f.fail("shuffles", "is more than a game is given");
    f.read("time", session.time);
    if (f.failure().empty() && !(session.time <= kLongestTime)) f.fail("time", "is longer than a game can last");
    // Relies on layoutBlocks having been read and bounded above; slots in turn bounds the block
    // list below.
    f.read("slots", session.slots);
    // The block list is as long as the layout has blocks, never longer.
    if (f.failure().empty() && session.slots > game.layoutBlocks)
        f.fail("slots", "is more than the layout's " + std::to_string(game.layoutBlocks) + " blocks");
    if (const json* blocks = f.find("blocks")) {
        if (!blocks->is_array()) return engine::Error{"\"blocks\" is not a list"};
        // Fewer blocks than slots is normal, as removed blocks leave their places empty. With 144
        // slots, 100 blocks pass and 145 do not.
        if (blocks->size() > static_cast<std::size_t>(session.slots))
            return engine::Error{"\"blocks\" holds more blocks than \"slots\""};
        for (const json& b : *blocks) {
            engine::Result<levels::BoardBlock> block = blockFrom(b);
            if (!block) return block.error();
            session.blocks.push_back(block.value());
        }
    }
    // Version 1 came before undo: its games start with no history.
    if (version >= 2 && f.failure().empty()) {
        // From version 2 on the list is required: a missing one is recorded by find and refused
        // below.
        if (const json* undo = f.find("undo")) {
            if (!undo->is_array()) return engine::Error{"\"undo\" is not a list"};
            // Every step holds at most the board's blocks, and the steps together no more than
            // a few boards' worth: a hand-made history cannot take the memory.
            std::size_t held = 0;
            for (const json& s : *undo) {
                engine::Result<levels::UndoHistory::Step> step =
                    stepFrom(s, static_cast<std::size_t>(game.layoutBlocks));
                if (!step) return step.error();
                // Counts places, not blocks: a shuffle step of 144 slots adds 144 even if it holds
                // one block. At that length 7281 steps fit and the next one is refused.
                held += step.value().blocks.size();
                if (held > kMostUndoBlocks) return engine::Error{"\"undo\" holds more steps than a game can take"};
                session.undo.push_back(std::move(step).value());
            }
        }
    }
    // Has to stay ahead of the empty-board test, since a failed field also leaves the block list
    // empty and would be reported as a finished game.
    if (!f.failure().empty()) return engine::Error{f.failure()};
    if (session.blocks.empty()) return engine::Error{"no block is left: the game was over"};
    return game;
}

// Returns the first mismatch found. In the loop over the steps the order of the tests matters: the
// layer is compared with LayerCount before it indexes LevelMatrix, and the cell is known to lie in
// the matrix before it is read. Layers below 0 are refused by parse, not here.
std::optional<std::string> ResumeFile::fitProblem(const levels::BoardMatrix& layout, const SavedGame& game) {
    if (layout.blocksCount != game.layoutBlocks)
        return "the layout has " + std::to_string(layout.blocksCount) + " blocks, the kept game's had " +
               std::to_string(game.layoutBlocks);
    if (auto problem = levels::savedBoardProblem(layout, game.session.blocks, game.session.slots)) return problem;
    // Each step's blocks lie on the layout's cells; whether a step fits the board it is
    // taken back on is the history's own check at that moment.
    for (const levels::UndoHistory::Step& step : game.session.undo)
        for (const auto& b : step.blocks)
            if (b && (b->y >= layout.LayerCount ||
                      !layout.LevelMatrix[static_cast<std::size_t>(b->y)].contains(b->z, b->x) ||
                      layout.LevelMatrix[static_cast<std::size_t>(b->y)].at(b->z, b->x) != 1))
                return "an undo step has a block off the layout's cells";
    return std::nullopt;
}

engine::StoredFile ResumeFile::store() const { return engine::StoredFile(path(), engine::fileCap::kDataFile); }

bool ResumeFile::save(const SavedGame& game) const {
    if (auto written = store().save(serialise(game)); !written) {
        log_->error("game in progress not kept: " + written.error().message);
        return false;
    }
    return true;
}

// Returns true as soon as the file is removed; the rest deals with a file that stays.
bool ResumeFile::remove() const {
    const auto removed = store().remove();
    if (removed) return true;
    // A read-only folder keeps the file: this run remembers it as decided, so Continue does
    // not offer it again.
    if (engine::Result<std::string> text = engine::readBoundedFile(path(), engine::fileCap::kDataFile))
        decidedButKept() = std::move(text).value();
    log_->error("the decided game could not be removed: " + removed.error().message);
    return false;
}

// A static inside the function, so all ResumeFile objects share it and it lasts until the process
// ends.
std::optional<std::string>& ResumeFile::decidedButKept() {
    static std::optional<std::string> text;
    return text;
}

std::optional<SavedGame> ResumeFile::load() const {
    using State = engine::StoredFile::Loaded::State;
    // The returned text is the reason to refuse the file; nothing means it is accepted.
    const engine::StoredFile::Loaded loaded = store().load([](const std::string& text) -> std::optional<std::string> {
        // A later game's file is left for that game, not set aside.
        if (laterVersion(text)) return std::nullopt;
        if (engine::Result<SavedGame> game = parse(text); !game) return game.error().message;
        return std::nullopt;
    });
    // No kept game is the ordinary case and is not logged.
    if (loaded.state == State::Missing) return std::nullopt;
    if (loaded.state != State::Good)
        log_->error("game in progress " + path().string() + " cannot be read (" + loaded.problem + "); " +
                    loaded.moved);
    // Other states that are not good have been logged but still carry text, so they go on.
    if (loaded.state == State::Unusable) return std::nullopt;
    // The whole text is compared, so a different game saved since then is offered as usual. While
    // nothing is remembered the comparison is false.
    if (decidedButKept() == loaded.text) {
        log_->info("game in progress not offered: it was decided, though " + path().string() + " stays");
        return std::nullopt;
    }
    // The check above let a later version through, so it has to be sorted out here; parse would
    // only refuse it.
    if (const auto later = laterVersion(loaded.text)) {
        log_->info("game in progress not offered: " + path().string() + " has format version " +
                   std::to_string(*later) + ", newer than this game's " + std::to_string(kFormatVersion));
        return std::nullopt;
    }
    // The check kept no game, only its verdict, so the accepted text is parsed again.
    engine::Result<SavedGame> game = parse(loaded.text);
    if (!game) return std::nullopt;
    return std::move(game).value();
}

} // namespace GameSettings
