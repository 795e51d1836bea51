#pragma once

#include "board/FreePair.h"
#include "board/currentLevel.h"
#include "board/model/PlaySession.h"
#include "board/model/UndoHistory.h"
#include "board/solver/Solver.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "gameplay/BoardAnswers.h"
#include "gameplay/LostBoardWatch.h"
#include "gameplay/WinningLine.h"
#include "services/GameStats.h"
#include "services/ResumeFile.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Camera;
class TextMesh;
struct Template;
} // namespace engine

class InterstitialAdShow;
class touchControl;

// The play scene's controller, on "Main Camera": it sets the level up from the shared
// state, reads the back key, taps and swipes every frame, and drives the play session
// (selection and matching, shuffles, undo, the clock and the decision) and the scene that
// shows it: markers, hints, the board turn, the labels and the dialogs. The labels are
// written from the session's counters, so they read as the session judges.
class levelBuild : public engine::Component {
    // The game itself; the selection and shuffle fields below are its own.
    levels::PlaySession session_;

public:
    // Assigned by the scene, as are myCamera, LevelContainer, pyramid, select, the four
    // labels, buttons and directLight below: set-up finds no object by name (the first deal
    // clears the objects tagged "block", as every re-deal does).
    engine::Ref<InterstitialAdShow> interstitial;
    const engine::Template* youWinMessage = nullptr;
    const engine::Template* winOnMapMessage = nullptr;
    const engine::Template* youLooseMessage = nullptr;
    const engine::Template* levelExitMessage = nullptr;
    engine::ObjectRef transparentLock;
    engine::ObjectRef shuffleIcon;
    engine::ObjectRef Gestures;
    // Chooses the blocks' face set (true: the clear one) before the board is dealt; the scene
    // that builds the play scene gives it.
    std::function<void(bool clear)> useFaceSet;
    engine::Texture greenTexture;
    engine::Texture blueTexture;
    engine::ObjectRef ButtonClickSound;
    engine::ObjectRef BlockSelectSound;
    engine::ObjectRef RotateSound;
    engine::ObjectRef RemoveSound;
    // Played, with a short shake of the tile, at a tap on a blocked tile.
    engine::ObjectRef BlockedSound;
    // Played as the win and the lose dialogs open.
    engine::ObjectRef WinSound;
    engine::ObjectRef LoseSound;

    engine::Ref<engine::Camera> myCamera;
    engine::ObjectRef LevelContainer;
    std::unique_ptr<levels::currentLevel> LoadedLevel;
    const engine::Template* select = nullptr;
    // The highlight the hinted pair keeps until the next tap or shuffle (a turn keeps it), resource
    // "blocks/hint"; a child named "hint" of each hinted block.
    const engine::Template* hint = nullptr;

    // Selection: 0, 1 or (between the second tap and the removal) 2 blocks.
    int& countOfSelection = session_.selection.count;
    std::array<int, 2>& selectedBlocksNumbers = session_.selection.numbers;
    std::array<int, 2>& selectedBlocksIDs = session_.selection.faces;
    std::array<std::array<int, 3>, 2>& selectedBlocksCoords = session_.selection.coords;

    engine::Ref<engine::TextMesh> freePairText;
    engine::Ref<engine::TextMesh> blockCountText;
    engine::Ref<engine::TextMesh> shuffleCountText;
    engine::Ref<engine::TextMesh> timeText;
    // Recount and judge the game in the next frame.
    bool calcFreePair = false;
    int& shuffleCount = session_.shufflesLeft;
    engine::ObjectRef buttons;
    engine::ObjectRef directLight;
    float localSize = 1.0f;
    bool pyramidRotating = false;
    // A shuffle is between its button tap and the end of its re-deal; no loss is judged then.
    bool shuffling = false;
    bool menuShowed = true;
    bool LooseMessageShowed = false;
    bool WinMessageShowed = false;
    bool levelExitMessageShowed = false;
    // The session's decision, as the dialogs and the frame step read it.
    bool gameIsOver = false;
    bool GameWin = false;
    bool GameLoose = false;
    int iteration = 0;
    std::array<std::optional<levels::FreePair>, 2> currentPair;

    // Also assigned by the scene: the touch reader beside this controller, and the sky and
    // the second light that the skin sets.
    engine::Ref<touchControl> TouchControl;
    engine::ObjectRef skyBox;
    engine::ObjectRef pointLight;
    // The banner under the counters that says the board can no longer be cleared; its
    // label is on the object itself. Assigned by the scene.
    engine::ObjectRef lostBoardNotice;
    // On the notice: takes the game back to the last board the solver proved winnable.
    // Assigned by the scene, with its caption.
    engine::ObjectRef undoToWinnableButton;
    engine::Ref<engine::TextMesh> undoToWinnableText;
    // A small arrow beside the board's right edge, shown while a hinted block can be seen
    // only from the far face: turn the board (a tap on it turns it as a right swipe does).
    // Assigned by the scene.
    engine::ObjectRef hintTurnArrow;
    // The board container "pyramid" under LevelContainer, parent of the blocks. Assigned by
    // the scene; looked up by name only when a scene does not give it.
    engine::ObjectRef pyramid;
    // The veil that fades over the board at a turn when the player asked for less motion
    // (a FadeVeil on it). Assigned by the scene.
    engine::ObjectRef turnFade;

