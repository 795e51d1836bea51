// Undo in the play scene, the lose dialog's undo and the notice of a board that can no
// longer be cleared, played headless on small boards with faces set by the test.

#include "PlaySceneFixture.h"

#include "board/solver/Solver.h"
#include "gameplay/LostBoardCheck.h"
#include "gameplay/returnBlock.h"
#include "services/GameStats.h"

#include <gtest/gtest.h>

#include <functional>

namespace gameplay_test {
namespace {

using Sounds = std::vector<std::string>;

// Three layers of two, each over the one below: from the front only the top pair is free,
// from the back the bottom pair too.
const char* kStack = "stack\n3\n1\n2\n4\n11\n1\n2\n4\n11\n1\n2\n4\n11\n";

// What a dump shows of the board: every block and marker with its place, and the counters
// and the notice with their texts. Sorted, so that objects made anew compare by what they
// show, not by when they were made.
std::vector<std::string> boardInDump(const nlohmann::json& dump, bool withNotice) {
    std::vector<std::string> labels{"freePairText", "blockCountText", "shuffleCountText"};
    if (withNotice) labels.push_back("lostBoardNotice");
    std::vector<std::string> seen;
    for (const auto& o : dump.at("objects")) {
        const std::string name = o.at("name");
        if (o.at("tag") == "block" || name == "mark" || name == "select" ||
            std::find(labels.begin(), labels.end(), name) != labels.end())
            seen.push_back(o.dump());
    }
    std::sort(seen.begin(), seen.end());
    return seen;
}
std::vector<std::string> boardSeen(PlayScene& t, bool withNotice = true) { return boardInDump(t.dump(), withNotice); }

// The free-block list in its order, as the hint walks it.
std::vector<std::pair<int, int>> freeList(PlayScene& t) {
    std::vector<std::pair<int, int>> list;
    for (const levels::FreePair& r : t.board().FreeBlocks) list.push_back({r.id, r.number});
    return list;
}

void removePair(PlayScene& t, int first, int second) {
    t.tapBlock(first);
    t.tapBlock(second);
}
// The pair goes and has flown away.
void takePair(PlayScene& t, int first, int second) {
    removePair(t, first, second);
    t.run("wait 0.6");
}
// An undo by the button, and the blocks back in their places.
void undo(PlayScene& t) {
    t.tap("undo_button");
    t.run("wait 0.2");
}
void shuffle(PlayScene& t) { t.run("tap-object shuffle_button\nwait 0.2"); }

int blocksLeft(PlayScene& t) { return t.board().blocksCount; }
bool noticeShown(PlayScene& t) { return t.active("lostBoardNotice"); }

TEST(Undo, OneRemovalTakenBackGivesTheBoardADumpShowedBeforeIt) {
    const struct {
        const char* name;
        Mode mode;
        const char* layout;
        std::vector<int> faces;
        int first, second;
    } cases[] = {
        {"single-sided", Mode::Single, layouts::kRows, {1, 2, 2, 1, 3, 4, 4, 3}, 4, 7},
        {"double-sided, from the front", Mode::Double, layouts::kSlab, {3, 3, 1, 1}, 2, 3},
        {"a pair that frees covered blocks", Mode::Double, kStack, {2, 3, 2, 3, 1, 1}, 4, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayScene t(c.mode);
        t.startFreePlay(c.layout);
        t.tapNothing();
        t.deal(c.faces);
        const std::vector<std::string> before = boardSeen(t);
        const auto hintList = freeList(t);
        const engine::Transform& placed = t.block(c.first)->transform();
        const engine::Vec3 scale = placed.localScale();
        const engine::Quat rotation = placed.localRotation();

        takePair(t, c.first, c.second);
        ASSERT_NE(boardSeen(t), before);
        t.dumpSounds();
        undo(t);
        EXPECT_EQ(t.dumpSounds(), Sounds{"ButtonClickSound"});
        EXPECT_EQ(boardSeen(t), before);
        EXPECT_EQ(freeList(t), hintList) << "the hint finds the same pair as before";
        EXPECT_TRUE(t.controller().history().empty());
        for (const int index : {c.first, c.second}) {
            engine::GameObject* back = t.block(index);
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->transform().localScale(), scale);
            EXPECT_NEAR(std::abs(glm::dot(back->transform().localRotation(), rotation)), 1.0f, 1e-6f);
            EXPECT_EQ(back->getComponent<returnBlock>(), nullptr) << "the way back is over";
        }
    }
}

TEST(Undo, ThePairComesBackByTheFlyAwayPlayedBackwards) {
    PlayScene u(Mode::Single);
    u.startFreePlay(layouts::kRows);
    u.deal({1, 2, 2, 1, 3, 4, 4, 3});
    takePair(u, 0, 3);
    u.tap("undo_button"); // the frame of the lift: put back at full size, then made small
    engine::GameObject* back = u.block(0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(u.text("blockCountText"), "8");
    float last = back->transform().localScale().x;
    EXPECT_LT(last, 0.2f);
    EXPECT_NE(back->transform().find("mark"), nullptr) << "marked as free, and growing with its block";
    for (int frame = 0; frame < 6; ++frame) {
        u.frames(1);
        const float now = back->transform().localScale().x;
        EXPECT_GT(now, last) << "frame " << frame;
        last = now;
    }
    EXPECT_FLOAT_EQ(last, 1.0f);
}

TEST(Undo, EveryStepBackToTheDeal) {
    PlayScene t(Mode::Single);
    t.startFreePlay(layouts::kGrid);
    t.deal({1, 2, 2, 1, 3, 4, 4, 3, 5, 6, 6, 5});
    std::vector<std::vector<std::string>> before;
    for (const auto& [a, b] : {std::pair{0, 3}, {1, 2}, {8, 11}}) {
        before.push_back(boardSeen(t));
        takePair(t, a, b);
    }
    ASSERT_EQ(t.text("blockCountText"), "6");
    for (std::size_t i = before.size(); i-- > 0;) {
        SCOPED_TRACE(i);
        undo(t);
        EXPECT_EQ(boardSeen(t), before[i]);
    }
    t.dumpSounds();
    undo(t);
    EXPECT_EQ(t.dumpSounds(), Sounds{"ButtonClickSound"}) << "nothing left to take back: a click";
    EXPECT_EQ(boardSeen(t), before.front());
    EXPECT_EQ(t.errorLines(), 0);
}

TEST(Undo, AShuffleTakenBackGivesTheOldFacesAndStaysSpent) {
    PlayScene t(Mode::Single);
    t.startFreePlay(layouts::kGrid);
    t.deal({1, 2, 2, 1, 3, 4, 4, 3, 5, 6, 6, 5});
    const std::vector<std::string> dealt = boardSeen(t);
    takePair(t, 0, 3);
    const std::vector<std::string> afterRemoval = boardSeen(t);
    shuffle(t);
    ASSERT_EQ(t.text("shuffleCountText"), "2");
    ASSERT_NE(boardSeen(t), afterRemoval);

    // The counters' shuffle count is the one thing that does not go back.
    auto withShuffles = [](std::vector<std::string> seen, const std::string& from, const std::string& to) {
        for (std::string& s : seen)
            if (s.find("\"shuffleCountText\"") != std::string::npos)
                s.replace(s.find("\"" + from + "\""), 3, "\"" + to + "\"");
        std::sort(seen.begin(), seen.end());
        return seen;
    };
    undo(t);
    EXPECT_EQ(boardSeen(t), withShuffles(afterRemoval, "3", "2"));
    EXPECT_EQ(t.text("shuffleCountText"), "2");
    undo(t);
    EXPECT_EQ(boardSeen(t), withShuffles(dealt, "3", "2"));

    shuffle(t);
    EXPECT_EQ(t.text("shuffleCountText"), "1") << "the shuffles left count on from where they were";
    EXPECT_EQ(t.controller().history().size(), 1u);
}

// A press while a move is under way is kept and done as soon as the move ends: the board
// after is the board before the step it takes back. One press at most waits; a second
// press during the same move is dropped.
TEST(Undo, APressDuringAMoveIsKeptAndDoneWhenTheMoveEnds) {
    struct Case {
        const char* name;
        Mode mode;
        const char* layout;
        std::vector<int> faces;
        // Up to the step the press takes back; the board is seen just before it.
        std::function<void(PlayScene&)> before;
        // The step, left under way.
        std::function<void(PlayScene&)> step;
        const char* presses; // script lines, each one press
        std::size_t stepsLeft;
    };
    const auto nothing = [](PlayScene&) {};
    const Case cases[] = {
        {"the button while the pair flies away",
         Mode::Single,
         layouts::kRows,
         {1, 2, 2, 1, 3, 4, 4, 3},
         nothing,
         [](PlayScene& t) { removePair(t, 0, 3); },
         "tap-object undo_button",
         0},
        {"Backspace two frames after the pair went",
         Mode::Single,
         layouts::kRows,
         {1, 2, 2, 1, 3, 4, 4, 3},
         [](PlayScene& t) { takePair(t, 4, 7); },
         [](PlayScene& t) {
             removePair(t, 0, 3);
             t.frames(1);
         },
         "key Backspace",
         1},
        {"the button during a turn",
         Mode::Double,
         layouts::kSlab,
         {3, 3, 1, 1},
         nothing,
         [](PlayScene& t) {
             takePair(t, 2, 3);
             t.swipe("left");
         },
         "tap-object undo_button",
         0},
        {"Control+Z during a turn",
         Mode::Double,
         layouts::kSlab,
         {3, 3, 1, 1},
         nothing,
         [](PlayScene& t) {
             takePair(t, 2, 3);
             t.swipe("left");
         },
         "key Control+Z",
         0},
        // The shuffle is the step taken back: its faces go, it stays spent.
        {"the button during a shuffle",
         Mode::Single,
         layouts::kGrid,
         {1, 2, 2, 1, 3, 4, 4, 3, 5, 6, 6, 5},
         [](PlayScene& t) { takePair(t, 0, 3); },
         [](PlayScene& t) { t.run("tap-object shuffle_button"); },
         "tap-object undo_button",
         1},
        {"two presses while the pair flies away: one undo",
         Mode::Single,
         layouts::kRows,
         {1, 2, 2, 1, 3, 4, 4, 3},
         [](PlayScene& t) { takePair(t, 4, 7); },
         [](PlayScene& t) { removePair(t, 0, 3); },
         "key Backspace\ntap-object undo_button",
         1},
        {"two presses during a turn: one undo",
         Mode::Double,
         layouts::kSlab,
         {3, 3, 1, 1},
         nothing,
         [](PlayScene& t) {
             takePair(t, 2, 3);
             t.swipe("left");
         },
         "key Backspace\nkey Backspace",
         0},
    };
    // The shuffle count is the one thing an undo leaves as it is.
    auto withoutShuffles = [](std::vector<std::string> seen) {
        seen.erase(
            std::remove_if(seen.begin(), seen.end(),
                           [](const std::string& s) { return s.find("\"shuffleCountText\"") != std::string::npos; }),
            seen.end());
        return seen;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayScene t(c.mode);
        t.startFreePlay(c.layout);
        t.tapNothing();
        t.deal(c.faces);
        c.before(t);
        const std::vector<std::string> before = withoutShuffles(boardSeen(t, false));
        const std::string side = t.board().currentSide;
        c.step(t);
        ASSERT_TRUE(t.controller().boardBusy()) << "the move is still under way";
        t.run(c.presses);
        EXPECT_TRUE(t.controller().undoPending()) << "the press is kept";
        t.run("wait 1.2");
        EXPECT_FALSE(t.controller().undoPending());
        EXPECT_EQ(t.controller().history().size(), c.stepsLeft);
        EXPECT_EQ(withoutShuffles(boardSeen(t, false)), before);
        EXPECT_EQ(t.board().currentSide, side) << "the returned pair is shown on the face it is free from";
        EXPECT_EQ(t.errorLines(), 0);
    }
}

TEST(Undo, IgnoredUnderADialogAndOnceTheGameIsDecided) {
    struct Case {
        const char* name;
        const char* layout;
        std::vector<int> faces; // empty: the game's own deal
        std::function<void(PlayScene&)> reach;
        std::function<void(PlayScene&)> leave; // null: the game stays there
    };
    const Case cases[] = {
        {"under the leave dialog",
         layouts::kRows,
         {1, 2, 2, 1, 3, 4, 4, 3},
         [](PlayScene& t) {
             takePair(t, 0, 3);
             t.key("Escape");
         },
         [](PlayScene& t) { t.run("tap-object messageNoButton\nframes 1"); }},
        {"after a win",
         layouts::kPair,
         {},
         [](PlayScene& t) {
             takePair(t, 0, 1);
             t.frames(2);
         },
         nullptr},
        {"under the lose dialog",
         layouts::kStep,
         {},
         [](PlayScene& t) {
             takePair(t, 3, 1);
             ASSERT_TRUE(t.controller().GameLoose);
         },
         nullptr},
        // Pressed while the last pair flies away: the win that pair decides drops the press.
        {"pressed as the winning pair flies away",
         layouts::kPair,
         {},
         [](PlayScene& t) {
             removePair(t, 0, 1);
             t.key("Backspace");
             t.run("wait 0.6");
             ASSERT_TRUE(t.controller().GameWin);
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayScene t(Mode::Single);
        t.startFreePlay(c.layout);
        t.tapNothing();
        if (!c.faces.empty()) t.deal(c.faces);
        c.reach(t);
        const int blocks = blocksLeft(t);
        const std::size_t steps = t.controller().history().size();
        ASSERT_GT(steps, 0u);
        t.key("Backspace");
        t.key("Control+Z");
        t.tap("undo_button");
        EXPECT_FALSE(t.controller().undoPending()) << "nothing kept for later";
        t.run("wait 0.6");
        EXPECT_EQ(blocksLeft(t), blocks);
        EXPECT_EQ(t.controller().history().size(), steps);
        if (!c.leave) continue;
        c.leave(t);
        const std::size_t then = t.controller().history().size();
        t.key("Backspace");
        EXPECT_EQ(t.controller().history().size(), then - 1) << "once that is over, undo works";
    }
}

TEST(Undo, KeysTakeBackAsTheButtonDoes) {
    const struct {
        const char* keys;
        bool undoes;
    } cases[] = {{"Backspace", true}, {"Control+Z", true}, {"Z", true}, {"Control", false}, {"Escape", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        PlayScene t(Mode::Single);
        t.startFreePlay(layouts::kRows);
        t.deal({1, 2, 2, 1, 3, 4, 4, 3});
        takePair(t, 0, 3);
        t.key(c.keys);
        t.run("wait 0.2");
        EXPECT_EQ(blocksLeft(t), c.undoes ? 8 : 6);
        EXPECT_EQ(t.text("blockCountText"), c.undoes ? "8" : "6");
    }
}

// On `layouts::kStep` the only first move loses: one block is left free of three.
TEST(Undo, LoseDialogsUndoReopensPlayAndTheGameIsJudgedAgain) {
    PlayScene t(Mode::Single);
    t.startFreePlay(layouts::kStep);
    const std::vector<std::string> dealt = boardSeen(t, false);
    removePair(t, 3, 1);
    t.frames(3);
    ASSERT_TRUE(t.controller().GameLoose);
    ASSERT_EQ(t.objectsNamed("youLooseMessage"), 1);
    EXPECT_FALSE(t.services().inPlay()) << "a result dialog lets the screen dim";
    EXPECT_EQ(t.text("messageUndoButtonLabel"), "Undo");
    for (const char* button : {"messageOkButton", "messageNoButton", "messageUndoButton"})
        EXPECT_TRUE(t.active(button)) << button;

    const auto lost = [&t] {
        GameSettings::GameStats stats(t.dataDir(), t.runtime().log());
        return stats.find(true, "s1").value_or(GameSettings::LayoutStats{}).lost;
    };
    ASSERT_EQ(lost(), 1);

    // Pressed while the losing pair still flies away: it comes back at once.
    t.tap("messageUndoButton");
    t.frames(1);
    EXPECT_EQ(lost(), 0) << "the game goes on: no loss in the statistics";
    EXPECT_EQ(t.objectsNamed("youLooseMessage"), 0);
    EXPECT_FALSE(t.active("transparentLock"));
    EXPECT_FALSE(t.controller().GameLoose);
    EXPECT_FALSE(t.controller().gameIsOver);
    EXPECT_TRUE(t.services().inPlay()) << "the game goes on: in play again";
    t.run("wait 0.6");
    EXPECT_EQ(boardSeen(t, false), dealt);
    EXPECT_EQ(t.scene().findAllWithTag("block").size(), 4u) << "no block twice";
    EXPECT_TRUE(noticeShown(t)) << "the deal itself cannot be cleared: only its one move exists";

    removePair(t, 3, 1);
    t.frames(3);
    EXPECT_TRUE(t.controller().GameLoose) << "judged again after the next removal";
    EXPECT_EQ(t.objectsNamed("youLooseMessage"), 1);
    EXPECT_EQ(lost(), 1);
    t.tap("messageOkButton");
    t.frames(1);
    EXPECT_EQ(t.sceneName(), "dualSideGame") << "the dialog's other buttons are as they were";
}

// The leave dialog over the lose dialog covers its undo button: a press there stays on the
// leave dialog's panel.
TEST(Undo, LoseDialogsUndoIsOutOfReachUnderTheLeaveDialog) {
    PlayScene t(Mode::Single);
    t.startFreePlay(layouts::kStep);
    removePair(t, 3, 1);
    t.frames(3);
    t.key("Escape");
    t.frames(1);
    ASSERT_EQ(t.objectsNamed("levelExitMessage"), 1);
    t.tap("messageUndoButton");
    t.frames(1);
    EXPECT_TRUE(t.controller().GameLoose);
    EXPECT_EQ(t.objectsNamed("youLooseMessage"), 1);
    EXPECT_EQ(t.objectsNamed("levelExitMessage"), 1);
    EXPECT_EQ(blocksLeft(t), 2);
}

TEST(Undo, LoseDialogsUndoButtonInRussian) {
    PlayScene t(Mode::Single, 1, "Russian");
    t.startFreePlay(layouts::kStep);
    removePair(t, 3, 1);
    t.frames(3);
    EXPECT_EQ(t.text("messageUndoButtonLabel"), "Отменить ход");
}

TEST(Undo, APairThatComesBackOnTheFarFaceTurnsTheBoard) {
    const struct {
        const char* name;
        bool takeFromBack;
        bool undoFacingFront;
        bool turns;
    } cases[] = {
        {"taken from the back, undone facing the front", true, true, true},
        {"taken from the back, undone facing the back", true, false, false},
        {"taken from the front, undone facing the front", false, true, false},
        {"taken from the front, undone facing the back", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayScene t(Mode::Double);
        t.startFreePlay(layouts::kSlab);
        t.tapNothing();
        t.deal({3, 3, 1, 1}); // the lower pair free from the back, the upper from the front
        auto face = [&](bool front) {
            if ((t.board().currentSide == "front") == front) return;
            t.swipe("left");
            t.run("wait 0.6");
        };
        face(!c.takeFromBack);
        if (c.takeFromBack) takePair(t, 0, 1);
        else takePair(t, 2, 3);
        face(c.undoFacingFront);
        const std::string side = t.board().currentSide;
        t.dumpSounds();
        t.tap("undo_button");
        const char* clip = side == "front" ? "rotateToBackRight" : "rotateToFrontRight";
        EXPECT_EQ(t.clipPlaying(clip), c.turns);
        EXPECT_EQ(t.board().currentSide == side, !c.turns);
        EXPECT_EQ(t.dumpSounds(), Sounds{"ButtonClickSound"}) << "the turn is the game's own, silent as the hint's";
    }
}

// ---- The lost-board notice ------------------------------------------------------------------

constexpr int kAnswer = levelBuild::kLostBoardAnswerFrames;

TEST(LostBoardNotice, ShownWhenTheMoveLeftABoardThatCannotBeCleared) {
    const struct {
        const char* name;
        Mode mode;
        const char* layout;
        std::vector<int> faces;
        int first, second;
        bool lost;
        bool dealtLost; // the board before the move
    } cases[] = {
        // Row 1 is then 1 3 1 3: its ends never match.
        {"the ends of the first row", Mode::Single, layouts::kRows, {1, 2, 2, 1, 1, 3, 1, 3}, 0, 3, true, false},
        {"one end of each row", Mode::Single, layouts::kRows, {1, 2, 2, 1, 1, 3, 1, 3}, 0, 4, false, false},
        // Then the middle 2 3 is free over the bottom 2 3: lost from the front alone (the
        // only first move), and in double-sided play a pair across the faces each time.
        {"the top of a stack, one face", Mode::Single, kStack, {2, 3, 2, 3, 1, 1}, 4, 5, true, true},
        {"the top of a stack, both faces", Mode::Double, kStack, {2, 3, 2, 3, 1, 1}, 4, 5, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayScene t(c.mode);
        t.startFreePlay(c.layout);
        t.tapNothing();
        t.deal(c.faces);
        removePair(t, c.first, c.second);
        for (int frame = 1; frame < kAnswer; ++frame) {
            t.frames(1);
            ASSERT_FALSE(noticeShown(t)) << "the answer waits its frames, frame " << frame;
        }
        t.frames(1);
        EXPECT_EQ(noticeShown(t), c.lost);
        ASSERT_FALSE(t.controller().gameIsOver) << "a board the counters do not judge lost yet";
        if (!c.lost) {
            for (int frame = 0; frame < 60; ++frame) {
                t.frames(1);
                ASSERT_FALSE(noticeShown(t)) << "never on a board that can be cleared";
            }
            continue;
        }
        bool inDump = false;
        const nlohmann::json dump = t.dump();
        for (const auto& o : dump.at("objects"))
            if (o.at("name") == "lostBoardNotice")
                // A deal lost from the start is found so when the notice looks for a winnable
                // earlier board to offer: then only the shuffle is advised.
                inDump = o.at("active") == true &&
                         o.at("text") == (c.dealtLost ? "This deal cannot be cleared:\nshuffle"
                                                      : "No way to clear this board now:\nundo or shuffle");
        EXPECT_TRUE(inDump);
        // It goes when the board changes (the undo, once the pair has flown away), and the
        // board given back gets an answer of its own.
        t.run("wait 0.6");
        t.key("Backspace");
        EXPECT_FALSE(noticeShown(t));
        t.frames(kAnswer);
        EXPECT_EQ(noticeShown(t), c.dealtLost);
    }
}

TEST(LostBoardNotice, InTheLanguageOfThePlayer) {
    PlayScene t(Mode::Single, 1, "Russian");
    t.startFreePlay(layouts::kRows);
    t.deal({1, 2, 2, 1, 1, 3, 1, 3});
    removePair(t, 0, 3);
    t.frames(kAnswer);
    ASSERT_TRUE(noticeShown(t));
    EXPECT_EQ(t.text("lostBoardNotice"), "Эту пирамиду уже не разобрать:\nотмените ход или перемешайте");
}

// The advice follows the board: undo only when an earlier position of the game could be
// cleared (the check's answers are kept per step), shuffle only while shuffles are left.
TEST(LostBoardNotice, AdviceFollowsTheBoard) {
    struct Case {
        const char* name;
        const char* layout;
        std::vector<int> faces;
        bool noShuffles;
        std::vector<int> move; // empty: the deal as it is
        const char* english;
        const char* russian;
    };
    // kRows: the deal can be cleared, the move loses it. kStack (one face): lost from the
    // deal, and so after the move. The row of six: lost from the deal, a pair still free.
    const Case cases[] = {
        {"an earlier position, shuffles left",
         layouts::kRows,
         {1, 2, 2, 1, 1, 3, 1, 3},
         false,
         {0, 3},
         "No way to clear this board now:\nundo or shuffle",
         "Эту пирамиду уже не разобрать:\nотмените ход или перемешайте"},
        {"an earlier position, no shuffle left",
         layouts::kRows,
         {1, 2, 2, 1, 1, 3, 1, 3},
         true,
         {0, 3},
         "No way to clear this board now:\nundo",
         "Эту пирамиду уже не разобрать:\nотмените ход"},
        {"lost from the deal, after a move, shuffles left",
         kStack,
         {2, 3, 2, 3, 1, 1},
         false,
         {4, 5},
         "This deal cannot be cleared:\nshuffle",
         "Эту раскладку не разобрать:\nперемешайте"},
        {"the deal itself, shuffles left",
         layouts::kRow6,
         {1, 2, 3, 2, 3, 1},
         false,
         {},
         "This deal cannot be cleared:\nshuffle",
         "Эту раскладку не разобрать:\nперемешайте"},
        {"the deal itself, no shuffle left",
         layouts::kRow6,
         {1, 2, 3, 2, 3, 1},
         true,
         {},
         "This deal cannot be cleared",
         "Эту раскладку не разобрать"},
    };
    for (const Case& c : cases)
        for (const char* language : {"English", "Russian"}) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << language);
            PlayScene t(Mode::Single, 1, language);
            t.startFreePlay(c.layout);
            t.tapNothing();
            if (c.noShuffles) t.spendShuffles();
            t.deal(c.faces);
            t.frames(kAnswer);
            // The deal gets its answer too.
            EXPECT_EQ(noticeShown(t), std::string(c.english).rfind("This deal", 0) == 0);
            if (!c.move.empty()) {
                removePair(t, c.move[0], c.move[1]);
                t.frames(kAnswer);
            }
            ASSERT_TRUE(noticeShown(t));
            ASSERT_FALSE(t.controller().gameIsOver);
            EXPECT_EQ(t.text("lostBoardNotice"), std::string(language) == "English" ? c.english : c.russian);
        }
}

// An undo keeps the answers of the positions before it: after taking a losing move back
// and losing again the advice still knows the deal could be cleared.
TEST(LostBoardNotice, AnswersOfEarlierPositionsOutliveAnUndo) {
    PlayScene t(Mode::Single);
    t.startFreePlay(layouts::kRows);
    t.tapNothing();
    t.deal({1, 2, 2, 1, 1, 3, 1, 3});
    t.frames(kAnswer);
    ASSERT_FALSE(noticeShown(t));
    removePair(t, 0, 3);
    t.run("wait 0.6");
    ASSERT_TRUE(noticeShown(t));
    t.key("Backspace");
    t.frames(2); // the move is taken back before the deal's new answer is due
    removePair(t, 0, 3);
    t.frames(kAnswer);
    ASSERT_TRUE(noticeShown(t));
    EXPECT_EQ(t.text("lostBoardNotice"), "No way to clear this board now:\nundo or shuffle");
}

// The move loses the board, and a shuffle right after it changes the board before the
// answer is due: the answer about the lost board is never shown; the shuffled board gets an
// answer of its own.
TEST(LostBoardNotice, AnAnswerForABoardThatChangedMeanwhileIsDropped) {
    for (const std::uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        PlayScene t(Mode::Single, seed);
        t.startFreePlay(layouts::kRows);
        t.deal({1, 2, 2, 1, 1, 3, 1, 3});
        removePair(t, 0, 3);
        t.run("tap-object shuffle_button"); // two frames; the new deal comes 0.1 s later
        for (int frame = 2; frame < kAnswer + 8; ++frame) {
            t.frames(1);
            ASSERT_FALSE(noticeShown(t)) << "frame " << frame << " after the move";
        }
        t.frames(kAnswer);
        ASSERT_EQ(t.text("shuffleCountText"), "2");
        const auto question =
            LostBoardCheck::question(t.board(), t.board().boardBlocks(), levels::PlayMode::SingleSided);
        ASSERT_TRUE(question);
        const bool lost =
            levels::solveDeal(question->board, question->deal, question->mode).outcome == levels::SolveOutcome::Lost;
        EXPECT_EQ(noticeShown(t), lost);
    }
}

} // namespace
} // namespace gameplay_test

namespace gameplay_test {
namespace {

// A board past the check's size is not searched: no notice ever comes, nothing waits for
// one, and the log says why once, however many moves follow.
TEST(LostBoardNotice, StaysOffOnABoardPastTheChecksSize) {
    // Five layers of 20 rows of four runs of four blocks, stacked straight: 1,600 blocks,
    // within the reader's limits.
    std::string layout = "big\n5\n";
    for (int layer = 0; layer < 5; ++layer) {
        layout += "20\n20\n4\n";
        for (int r = 0; r < 20; ++r) layout += "11110111101111011110\n";
    }
    PlayScene t(Mode::Single);
    t.startFreePlay(layout);
    t.tapNothing();
    ASSERT_GT(blocksLeft(t), LostBoardCheck::kMaxBlocks);
    for (int move = 0; move < 2; ++move) {
        // Two free blocks of one face (the list holds face and block index).
        const auto free = freeList(t);
        std::pair<int, int> pair{-1, -1};
        for (std::size_t i = 0; i < free.size() && pair.first < 0; ++i)
            for (std::size_t k = i + 1; k < free.size() && pair.first < 0; ++k)
                if (free[i].first == free[k].first) pair = {free[i].second, free[k].second};
        ASSERT_GE(pair.first, 0);
        const int before = blocksLeft(t);
        removePair(t, pair.first, pair.second);
        t.frames(kAnswer + 2);
        ASSERT_EQ(blocksLeft(t), before - 2) << "move " << move;
        EXPECT_FALSE(noticeShown(t));
    }
    int lines = 0;
    for (const auto& line : t.runtime().log().lines())
        lines += line.text.find("lost-board check: ") != std::string::npos;
    EXPECT_EQ(lines, 1) << "logged once";
    EXPECT_TRUE(t.logged("the notice stays off"));
}

} // namespace
} // namespace gameplay_test
