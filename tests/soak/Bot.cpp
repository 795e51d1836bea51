/*
 * Plays whole games on a running Session: play() finds its way from whatever scene is up to a
 * board, plays it and returns an Outcome. Both ways there, toFreePlay() and toCampaign(), begin
 * with toMainMenu() and end once the play scene's levelBuild has a LoadedLevel. playBoard() then
 * loops, checking the state and making at most one move a pass; move() chooses a pair, and
 * takePair() and tapBlock() touch it. The bot acts only by input and then reads the game's state,
 * so frames must pass between an input and the check of its effect. Random choices all draw from
 * random_, so their sequence depends on the seed and on the order of the draws.
 */
#include "Bot.h"

#include "board/MahjongLevels.h"
#include "board/model/BlockName.h"
#include "engine/Animation.h"
#include "engine/FileUtil.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Rendering.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "frontend/LevelSelect.h"
#include "gameplay/levelBuild.h"
#include "gameplay/showPair.h"
#include "services/CurrentState.h"
#include "services/SettingsEditor.h"
#include "services/StoredPrefs.h"

#include <algorithm>
#include <map>

using GameSettings::CurrentState;

namespace soak {

namespace {

// Game time a step may take before the bot calls it stuck: scene changes wait up to a
// second, slides and turns less.
constexpr double kStepSeconds = 5.0;

// A missing object counts as inactive, so callers can ask about dialogs and prompts that are there
// only at times.
bool active(Session& s, const std::string& name) {
    engine::GameObject* o = s.find(name);
    return o && o->activeInHierarchy();
}

// Null in any other scene, and also when the camera or its levelBuild is absent, so callers test
// it before use. It is asked for anew instead of being kept, since the scene can change whenever a
// frame runs.
levelBuild* playController(Session& s) {
    if (s.sceneName() != "dualSideGame") return nullptr;
    engine::GameObject* camera = s.scene().find("Main Camera");
    return camera ? camera->getComponent<levelBuild>() : nullptr;
}

// Whether the board is turning now (levelBuild's own flag is from the start of its frame).
bool turning(Session& s) {
    // Without a container or its Animation the answer is false, so a wait for the end of a turn
    // cannot hang on a scene that has gone.
    engine::GameObject* container = s.scene().find("LevelContainer");
    auto* clips = container ? container->getComponent<engine::Animation>() : nullptr;
    return clips && clips->isPlaying();
}

} // namespace

// Levels are shown counted from one: index 0 of the dual-sided list in the summer skin reads "free
// play d1 summer". A campaign choice says nothing of its node, which toCampaign() adds to game_
// once it has picked one.
std::string GameChoice::describe() const {
    if (campaign) return "campaign";
    return std::string("free play ") + (singleSided ? "s" : "d") + std::to_string(index + 1) +
           (summerSkin ? " summer" : " bamboo");
}

void Bot::fault(const std::string& what) { session_->faults().add(game_ + ": " + what); }

// The log is checked after the way to the board and again after the board, so an error line is
// reported under the phase that logged it. The first check stands before the returns, so a failed
// way or a quit game still has its log read.
Outcome Bot::play(const GameChoice& choice) {
    game_ = choice.describe();
    session_->watchdog().doing("playing " + game_);
    const bool there = choice.campaign ? toCampaign(choice) : toFreePlay(choice);
    session_->checkLog("going to " + game_);
    if (!session_->running()) return Outcome::Failed;
    if (!there) return Outcome::Failed;
    const Outcome outcome = playBoard(choice);
    session_->checkLog("playing " + game_);
    return outcome;
}

// Each pass looks at the scene that is up, sends the input that should lead out of it and waits
// for the name to change. A wait that runs out is no fault by itself, as the next pass tries
// again, up to 20 passes. When the game has quit the result is false without a fault.
bool Bot::toMainMenu() {
    Session& s = *session_;
    for (int step = 0; step < 20 && s.running(); ++step) {
        const std::string scene = s.sceneName();
        if (scene == "mainmenu") {
            // The rate prompt comes up a moment after the menu; it is answered "not now".
            s.frames(3);
            if (active(s, "messageNoButton")) {
                s.tapObject("messageNoButton");
                s.frames(2);
                // Goes round again instead of returning, so a prompt that is still up is answered
                // once more.
                continue;
            }
            return true;
        }
        // The scene name does not tell of an advert, so it is looked for separately, before input
        // meant for the scene is sent.
        if (closeAdvert()) continue;
        if (scene == "gate" || scene == "splash") {
            // The privacy gate asks once; then it and the splash go on by themselves.
            if (active(s, "ppB")) s.tapObject("ppB");
            s.waitFor([&] { return s.sceneName() != scene; }, kStepSeconds);
            s.frames(1);
            continue;
        }
        if (scene == "dualSideGame") {
            // Escape is sent only while the exit dialog is not up; it may still be open from an
            // earlier pass whose tap did not lead out of the scene.
            if (!active(s, "levelExitMessage")) s.key(engine::Key::Escape);
            s.tapObject("messageOkButton");
        } else {
            s.key(engine::Key::Escape);
        }
        s.waitFor([&] { return s.sceneName() != scene; }, kStepSeconds);
        s.frames(1);
    }
    if (s.running()) fault("cannot reach the main menu from \"" + s.sceneName() + "\"");
    return false;
}

// The order matters: the mode switch reloads the screen, so it comes first, and the carousel is
// looked up only after both switches, since a pointer taken earlier could belong to the screen
// that was replaced.
bool Bot::toFreePlay(const GameChoice& choice) {
    Session& s = *session_;
    if (!toMainMenu()) return false;
    s.tapObject("mainmenu_playbutton2");
    if (!s.waitFor([&] { return s.sceneName() == "newGame"; }, kStepSeconds)) {
        fault("the play button of the main menu does not open the new-game screen");
        return false;
    }
    s.frames(2);
    // True stands for the single-sided mode. The switch is tapped only when the state differs from
    // the choice, because a tap on a matching one would turn it the wrong way.
    if (CurrentState::gui_switcher2 != choice.singleSided) {
        s.tapObject("gui_switcher2");
        // The mode switch reloads the screen.
        if (!s.waitFor([&] { return CurrentState::gui_switcher2 == choice.singleSided; }, kStepSeconds)) {
            fault("the mode switch does not switch the mode");
            return false;
        }
        s.frames(2);
    }
    if (CurrentState::gui_switcher1 != choice.summerSkin) {
        s.tapObject("gui_switcher1");
        s.frames(1);
        // Read back after a single extra frame, without a wait: the skin flag is expected to
        // follow the tap at once, while the mode gets time for its reload.
        if (CurrentState::gui_switcher1 != choice.summerSkin) {
            fault("the skin switch does not switch the skin");
            return false;
        }
    }
    auto* carousel = s.scene().findComponent<LevelSelect>();
    if (!carousel) {
        fault("the new-game screen has no carousel");
        return false;
    }
    // This also stops an empty carousel, since index 0 is not below a count of 0, and so keeps the
    // modulo below from dividing by zero.
    if (choice.index >= carousel->LevelCount) {
        fault("the carousel holds " + std::to_string(carousel->LevelCount) + " levels");
        return false;
    }
    // The shorter way round the wrapping carousel.
    const int ahead = (choice.index - carousel->CentralContainerNumber + carousel->LevelCount) % carousel->LevelCount;
    // ahead is the number of steps to the right, from 0 to LevelCount - 1; adding LevelCount keeps
    // the difference from going negative. With 10 levels, going from 8 to 1 gives (1 - 8 + 10) %
    // 10 = 3, so right; going from 1 to 8 gives 7, so left, which is three steps.
    const bool right = ahead <= carousel->LevelCount / 2;
    // The shorter way needs at most half of LevelCount slides. The higher limit leaves room for
    // inputs that do not take, and still ends the loop if the carousel never gets there.
    for (int slides = 0; carousel->CentralContainerNumber != choice.index && slides <= carousel->LevelCount; ++slides) {
        if (chance(0.5)) s.tapObject(right ? "gui_arrow_right" : "gui_arrow_left");
        else s.key(right ? engine::Key::RightArrow : engine::Key::LeftArrow);
        // Gives the carousel a frame to take the input and lock itself; otherwise the wait could
        // find LockControl still clear before the slide has begun.
        s.frames(1);
        if (!s.waitFor([&] { return !carousel->LockControl; }, kStepSeconds)) {
            fault("the carousel does not come to rest");
            return false;
        }
    }
    // Each mode has its own selection in CurrentState, apart from the carousel's position. Both
    // must name the wanted level before the play button is tapped.
    const int selected =
        choice.singleSided ? CurrentState::SelectedSingleLevelNumber : CurrentState::SelectedDualLevelNumber;
    if (carousel->CentralContainerNumber != choice.index || selected != choice.index) {
        fault("the carousel does not reach the level (it shows " + std::to_string(carousel->CentralContainerNumber) +
              ", the selection is " + std::to_string(selected) + ")");
        return false;
    }
    s.tapObject("gui_pushGameButton");
    // The scene name alone would be too early a sign, because playBoard() needs the LoadedLevel as
    // soon as it starts.
    if (!s.waitFor([&] { return playController(s) && playController(s)->LoadedLevel; }, kStepSeconds)) {
        fault("the play button does not open the level");
        return false;
    }
    return true;
}

// Nothing of the choice is used: the node follows from the stored progress and a random draw.
bool Bot::toCampaign(const GameChoice&) {
    Session& s = *session_;
    if (!toMainMenu()) return false;
    s.tapObject("mainmenu_playbutton");
    if (!s.waitFor([&] { return s.sceneName() == "Map"; }, kStepSeconds)) {
        fault("the map button of the main menu does not open the map");
        return false;
    }
    s.frames(2);
    // The next level to win, or now and then one won before.
    const int completed = StoredPrefs::read(s.runtime().prefs(), StoredPrefs::CompletedLevels);
    // Counts the nodes by asking for Level1, Level2 and so on until a name is missing, so a gap in
    // the numbering would end the count there.
    int nodes = 0;
    while (s.scene().find("Level" + std::to_string(nodes + 1))) ++nodes;
    if (nodes == 0) {
        fault("the map has no level nodes");
        return false;
    }
    // With 4 levels completed on a map of 30 the bot takes node 5, or one time in five a node from
    // 1 to 4. When the whole map is won, the minimum keeps it on the last node.
    int node = std::min(completed + 1, nodes);
    if (completed > 0 && chance(0.2)) node = std::uniform_int_distribution<int>(1, std::min(completed, nodes))(random_);
    // Until here the game was called just "campaign"; from now on faults and the message of a hang
    // name the node.
    game_ = "campaign node " + std::to_string(node);
    session_->watchdog().doing("playing " + game_);
    const std::string name = "Level" + std::to_string(node);
    // Scroll the map until the node is on the screen, as a player drags it.
    const float height = static_cast<float>(s.runtime().screenSize().y);
    // A node without a screen point ends the scrolling early; if it cannot be tapped either, the
    // wait after the tap reports it.
    for (int drags = 0; drags < 40; ++drags) {
        engine::GameObject* object = s.find(name);
        const auto at = object ? s.screenPoint(*object) : std::nullopt;
        if (!at) break;
        // On a screen 1920 high the band runs from 384 to 1536. A node at 2400 asks for a drag of
        // -1440, cut to -576. If the map follows the finger, that puts it at 1824, and a second
        // drag of -576 puts it at 1248, inside the band.
        if (at->y > 0.2f * height && at->y < 0.8f * height) break;
        // Toward the middle of the screen, by at most 0.3 of its height a drag: a fixed step
        // can hop over the band for ever (a node at exactly 0.2 and 0.2 - 0.3 of the height).
        const float toward = std::clamp(0.5f * height - at->y, -0.3f * height, 0.3f * height);
        const engine::Vec2 from{540.0f, 0.5f * height};
        s.swipe(from, from + engine::Vec2(0.0f, toward), 8);
        // The next pass measures the node's position again, so the map gets time to finish moving
        // first.
        s.frames(20);
    }
    // Kept for checkStoredWin(), which is given only the choice, and that does not hold the node.
    campaignNode_ = node;
    s.tapObject(name);
    if (!s.waitFor([&] { return playController(s) && playController(s)->LoadedLevel; }, kStepSeconds)) {
        fault("the node " + std::to_string(node) + " of the map does not open its level (completed " +
              std::to_string(completed) + ")");
        return false;
    }
    return true;
}

// True means that an advert was up and got an input, not that it has gone. Callers therefore go
// round their loop and ask again.
bool Bot::closeAdvert() {
    Session& s = *session_;
    if (!active(s, "adInterstitial")) return false;
    // The back key closes it as well as its close button.
    if (chance(0.5)) s.tapObject("adInterstitialClose");
    else s.key(engine::Key::Escape);
    s.frames(1);
    return true;
}

Outcome Bot::playBoard(const GameChoice& choice) {
    Session& s = *session_;
    // The button bar slides in first.
    s.waitSeconds(0.5);
    levelBuild* game = playController(s);
    if (!game || !game->LoadedLevel) return Outcome::Failed;
    if (game->leavingLevel()) {
        fault("the shipped layout cannot be played");
        return Outcome::Failed;
    }
    const int blocks = game->LoadedLevel->blocksCount;
    int idle = 0;
    // Passes that only wait for a frame count as steps too, hence the generous limit: 100 blocks
    // give 1200 steps.
    for (int step = 0; step < 8 * blocks + 400 && s.running(); ++step) {
        game = playController(s);
        if (!game) {
            fault("the play scene went away during the game (now \"" + s.sceneName() + "\")");
            return Outcome::Failed;
        }
        if (closeAdvert()) continue;
        if (game->WinMessageShowed || game->LooseMessageShowed) {
            // Copied now, because leaveResult() may replace the scene and the controller with it
            // before the outcome is returned.
            const bool won = game->WinMessageShowed;
            // The dialog's set-up, which stores the win, runs in the frame after it is placed.
            s.frames(2);
            // The stored win and the log are checked while the dialog is still up, before
            // leaveResult() can start another game.
            if (won) checkStoredWin(choice);
            s.checkLog("ending " + game_);
            leaveResult();
            return won ? Outcome::Won : Outcome::Lost;
        }
        // While one of these holds, the pass only lets a frame go by. It does not raise idle, so
        // this waiting is limited by the step count alone.
        if (game->gameIsOver || turning(s) || game->calcFreePair ||
            (game->transparentLock && game->transparentLock->activeInHierarchy())) {
            s.frame();
            continue;
        }
        if (move(*game)) {
            idle = 0;
            continue;
        }
        s.frame();
        // Counts failed moves in a row, since each move that works sets idle back to 0. A move can
        // fail for a passing reason, such as a block covered on screen, and the next pass may draw
        // another pair.
        if (++idle > 600) {
            fault("the board offers no move and the game is not over (pairs \"" +
                  (game->freePairText ? game->freePairText->text : "?") + "\", shuffles " +
                  std::to_string(game->shuffleCount) + ")");
            return Outcome::Failed;
        }
    }
    // The loop also ends when the game quits, and that is Failed, not Abandoned.
    if (!s.running()) return Outcome::Failed;
    // A game the bot could not finish; not a fault of the game by itself.
    toMainMenu();
    return Outcome::Abandoned;
}

bool Bot::move(levelBuild& game) {
    Session& s = *session_;
    levels::currentLevel& board = *game.LoadedLevel;
    std::map<int, std::vector<const levels::FreePair*>> byFace;
    // Records whose block is gone are passed over, so the pairs below are made only of blocks
    // still on the board.
    for (const levels::FreePair& record : board.FreeBlocks)
        if (record.block && !record.block->destroyed()) byFace[record.id].push_back(&record);
    std::vector<std::pair<int, int>> facing, any;
    for (const auto& [face, records] : byFace)
        for (std::size_t i = 0; i + 1 < records.size(); i += 2) {
            // Records with the same id are paired two by two in their order: five of them give the
            // pairs 0-1 and 2-3 and leave the last one out.
            const auto* a = records[i];
            const auto* b = records[i + 1];
            any.emplace_back(a->number, b->number);
            // Both blocks must be removable as the board stands now. Other pairs stay in any
            // alone, and tapBlock() turns the board for them.
            if (board.checkRemovePossibility(a->x, a->y, a->z) && board.checkRemovePossibility(b->x, b->y, b->z))
                facing.emplace_back(a->number, b->number);
        }

    if (any.empty()) {
        if (game.shuffleCount <= 0) return false; // the game must call it lost
        // The tap counts as a move without a look at its result; the next pass sees the board as
        // it is then.
        s.tapObject("shuffle_button");
        s.frames(1);
        return true;
    }
    // The hint, now and then and whenever no pair faces the player.
    if (chance(facing.empty() ? 0.7 : 0.08)) {
        s.tapObject("help_button");
        s.frame();
        s.waitFor([&] { return !turning(s); }, kStepSeconds);
        s.waitSeconds(0.55);
        // The hint is read off the blocks: those it marks carry a showPair component. Unless
        // exactly two are found, it is passed over and a random pair is taken below.
        std::vector<int> hinted;
        for (std::size_t j = 0; j < board.blocksOnLevel.size(); ++j)
            if (engine::GameObject* block = board.blocksOnLevel[j].get())
                if (block->getComponent<showPair>()) hinted.push_back(static_cast<int>(j));
        if (hinted.size() == 2) return takePair(game, hinted[0], hinted[1]);
    }
    // Pairs that need a turn are used only when none faces the player. The pool cannot be empty
    // here, because an empty any has returned above, so size() - 1 does not wrap round.
    const auto& pool = facing.empty() ? any : facing;
    const auto pair = pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(random_)];
    return takePair(game, pair.first, pair.second);
}

