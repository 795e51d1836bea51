// A game kept when the app goes away and played on after Continue.

#include "PlaySceneFixture.h"

#include "engine/Rendering.h"
#include "services/ResumeFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

namespace gameplay_test {
namespace {

using GameSettings::ResumeFile;
using GameSettings::SavedGame;

std::filesystem::path resumePath(PlayScene& t) { return t.dataDir() / "game.resume"; }

// Reads the file afresh at each call, so a call before a move and one after it see two states. No
// file gives an empty optional and no failure. A file that does not parse fails the test here,
// with the parser's message, and then gives an empty optional too.
std::optional<SavedGame> kept(PlayScene& t) {
    std::ifstream in(resumePath(t), std::ios::binary);
    if (!in) return std::nullopt;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto game = ResumeFile::parse(text);
    EXPECT_TRUE(game) << game.error().message;
    if (!game) return std::nullopt;
    return std::move(game).value();
}

// The app goes to the background and comes back a frame later.
void awayAndBack(PlayScene& t) {
    // One frame is run in each state, so the scene lives through a suspended frame and an awake
    // one before the caller looks at the file.
    t.window().setSuspended(true);
    t.frames(1);
    t.window().setSuspended(false);
    t.frames(1);
}

// What two scenes can be compared by. Blocks are keyed by name, since the objects of another scene
// are other objects, and the ordered map lists the names of two boards in the same order.
struct Board {
    std::map<std::string, engine::Vec3> blocks; // by name, at their world places
    std::string freePairs, blocksLeft, shuffles, time, side;
    int shufflesLeft = 0;
};

Board boardOf(PlayScene& t) {
    Board b;
    // The list may still hold references to blocks that are gone. Those that are null or destroyed
    // are left out, so the size of `blocks` is the number of blocks still standing.
    for (const auto& ref : t.board().blocksOnLevel)
        if (const engine::GameObject* block = ref.get(); block && !block->destroyed())
            b.blocks[block->name()] = block->transform().position();
    b.freePairs = t.text("freePairText");
    b.blocksLeft = t.text("blockCountText");
    b.shuffles = t.text("shuffleCountText");
    b.time = t.text("time");
    b.side = t.board().currentSide;
    b.shufflesLeft = t.controller().shuffleCount;
    return b;
}

// A game played a little: the first pair free from the front taken, one shuffle, a turn.
void playALittle(PlayScene& t) {
    t.tapNothing();
    // A reference to the board's own list, not a copy. Taking a pair changes which blocks are
    // free, so the loop below has to stop once it has tapped its pair.
    const auto& free = t.board().FreeBlocks;
    // A failed ASSERT in a helper leaves only the helper. The tests that call it check the board
    // or the kept file afterwards, and so notice a game that was not played.
    ASSERT_GE(free.size(), 2u);
    // The free list comes paired: a record and its twin sit next to each other.
    for (std::size_t i = 0; i + 1 < free.size(); ++i)
        if (free[i].id == free[i + 1].id) {
            // `id` is the face the two records share, `number` the block index that tapBlock
            // takes.
            t.tapBlock(free[i].number);
            t.tapBlock(free[i + 1].number);
            break;
        }
    // The first wait lets the pair fly away before the shuffle is pressed, the second lets the new
    // faces come before the swipe.
    t.run("wait 0.6\ntap-object shuffle_button\nwait 0.3");
    t.swipe("left");
    // The turn has to be over before the caller reads the side or sends the app away.
    t.run("wait 1.3");
}

// The two scenes differ in mode and in seed. A second board equal to the first can therefore come
// only from the copied file, not from dealing the same game again.
TEST(Resume, BackgroundKeepsTheGameAndContinuePlaysItOnExactly) {
    PlayScene first(Mode::Double, 3);
    first.startFreePlay(layouts::kGrid);
    // Held for the end of the test, where two undos have to lead back to these names.
    const Board dealt = boardOf(first);
    playALittle(first);
    // The grid deals 12 blocks and one pair is gone. Checked before the file is looked at, so that
    // a helper that did not play shows up here.
    ASSERT_EQ(first.text("blockCountText"), "10");
    ASSERT_EQ(first.board().currentSide, "back");
    const Board before = boardOf(first);
    awayAndBack(first);
    const auto game = kept(first);
    ASSERT_TRUE(game);
    EXPECT_EQ(game->layout, "d1");
    EXPECT_EQ(game->blocks.size(), 10u);
    // A game starts with three shuffles and playALittle spends one.
    EXPECT_EQ(game->shuffles, 2);
    EXPECT_EQ(game->side, "back");
    EXPECT_EQ(game->slots, 10) << "the shuffle numbered the blocks left afresh";

    // Another process: the same layouts, the kept file, the menu's Continue.
    PlayScene second(Mode::Single, 99);
    // The kept file names its layout and does not carry it. Without d1 in the second scene's
    // folder the menu would not offer the game.
    second.writeLevel("d1", layouts::kGrid);
    // Copied before the menu opens, because the menu decides from the file whether to show
    // Continue.
    std::filesystem::copy_file(resumePath(first), resumePath(second));
    second.run("scene mainmenu");
    ASSERT_TRUE(second.active("mainmenu_continuebutton"));
    EXPECT_EQ(second.text("continueText"), "Continue");
    second.run("tap-object mainmenu_continuebutton\nwait 0.3\nframes 1");
    ASSERT_EQ(second.sceneName(), "dualSideGame");
    const Board after = boardOf(second);
    ASSERT_EQ(after.blocks.size(), before.blocks.size());
    for (const auto& [name, place] : before.blocks) {
        // Asserted before the place is read: `at` throws on a name that is missing.
        ASSERT_TRUE(after.blocks.count(name)) << name << " kept its name";
        EXPECT_NEAR(glm::distance(after.blocks.at(name), place), 0.0f, 1e-4f) << name;
    }
    EXPECT_EQ(after.freePairs, before.freePairs);
    EXPECT_EQ(after.blocksLeft, before.blocksLeft);
    EXPECT_EQ(after.shuffles, before.shuffles);
    EXPECT_EQ(after.shufflesLeft, 2);
    EXPECT_EQ(after.side, "back");
    EXPECT_EQ(after.time, before.time) << "the timer goes on from the time kept";
    EXPECT_FALSE(CurrentState::gui_switcher2) << "played in the mode it was kept in";
    // The clock has run on for the frames since the game was opened, so the times agree within a
    // margin and not exactly.
    EXPECT_NEAR(second.controller().timePlayed(), game->time, 0.1);

    // Play goes on: a turn back to the front works on the restored board.
    second.swipe("right");
    // The turn is given time to end, so that the undo below starts from a board at rest.
    second.run("wait 1");
    EXPECT_EQ(second.board().currentSide, "front");

    // The undo history came along: the shuffle and then the pair are taken back, down to
    // the deal, every block under its first name.
    second.run("tap-object undo_button\nwait 1.5\ntap-object undo_button\nwait 1.5");
    // Of the two steps the shuffle is undone first and leaves 10 blocks; the pair then brings the
    // count to 10 + 2 = 12.
    const Board undone = boardOf(second);
    EXPECT_EQ(undone.blocksLeft, "12");
    std::vector<std::string> dealtNames, undoneNames;
    for (const auto& entry : dealt.blocks) dealtNames.push_back(entry.first);
    for (const auto& entry : undone.blocks) undoneNames.push_back(entry.first);
    // Both lists come out of ordered maps, so comparing them in order compares the two sets of
    // names.
    EXPECT_EQ(undoneNames, dealtNames);
    EXPECT_EQ(undone.shufflesLeft, 2) << "a shuffle taken back is not given back";
}

// Each case first sends the app away and makes sure a file is there. Otherwise "no file" at the
// end would also hold for a game that was never kept.
TEST(Resume, ADecidedOrLeftGameTakesTheKeptFileWithIt) {
    const struct {
        const char* what;
        const char* layout;
        // Steps are script lines for the scene, except "tapBlock n", which the loop below turns
        // into a call of its own.
        std::vector<std::string> script;
        bool kept;
    } cases[] = {
        {"a win", layouts::kPair, {"tapBlock 0", "tapBlock 1", "frames 3"}, false},
        {"a loss", layouts::kStep, {"tapBlock 1", "tapBlock 3", "frames 3"}, false},
        {"the leave dialog's yes", layouts::kSquare, {"key Escape", "frames 2", "tap-object messageOkButton"}, false},
        {"the leave dialog's no", layouts::kSquare, {"key Escape", "frames 2", "tap-object messageNoButton"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayScene t(Mode::Single);
        t.startFreePlay(c.layout);
        awayAndBack(t);
        ASSERT_TRUE(std::filesystem::exists(resumePath(t)));
        for (const std::string& step : c.script) {
            // `rfind` with position 0 tests for a prefix. The prefix is nine characters long, so
            // "tapBlock 3" leaves "3" for stoi.
            if (step.rfind("tapBlock ", 0) == 0) t.tapBlock(std::stoi(step.substr(9)));
            else t.run(step);
        }
        EXPECT_EQ(std::filesystem::exists(resumePath(t)), c.kept);
        // Once decided, going away keeps nothing.
        if (t.sceneName() == "dualSideGame" && t.controller().gameIsOver) {
            // Reached only while the play scene is still open and its game is decided. The scene's
            // name is tested first, so the controller is not asked once the game has been left.
            awayAndBack(t);
            EXPECT_FALSE(std::filesystem::exists(resumePath(t)));
        }
    }
}

// A browser tab may be killed with no background trip: there every move is kept at once,
// so nothing but the move in flight can be lost. A platform that says goodbye keeps the
// game only when it goes away.
TEST(Resume, APlatformThatEndsWithoutNoticeKeepsTheGameAfterEveryMove) {
    for (const bool ends : {true, false}) {
        SCOPED_TRACE(ends ? "ends without notice" : "says goodbye");
        PlayScene t(Mode::Double, 3);
        // Set before the game starts, so that the check below covers the deal as well: even where
        // each move is kept, dealing writes no file.
        t.services().setEndsWithoutNotice(ends);
        t.startFreePlay(layouts::kGrid);
        ASSERT_FALSE(std::filesystem::exists(resumePath(t))) << "a fresh deal is no move";
        playALittle(t); // a pair taken, then a shuffle
        const auto game = kept(t);
        // The same two moves give a file on one platform and none on the other, where the app has
        // not gone to the background yet.
        ASSERT_EQ(game.has_value(), ends);
        if (!ends) continue;
        EXPECT_EQ(game->blocks.size(), 10u) << "the pair taken is gone from the kept board";
        EXPECT_EQ(game->shuffles, 2) << "the shuffle was kept too";
        // The pair and the shuffle. The turn that playALittle ends with is no step of the history.
        EXPECT_EQ(game->undo.size(), 2u);
        t.run("tap-object undo_button\nwait 1.5");
        ASSERT_TRUE(kept(t));
        EXPECT_EQ(kept(t)->undo.size(), 1u) << "an undo is a move as well";
        // Undoing the shuffle changes faces and not the number of blocks. The pair is still gone,
        // so 12 - 2 = 10 stays.
        EXPECT_EQ(kept(t)->blocks.size(), 10u);
    }
}

TEST(Resume, ClosingTheAppKeepsTheGameButTheEndOfAScriptDoesNot) {
    PlayScene t(Mode::Single);
    t.startFreePlay(layouts::kSquare);
    t.frames(5);
    EXPECT_FALSE(std::filesystem::exists(resumePath(t)));
    t.runtime().app().quit();
    // `frame` returns false once the app is to stop. The five frames before left no file, so the
    // one found below comes from the quit and this last frame.
    EXPECT_FALSE(t.runtime().frame());
    ASSERT_TRUE(kept(t));
    EXPECT_EQ(kept(t)->blocks.size(), 4u);
}

TEST(Resume, ACampaignGameIsKeptWithItsNode) {
    PlayScene t(Mode::Single);
    t.startCampaign(layouts::kSquare);
    awayAndBack(t);
    const auto game = kept(t);
    ASSERT_TRUE(game);
    EXPECT_EQ(game->campaignNode, 3);
    EXPECT_EQ(game->layout, "s7");

    // These settings are static and would outlive the change of scene. Cleared here, they can get
    // the node number back only from the kept file; without the reset the checks below could pass
    // on leftovers.
    StaticSettingsForMap::reset();
    t.run("scene mainmenu\ntap-object mainmenu_continuebutton\nwait 0.4");
    ASSERT_EQ(t.sceneName(), "dualSideGame");
    EXPECT_TRUE(StaticSettingsForMap::MapGame);
    EXPECT_EQ(StaticSettingsForMap::CurrentLevelNumber, 3);
    EXPECT_EQ(t.text("blockCountText"), "4");
}

// What the menu does with the kept file.
TEST(Resume, ContinueIsOfferedOnlyForAGameThatCanBePlayedOn) {
    // A game on a layout of four blocks with one pair gone: two blocks left, four slots still
    // counted. A block is three numbers for its place, then its face, then its index. Each copy
    // below spoils one thing, so a refusal has one cause.
    const SavedGame good{.singleSided = true,
                         .layout = "s1",
                         .scale = 1.0f,
                         .layoutBlocks = 4,
                         .side = "front",
                         .shuffles = 3,
                         .time = 12.5,
                         .slots = 4,
                         .blocks = {{0, 0, 0, 5, 0}, {1, 0, 0, 5, 1}},
                         .undo = {}};
    SavedGame missingLayout = good;
    missingLayout.layout = "s40";
    SavedGame changedLayout = good;
    // The layout on disk has four blocks. The file claims six, as if the layout had been edited
    // since the game was kept.
    changedLayout.layoutBlocks = 6;
    SavedGame offTheBoard = good;
    offTheBoard.blocks[1].x = 7;
    SavedGame stepOffTheBoard = good;
    // The blocks on the board stay good and only the history reaches outside it. Both blocks of
    // the step have face 6, so it is a proper pair and is refused for its place alone.
    stepOffTheBoard.undo = {{levels::UndoHistory::StepKind::Removal,
                             {levels::BoardBlock{9, 0, 0, 6, 2}, levels::BoardBlock{0, 0, 1, 6, 3}}}};
    // Built from the constant, so the replacements below keep finding it when the format moves on.
    // The case that expects "format version 3" in the log has that number written out and must be
    // changed along with the constant.
    const std::string version = "\"version\":" + std::to_string(ResumeFile::kFormatVersion);
    std::string later = ResumeFile::serialise(good);
    // The version has to be found in the text: `replace` throws when it is given the position of a
    // failed search.
    later.replace(later.find(version), version.size(), "\"version\":" + std::to_string(ResumeFile::kFormatVersion + 1));
    // Written before undo: no history, and read as a game without one.
    std::string beforeUndo = ResumeFile::serialise(good);
    beforeUndo.replace(beforeUndo.find(version), version.size(), "\"version\":1");
    // Ten characters are the whole of `,"undo":[]`. This fits only while the good game has an
    // empty history.
    beforeUndo.replace(beforeUndo.find(",\"undo\":[]"), 10, "");

    const struct {
        const char* what;
        std::string file;
        bool offered;
        // An empty text means that the log is not looked at in that case, not that nothing may be
        // logged.
        const char* logged; // the one line that says why not
        // Whether the file is moved to game.resume.bad. Of these cases only the one that is not
        // complete JSON is; a file that reads well but does not fit stays under its own name.
        bool keptAside;
    } cases[] = {
        {"a good file", ResumeFile::serialise(good), true, "", false},
        {"no file", "", false, "", false},
        {"a file written before undo", beforeUndo, true, "", false},
        {"a later format version", later, false, "format version 3", false},
        {"a layout that is gone", ResumeFile::serialise(missingLayout), false, "no layout Levels/s40", false},
        {"a layout that changed", ResumeFile::serialise(changedLayout), false, "the layout has 4 blocks", false},
        {"a block off the board", ResumeFile::serialise(offTheBoard), false, "outside the layout", false},
        {"an undo step off the board", ResumeFile::serialise(stepOffTheBoard), false, "an undo step has a block off",
         false},
        {"a broken file", "{\"version\": 1, \"mode\": ", false, "cannot be read", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayScene t(Mode::Single);
        // Written for each case, so the layout is missing only where the file asks for s40.
        t.writeLevel("s1", layouts::kSquare);
        // An empty text stands for no file at all, not for a file of no bytes.
        if (!c.file.empty()) std::ofstream(resumePath(t), std::ios::binary) << c.file;
        // Lines logged while the scene was being set up are skipped; only what the menu adds
        // counts.
        const auto linesBefore = t.runtime().log().lines().size();
        t.run("scene mainmenu");
        EXPECT_EQ(t.active("mainmenu_continuebutton"), c.offered);
        if (*c.logged) {
            int mentions = 0;
            const auto& lines = t.runtime().log().lines();
            for (std::size_t i = linesBefore; i < lines.size(); ++i)
                if (lines[i].text.find("game in progress") != std::string::npos) {
                    // Each line about the game in progress has to hold the reason, and the count
                    // below allows just one, so a reason given twice fails as well.
                    ++mentions;
                    EXPECT_NE(lines[i].text.find(c.logged), std::string::npos) << lines[i].text;
                }
            EXPECT_EQ(mentions, 1);
        }
        EXPECT_EQ(std::filesystem::exists(t.dataDir() / "game.resume.bad"), c.keptAside);
        // A file that is not broken stays for a game that can read it.
        if (!c.file.empty()) {
            EXPECT_EQ(std::filesystem::exists(resumePath(t)), !c.keptAside);
        }
        if (c.offered) {
            t.run("tap-object mainmenu_continuebutton\nwait 0.4");
            EXPECT_EQ(t.sceneName(), "dualSideGame");
            // The clock starts at 12.5 and shows whole seconds. The 0.4 seconds waited bring it to
            // 12.9 at most, so it still reads 12.
            EXPECT_EQ(t.text("time"), "00:00:12");
        }
    }
}

TEST(Resume, TheFileReadsBackAsItWasWritten) {
    // The numbers differ from field to field, so two fields swapped in writing or reading would
    // show. 0.75 and 4000.25 are exact in binary, which lets the games be compared with ==. The
    // highest block index, 129, is one below the 130 slots.
    const SavedGame game{.singleSided = false,
                         .skin = true,
                         .layout = "d12",
                         .levelNumber = 11,
                         .scale = 0.75f,
                         .layoutBlocks = 144,
                         .campaignNode = 9,
                         .side = "back",
                         .shuffles = 1,
                         .time = 4000.25,
                         .slots = 130,
                         .blocks = {{3, 1, 2, 38, 129}, {0, 0, 0, 1, 0}},
                         // A pair taken, then a shuffle of a board with empty places, the
                         // last of them at the end of its list.
                         .undo = {{levels::UndoHistory::StepKind::Removal,
                                   {levels::BoardBlock{4, 0, 2, 7, 5}, levels::BoardBlock{5, 0, 2, 7, 6}}},
                                  {levels::UndoHistory::StepKind::Shuffle,
                                   {std::nullopt, levels::BoardBlock{3, 1, 2, 38, 1}, std::nullopt,
                                    levels::BoardBlock{0, 0, 0, 1, 3}, std::nullopt}}}};
    const auto back = ResumeFile::parse(ResumeFile::serialise(game));
    ASSERT_TRUE(back) << back.error().message;
    EXPECT_EQ(back.value(), game);

    const std::string good = ResumeFile::serialise(game);
    // Swaps the history of a good file for the given text and leaves the rest. The cut runs from
    // "undo" up to "version", so it needs these two keys to stand next to each other in the
    // written file. It works on a copy, so each case starts from the good text.
    const auto withUndo = [&](const std::string& undo) {
        std::string text = good;
        const std::size_t from = text.find("\"undo\":");
        const std::size_t to = text.find(",\"version\"");
        return text.replace(from, to - from, "\"undo\":" + undo);
    };
    const struct {
        const char* what;
        std::string text;
    } broken[] = {
        {"a list", "[]"},
        {"only a version", R"({"version":1})"},
        {"an unknown mode", R"({"version":1,"mode":"both"})"},
        {"undo not a list", withUndo("{}")},
        {"a step of no kind", withUndo(R"([{"blocks":[]}])")},
        {"a pair of one block", withUndo(R"([{"kind":"pair","blocks":[[0,0,0,1,0]]}])")},
        {"a pair of three blocks", withUndo(R"([{"kind":"pair","blocks":[[0,0,0,1,0],[0,0,1,1,1],[0,0,2,1,2]]}])")},
        {"a shuffle without its length", withUndo(R"([{"kind":"shuffle","blocks":[[0,0,0,1,0]]}])")},
        {"a shuffle too short for its blocks", withUndo(R"([{"kind":"shuffle","slots":1,"blocks":[[0,0,0,1,4]]}])")},
        {"a shuffle with one index twice",
         withUndo(R"([{"kind":"shuffle","slots":2,"blocks":[[0,0,0,1,0],[0,0,1,1,0]]}])")},
        {"a step's block not a block", withUndo(R"([{"kind":"pair","blocks":[[0,0,0,1],[0,0,1,1,1]]}])")},
    };
    // Only the refusal is checked here, not its reason. EXPECT lets the later cases run after one
    // has failed.
    for (const auto& c : broken) EXPECT_FALSE(ResumeFile::parse(c.text)) << c.what;
}

} // namespace
} // namespace gameplay_test

namespace gameplay_test {
namespace {

// Hand-edited values a kept game never holds are refused, with the field named, before
// they take memory or reach the board.
TEST(Resume, HandEditedValuesOutsideWhatAGameHoldsAreRefused) {
    // A game with one pair taken and each edited field within its range. It has to be accepted
    // first, as checked below; only then does a refusal speak for the one value that was changed.
    SavedGame good;
    good.singleSided = true;
    good.layout = "s1";
    good.layoutBlocks = 4;
    good.campaignNode = 2;
    good.shuffles = 3;
    good.time = 12.0;
    good.slots = 4;
    good.blocks = {{0, 0, 0, 5, 0}, {1, 0, 0, 5, 1}};
    good.undo = {{levels::UndoHistory::StepKind::Removal,
                  {levels::BoardBlock{0, 0, 1, 7, 2}, levels::BoardBlock{1, 0, 1, 7, 3}}}};
    ASSERT_TRUE(ResumeFile::parse(ResumeFile::serialise(good)));
    // Edits the JSON and not the SavedGame, since some values, such as a scale of 1e300, would not
    // fit the field's own type. The other fields stay as they were written.
    const auto edited = [&](const char* field, nlohmann::json value) {
        nlohmann::json doc = nlohmann::json::parse(ResumeFile::serialise(good));
        doc[field] = std::move(value);
        return doc.dump();
    };
    nlohmann::json mismatched = nlohmann::json::parse(ResumeFile::serialise(good))["undo"];
    // The first step, its second block, its face: the pair becomes faces 7 and 8, while places and
    // indices stay good.
    mismatched[0]["blocks"][1][3] = 8;
    // The one block has index 3, which lies within the claimed length. What is wrong is the length
    // itself, a million places on a board of four.
    nlohmann::json hugeShuffle = nlohmann::json::array(
        {{{"kind", "shuffle"}, {"slots", 1000000}, {"blocks", nlohmann::json::array({{0, 0, 0, 1, 3}})}}});
    // The values sit at different edges: 2147483647 is the largest 32-bit signed integer, 1e300
    // overflows a float and 1e-300 becomes 0 in one. A century is about 3.2e9 seconds, far below
    // 1e18.
    const struct {
        const char* what;
        std::string text;
        // A part of the message that names the field or the fault, so a file refused for another
        // reason fails the case.
        const char* named;
    } cases[] = {
        {"slots far past the layout", edited("slots", 2147483647), "\"slots\""},
        {"more shuffles than a game is given", edited("shuffles", 2147483647), "\"shuffles\""},
        {"a campaign node past the map", edited("campaignNode", 63), "\"campaignNode\""},
        {"a scale a float cannot hold", edited("scale", 1e300), "\"scale\""},
        {"a scale that rounds to 0", edited("scale", 1e-300), "\"scale\""},
        {"a layout name out of the folder", edited("layout", "../../etc/shadow"), "\"layout\""},
        {"a layout name with control bytes", edited("layout", "s1\x1b[2J"), "\"layout\""},
        {"a layout past every limit", edited("layoutBlocks", 2147483647), "\"layoutBlocks\""},
        {"a pair of two faces", edited("undo", mismatched), "different faces"},
        {"a shuffle longer than the board", edited("undo", hugeShuffle), "shuffle step"},
        {"a time past a century", edited("time", 1e18), "\"time\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto read = ResumeFile::parse(c.text);
        // The error can be read only from a failed parse, so an accepted file ends the test here.
        ASSERT_FALSE(read);
        EXPECT_NE(read.error().message.find(c.named), std::string::npos) << read.error().message;
    }
}

} // namespace
} // namespace gameplay_test

namespace gameplay_test {
namespace {

// A read-only data folder keeps the kept game's file after a win: this run does not offer
// the won game again.
TEST(Resume, AWonGameOnAReadOnlyFolderIsNotOfferedAgain) {
    if (::geteuid() == 0) GTEST_SKIP() << "running as root: a read-only folder does not keep root from writing";
    PlayScene t(Mode::Single);
    t.startFreePlay(layouts::kSquare);
    // Faces set by the test: blocks 0 and 1 match, and so do 2 and 3. The taps below can then win
    // whatever the deal was.
    t.deal({1, 1, 2, 2});
    t.tapBlock(0);
    t.tapBlock(1);
    t.frames(60);
    // The game is kept half way, with one pair left, while the folder can still be written. The
    // win then has a file to remove.
    t.window().setSuspended(true);
    t.frames(1);
    t.window().setSuspended(false);
    t.frames(1);
    ASSERT_TRUE(std::filesystem::exists(resumePath(t)));
    // The folder can still be listed and entered, but removing a file needs write permission on
    // the folder that holds it. The kept file therefore survives the win and stays readable.
    std::filesystem::permissions(t.dataDir(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    t.tapBlock(2);
    t.tapBlock(3);
    t.frames(60);
    ASSERT_EQ(t.objectsNamed("youWinMessage"), 1);
    // The menu opens while the folder is still read-only, so it finds the kept file of the game
    // just won.
    t.run("scene mainmenu\nframes 2");
    // Permissions come back only after the menu has made its choice; the checks below look at what
    // it left.
    std::filesystem::permissions(t.dataDir(), std::filesystem::perms::owner_all);
    EXPECT_TRUE(std::filesystem::exists(resumePath(t))) << "the folder kept it";
    // The file left behind is a playable game of two blocks. What hides the button is that this
    // run knows the game was decided.
    EXPECT_FALSE(t.active("mainmenu_continuebutton")) << "a won game is not offered again";
    EXPECT_TRUE(t.logged("the decided game could not be removed"));
}

} // namespace
} // namespace gameplay_test