    levelBuild();
    ~levelBuild() override;

    void start() override;
    void update() override;
    // The app going away or closing keeps an undecided game in "game.resume".
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;

    // A tap on a block: selects, matches or shakes it, not while the board turns.
    void takeBlock(engine::GameObject& block);
    // What the shuffle and help buttons do, for a tap on them or a key: the click, then a
    // shuffle (not while the board turns) or the hint (while a free pair exists).
    void pressShuffle();
    void pressHint();
    // The turn a right swipe gives; nothing on a single-sided board or while it turns.
    void turnBoard();
    // The board takes a tap: no dialog, shuffle or end of the game holds it.
    bool boardTakesInput() const;

    void showMenu();
    void rotateDirectLight();

    void tapBlock(engine::GameObject& block);
    void drawSelection(int blockNumber);
    void undrawSelection(int blockNumber);
    void showFreePair();
    engine::Routine showFreePairOnOtherSide();
    void drawHint();
    void undrawHint();
    // Whether the hinted pair glows on the board.
    bool hintShown() const;
    engine::Routine calcFreePairDelay();

    // One re-deal of the blocks left; returns the free pairs after it.
    int ServiceShuffle();
    // Re-deals until a free pair exists. False when no deal can ever give one (fewer than
    // two free blocks, or no blocks) or the safety bound ran out; the board then holds its
    // last deal.
    bool buildLevelWithoutNull();
    engine::Routine SuperShuffle();
    void Shuffle();

    void isGameOver();
    // Rewrites the timer label from the time since the scene was loaded.
    void calcTime();
    // Hours, minutes and seconds of t, each at least two digits: 01:02:05, 100:00:00.
    static std::string calcTime(double seconds);

    void showWinMessage();
    void showLooseMessage();
    void showLevelExitMessage();
    void closeLevelExitMessage();

    // Takes back the newest step of the game: the last removed pair comes back to its
    // cells, or the last shuffle's faces go back to what they were (the shuffle stays
    // spent). A press during a turn of the board, a shuffle or a removal in flight is kept
    // and done as soon as that move ends (one press at most: a second one while the first
    // waits is dropped). Ignored under a dialog, once the game is decided and with nothing
    // to take back.
    void undoLastStep();
    bool undoAllowed() const;
    // A press of undo waits for the move under way to end.
    bool undoPending() const { return undoPending_; }
    // A turn of the board, a shuffle or a removal is under way.
    bool boardBusy() const;
    // Every change of the board: the notice goes and the check is asked about the new board.
    void boardChanged();
    // The lose dialog's undo: closes it, makes the game undecided again and takes back the
    // last step; the next removal is judged as any other.
    void undoAfterLoss();
    const levels::UndoHistory& history() const { return session_.history; }
    levels::PlaySession& session() { return session_; }
    const levels::PlaySession& session() const { return session_; }

    // The winnability check after a change of the board: its node budget, and in
    // reproducible runs (a fixed time step) the frames after the change at which its answer
    // is taken, waiting for the search if need be. In real time the answer is taken in the
    // first frame it is in, and never waited for.
    static constexpr std::uint64_t kLostBoardNodeBudget = 200'000;
    static constexpr int kLostBoardAnswerFrames = 12;
    // The lost-board search's share of a frame.
    static constexpr std::chrono::microseconds kLostBoardSlice{2000};

    // The most deals buildLevelWithoutNull tries; a board with two free blocks finds a
    // pair in a few dozen at most.
    static constexpr int kMaxDeals = 1000;

    // "Winnable deals": with the switch on, a deal or a shuffle is dealt again until the
    // solver proves the board can be cleared, at most this many times; then the first deal
    // it could not decide is played (a proven loss only when every try was one).
    static constexpr int kCertifyTries = 40;
    bool certifying() const;
    // Where the statistics count this game: its layout and mode, or the day of a daily deal.
    std::string statsKey() const;
    // The board was dealt as certified: its deal and every shuffle since proven winnable.
    bool dealCertified() const { return certified_; }
    // The solver's last winning answer about this game's board.
    const WinningLine& winningLine() const { return line_; }

    // The notice's button: takes back every step since the last board the solver proved
    // winnable (asking it about earlier boards where no answer was kept). Nothing is taken
    // back when no earlier board can be proven winnable (the notice then shows no button),
    // or while undo is not allowed.
    void undoToWinnable();
    // The most earlier boards the solver is asked about, newest first, when none of them
    // is known to be winnable: each search is bounded by the lost-board check's budget.
    static constexpr int kUndoSearches = 12;