// The first tap should leave its block as the only selection, and the second should empty its slot
// as the pair goes. When the first fails, the second block is not touched.
bool Bot::takePair(levelBuild& game, int first, int second) {
    if (!tapBlock(game, first)) return false;
    return tapBlock(game, second);
}

bool Bot::turnBoard(levelBuild& game) {
    Session& s = *session_;
    // Noted before the swipe, because success is judged by the side having changed; a swipe that
    // the board ignores gives false.
    const levels::Side side = game.LoadedLevel->currentSide;
    if (chance(0.5)) s.swipe({800.0f, 600.0f}, {300.0f, 620.0f});
    else s.swipe({300.0f, 600.0f}, {800.0f, 620.0f});
    s.waitFor([&] { return !turning(s); }, kStepSeconds);
    return game.LoadedLevel->currentSide != side;
}

bool Bot::tapBlock(levelBuild& game, int index) {
    Session& s = *session_;
    levels::currentLevel& board = *game.LoadedLevel;
    const auto slot = static_cast<std::size_t>(index);
    // A negative index becomes a huge slot in the cast, so this one test refuses it as well.
    if (slot >= board.blocksOnLevel.size()) return false;
    // A turn of the board and putting away the gesture hint use up an attempt each, which leaves
    // the third for the tap itself.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Fetched again at each attempt, since the frames run by the one before may have taken the
        // block away.
        engine::GameObject* block = board.blocksOnLevel[slot].get();
        if (!block) return false;
        const auto cell = levels::parseBlockName(block->name());
        if (!cell) {
            fault("a block named \"" + block->name() + "\"");
            return false;
        }
        if (!board.checkRemovePossibility(cell->x, cell->y, cell->z)) {
            // A single-sided board is not turned, so a block that cannot be removed there ends the
            // try at once.
            if (CurrentState::gui_switcher2 || !turnBoard(game)) return false;
            continue;
        }
        const std::optional<engine::Vec2> at = s.screenPoint(*block);
        if (!at) {
            // The gesture hint lies over the board until a tap puts it away.
            if (active(s, "Gestures")) {
                s.tapObject("Gestures");
                continue;
            }
            return false; // covered on screen everywhere: another pair, another time
        }
        s.tap(*at);
        // Selected, or taken with its partner.
        if (!board.blocksOnLevel[slot] || (game.countOfSelection == 1 && game.selectedBlocksNumbers[0] == index))
            return true;
    }
    return false;
}