    // True once set-up found the level unplayable and asked for the way out.
    bool leavingLevel() const { return leaving_; }

    // Seconds of play the timer shows: game time since the scene loaded, which stands
    // still while the app is away and stops once the game is decided.
    double timePlayed() const;
    // This game's win as the statistics recorded it; set in the frame the win is decided,
    // for the dialog to show the best time.
    std::optional<GameSettings::WinRecord> winRecord;

    // The undecided game as it stands, for the resume file; nothing once it is decided, or
    // when the level could not be played.
    std::optional<GameSettings::SavedGame> gameInProgress() const;
    // Deletes the kept game: the game is decided, or the player left it.
    void forgetGameInProgress();

private:
    // Set-up in its three steps.
    void applySkin();
    // The level to play and its board scale; empty when the catalogue does not know it.
    std::optional<float> chooseLevel();
    void writeCounters();
    // Reads the layout and deals the first board; false (and the way out asked for) when
    // the level cannot be played.
    bool buildBoard(std::optional<float> scale);
    // Lays out the kept game instead of a deal; false when it no longer fits the layout.
    bool restoreBoard(const GameSettings::SavedGame& game);
    void keepGameInProgress();
    GameSettings::ResumeFile resumeFile() const;

    // A tap in the frame step: the first object under the finger, a block or a button.
    void takeTap();
    bool boardTurning() const;
    // The board model's container, "pyramid".
    engine::GameObject* boardContainer();
    void playSound(const engine::ObjectRef& source);
    void rotate(const char* toBack, const char* toFront);
    // Turns the board to its other face with one of the two clips, as a swipe or the hint does.
    void turnTo(levels::Side side, const char* toBack, const char* toFront);
    bool playClip(const char* clip);
    bool reducedMotion() const;
    void leaveUnplayableLevel(const std::string& reason);
    engine::GameObject* placeDialog(const engine::Template* dialog, const char* what);
    void writeFreePairCount();
    // The input lock stays up while any dialog is open or a shuffle runs: closing one of
    // them must not open the board behind another.
    void refreshLock();
    // The swipe hint lies behind every dialog: its hand is not drawn while one is open.
    void hideGesturesBehindDialogs();
    GameSettings::GameStats stats() const;
    bool singleSided() const;

    bool dialogUp() const;
    bool removalInFlight() const;
    // Does the kept undo press once the move it waited for has ended.
    void takePendingUndo();
    // A tap while only a shuffle holds the input lock: the undo button under the lock
    // still takes the press.
    void tapUnderShuffleLock();
    // Stops the clock at the decision of the game.
    void stopClock();
    // The three flags from the session's decision.
    void showDecision();
    double sinceLoad() const;
    void takeBackLastStep();
    // After an undo of a pair that no face of the board facing the player shows free: turn
    // the board as the hint does.
    void showReturnedPair(const levels::UndoHistory::Step& step);
    // The notice goes and the lost-board check is asked about the board as it stands.
    void askAboutTheBoard();
    void takeLostBoardAnswer();
    void showLostBoardNotice(bool shown);
    // Shows the turn arrow while a hinted block is free only from the face turned away, and
    // puts it beside the board's right edge on the screen.
    void refreshHintTurnArrow();
    // The string table key of the notice's advice: undo only when an earlier position may
    // be cleared, shuffle only while shuffles are left.
    const char* lostBoardAdvice() const;

    // The first deal or a shuffle: plain, or certified when the switch is on.
    bool dealWithFreePair();
    bool certifiedDeal();
    // The side the hint shows a free block from: the front when it is free from both.
    void noteHintSide(levels::FreePair& record) const;
    // The hint's pair on a winning line, into currentPair; false when none is known.
    bool chooseSafePair();
    // The board as it stands was proven winnable.
    void noteWinnable();
    // The undo depth of the newest earlier board proven winnable; nothing when none is.
    std::optional<std::size_t> lastWinnableDepth();

    WinningLine line_;
    bool certified_ = false;
    LostBoardWatch lostBoardWatch_;
    // The check's answer for the deal and for the position after each step of the history;
    // nothing where none came (asked again too soon, or a kept game). Certified deals, the
    // safe hint and undo to a winnable board add the solver's answers of their own.
    BoardAnswers answers_;
    // The last removed pair while it flies away.
    std::array<engine::ObjectRef, 2> flying_;
    engine::ObjectRef looseDialog_;

    bool leaving_ = false;
    std::optional<GameSettings::SavedGame> resumed_; // the kept game this scene plays on
    bool clearFaces_ = false;                        // the face set this game draws with
    int layoutBlocks_ = 0;                           // blocks of the untouched layout
    // Whether the current touch went down while the input lock was up: its lift must not
    // reach what lies behind a dialog that closed meanwhile.
    bool touchBeganLocked_ = false;
    bool undoPending_ = false;
};