void Bot::checkStoredWin(const GameChoice& choice) {
    if (choice.campaign) {
        const int completed = StoredPrefs::read(session_->runtime().prefs(), StoredPrefs::CompletedLevels);
        // Less than, not unequal, because an earlier node may have been played again: with 7
        // completed, a win of node 3 leaves 7.
        if (completed < campaignNode_)
            fault("\"CompletedLevels\" is " + std::to_string(completed) + " after the win of node " +
                  std::to_string(campaignNode_));
        return;
    }
    const std::string path = (session_->runtime().config().dataDir / "game.settings").string();
    const auto bytes = engine::readWholeFile(path);
    if (!bytes) {
        fault("no settings file after a win");
        return;
    }
    const auto decoded = GameSettings::SettingsEditor::BytesToSettings({bytes->begin(), bytes->end()});
    if (!decoded || !decoded.value().levels) {
        fault("the settings file after a win does not decode" + (decoded ? "" : ": " + decoded.error().message));
        return;
    }
    const auto& levels = *decoded.value().levels;
    const auto index = static_cast<std::size_t>(choice.index);
    // The size is tested before the entry is read, so a stored list too short for the index counts
    // as not solved.
    const bool solved = choice.singleSided ? index < levels.SingleLevels.size() && levels.SingleLevels[index].solved
                                           : index < levels.DualLevels.size() && levels.DualLevels[index].solved;
    if (!solved) fault("the settings file has no solved mark after the win");
}

bool Bot::leaveResult() {
    Session& s = *session_;
    // Replay, go on or leave, as a player might; the campaign's win dialog has buttons of
    // its own.
    if (active(s, "messageMapButton")) {
        // Of the four equally likely draws, one replays, one goes on to the next level and two
        // return to the map.
        const int pick = std::uniform_int_distribution<int>(0, 3)(random_);
        s.tapObject(pick == 0 ? "messageReplayButton" : pick == 1 ? "messageNextButton" : "messageMapButton");
    } else {
        s.tapObject(chance(0.25) ? "messageOkButton" : "messageNoButton");
    }
    // Done when the play scene has gone, or when a controller with neither flag set shows that
    // another game has begun. playBoard() ignores a timeout here, as toMainMenu() starts the next
    // game from whatever is up.
    return s.waitFor(
        [&] {
            return s.sceneName() != "dualSideGame" || !playController(s) ||
                   !(playController(s)->WinMessageShowed || playController(s)->LooseMessageShowed);
        },
        kStepSeconds);
}

} // namespace soak
