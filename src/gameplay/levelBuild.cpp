#include "gameplay/levelBuild.h"

#include "board/MahjongLevels.h"
#include "board/model/BlockName.h"
#include "board/model/CatalogueSize.h"
#include "engine/Animation.h"
#include "engine/Application.h"
#include "engine/AudioSource.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Prefs.h"
#include "engine/Rendering.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "gameplay/FadeVeil.h"
#include "gameplay/LostBoardCheck.h"
#include "gameplay/WinStore.h"
#include "gameplay/blockedShake.h"
#include "gameplay/killBlock.h"
#include "gameplay/levelExitMessage.h"
#include "gameplay/looseMessage.h"
#include "gameplay/returnBlock.h"
#include "gameplay/showPair.h"
#include "gameplay/touchControl.h"
#include "gameplay/winMessage.h"
#include "gameplay/winOnMapMessage.h"
#include "services/CurrentState.h"
#include "services/InterstitialAdShow.h"
#include "services/Localization.h"
#include "services/StaticSettingsForMap.h"
#include "services/StoredPrefs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

using GameSettings::CurrentState;
using GameSettings::StaticSettingsForMap;

namespace {

const engine::Vec3 kDialogPosition{0.0f, 4.2f, 0.0f};
const engine::Vec3 kDialogEuler{84.0f, 0.0f, 0.0f};

// A label the scene has not set is skipped, so callers need no test of their own.
void setText(const engine::Ref<engine::TextMesh>& label, const std::string& text) {
    if (label) label->text = text;
}

const std::string& textOf(const engine::Ref<engine::TextMesh>& label) {
    // The function returns a reference, so the text for an absent label has to outlive the call.
    static const std::string none;
    return label ? label->text : none;
}

// The behaviour of a dialog just placed, to tell it what it shows and to listen to it.
template <class Dialog>
Dialog* behaviourOf(engine::GameObject* placed) {
    return placed ? placed->getComponent<Dialog>() : nullptr;
}

// Where leaving a level goes: the day's deal back to the menu, a campaign level to the map.
const char* sceneAfterLevel() {
    return CurrentState::daily ? "mainmenu" : StaticSettingsForMap::MapGame ? "Map" : "newGame";
}

// The layout to play, from the shared state: the campaign's file when a map level is
// played, else the free-play choice, of the current mode.
levels::LevelChoice chosenLevel() {
    const bool single = CurrentState::gui_switcher2;
    const bool map = StaticSettingsForMap::MapGame;
    levels::LevelChoice choice;
    choice.mode = single ? levels::PlayMode::SingleSided : levels::PlayMode::DoubleSided;
    choice.fileName =
        single ? (map ? StaticSettingsForMap::SelectedSingleLevelFile : CurrentState::SelectedSingleLevelFile)
               : (map ? StaticSettingsForMap::SelectedDualLevelFile : CurrentState::SelectedDualLevelFile);
    if (const auto& daily = CurrentState::daily) {
        choice.mode = daily->singleSided ? levels::PlayMode::SingleSided : levels::PlayMode::DoubleSided;
        choice.fileName = daily->fileName;
    }
    return choice;
}

// The catalogue scale of the selected free-play level, if the catalogue knows it.
std::optional<float> catalogueScale() {
    const auto& catalogue = CurrentState::levels;
    if (!catalogue) return std::nullopt;
    if (!CurrentState::gui_switcher2) {
        // A negative number would wrap to a huge index here, so the sign is tested on the original
        // value before the index is used.
        const auto index = static_cast<std::size_t>(CurrentState::SelectedDualLevelNumber);
        if (CurrentState::SelectedDualLevelNumber < 0 || index >= catalogue->DualLevels.size()) return std::nullopt;
        return catalogue->DualLevels[index].size;
    }
    const auto index = static_cast<std::size_t>(CurrentState::SelectedSingleLevelNumber);
    if (CurrentState::SelectedSingleLevelNumber < 0 || index >= catalogue->SingleLevels.size()) return std::nullopt;
    return catalogue->SingleLevels[index].size;
}

} // namespace

levelBuild::levelBuild() = default;
// The lost-board check searches on the game's own thread, a slice a frame: a search under
// way is simply dropped.
levelBuild::~levelBuild() = default;

void levelBuild::start() {
    app().setSleepTimeout(engine::Application::kNeverSleep);
    app().setInPlay(true);
    resumed_ = std::exchange(GameSettings::ResumeFile::pending, std::nullopt);
    applySkin();
    if (!buildBoard(chooseLevel())) return;
    if (resumed_) {
        shuffleCount = resumed_->shuffles;
        timeOffset_ = resumed_->time;
    }
    writeCounters();
    // The deal is asked about as every later board is: the notice's advice needs to know
    // whether any position of the game could be cleared.
    askAboutTheBoard();
    menuShowed = false;
    // A game played on is the game that was started before.
    if (!resumed_) stats().recordStart(statsKey());
}

GameSettings::GameStats levelBuild::stats() const { return GameSettings::GameStats(app().dataPath(), log()); }

bool levelBuild::singleSided() const { return LoadedLevel->choice().mode == levels::PlayMode::SingleSided; }

double levelBuild::timePlayed() const {
    if (decidedTime_) return *decidedTime_;
    return timeOffset_ + static_cast<double>(time().timeSinceLevelLoad());
}

void levelBuild::stopClock() {
    if (!decidedTime_) decidedTime_ = timePlayed();
}

void levelBuild::restartClock() {
    if (!decidedTime_) return;
    // The time behind the dialog was no play: the clock goes on from where it stopped.
    timeOffset_ = *decidedTime_ - static_cast<double>(time().timeSinceLevelLoad());
    decidedTime_.reset();
}

void levelBuild::applySkin() {
    if (useFaceSet) useFaceSet(CurrentState::clearFaces);
    engine::MeshRenderer* skyRenderer = skyBox ? skyBox->getComponent<engine::MeshRenderer>() : nullptr;
    if (!CurrentState::gui_switcher1) {
        greenTexture = resources().loadTexture("textures/texture");
        if (skyRenderer) skyRenderer->material.texture = greenTexture;
        if (skyBox) skyBox->transform().setLocalEulerAngles({0.0f, 0.0f, 284.0f});
        return;
    }
    blueTexture = resources().loadTexture("textures/texture2");
    if (skyRenderer) skyRenderer->material.texture = blueTexture;
    if (skyBox) skyBox->transform().setLocalEulerAngles({0.0f, 0.0f, 67.0f});
    if (directLight)
        if (auto* l = directLight->getComponent<engine::Light>()) {
            l->intensity = 0.62f;
            l->color = {0.87f, 0.72f, 0.25f, 1.0f};
        }
    if (pointLight)
        if (auto* l = pointLight->getComponent<engine::Light>()) {
            l->intensity = 0.94f;
            l->color = {0.3098f, 0.3921f, 0.9176f, 1.0f};
        }
}

std::optional<float> levelBuild::chooseLevel() {
    // A play scene opened before any level was chosen (a fresh install driven straight
    // here) plays the first level of the mode, as the carousel would have chosen.
    if (!StaticSettingsForMap::MapGame && !CurrentState::daily) {
        std::string& file =
            CurrentState::gui_switcher2 ? CurrentState::SelectedSingleLevelFile : CurrentState::SelectedDualLevelFile;
        if (file.empty()) {
            file = CurrentState::gui_switcher2 ? "s1" : "d1";
            (CurrentState::gui_switcher2 ? CurrentState::SelectedSingleLevelNumber
                                         : CurrentState::SelectedDualLevelNumber) = 0;
            log().info("no level chosen yet: playing " + file);
        }
    }

    if (!CurrentState::gui_switcher2) {
        if (Gestures) Gestures->setActive(true);
        log().info(std::to_string(CurrentState::SelectedDualLevelNumber));
    }
    // The daily deal's scale comes from its layout, as for a layout the catalogue lacks.
    const std::optional<float> scale = StaticSettingsForMap::MapGame ? StaticSettingsForMap::size
                                       : CurrentState::daily         ? std::nullopt
                                                                     : catalogueScale();
    if (scale) localSize = *scale;
    return scale;
}

bool levelBuild::buildBoard(std::optional<float> scale) {
    LoadedLevel = std::make_unique<levels::currentLevel>(scene(), chosenLevel());
    LoadedLevel->localSize = localSize;
    LoadedLevel->readLevelFromAssets();
    if (!LoadedLevel->loaded()) {
        leaveUnplayableLevel(LoadedLevel->readError().value_or("the layout could not be read"));
        return false;
    }
    if (!scale) {
        // No catalogue entry to take the scale from: work it out from the layout's head as
        // the catalogue does, which refuses a board it gives no scale.
        if (const auto problem = levels::catalogueSizeProblem(LoadedLevel->LayerCount, LoadedLevel->LayerZ.front(),
                                                              LoadedLevel->LayerX.front())) {
            leaveUnplayableLevel(*problem);
            return false;
        }
        localSize = levels::catalogueSize(static_cast<float>(LoadedLevel->LayerCount),
                                          static_cast<float>(LoadedLevel->LayerX.front()),
                                          static_cast<float>(LoadedLevel->LayerZ.front()));
        LoadedLevel->localSize = localSize;
    }
    layoutBlocks_ = LoadedLevel->blocksCount;
    if (resumed_ && restoreBoard(*resumed_)) {
        // A game played on with the switch on is certified when its board still is.
        if (certifying())
            certified_ = line_.solve(*LoadedLevel, LoadedLevel->boardBlocks(), LoadedLevel->choice().mode,
                                     kLostBoardNodeBudget) == levels::SolveOutcome::Won;
        if (certified_) noteWinnable();
        return true;
    }
    resumed_.reset();
    // Every player gets the same daily deal: its draws start from the day's seed.
    if (CurrentState::daily) random().setSeed(CurrentState::daily->seed);
    if (!buildLevelWithoutNull()) {
        leaveUnplayableLevel("no deal of this layout can ever give a free pair");
        return false;
    }
    return true;
}

void levelBuild::writeCounters() {
    writeFreePairCount();
    setText(blockCountText, std::to_string(LoadedLevel->blocksCount));
    setText(shuffleCountText, std::to_string(shuffleCount));
}

void levelBuild::leaveUnplayableLevel(const std::string& reason) {
    const char* next = CurrentState::daily ? "mainmenu" : StaticSettingsForMap::MapGame ? "Map" : "newGame";
    log().error("dualSideGame: cannot play this level (" + reason + "); back to " + next);
    leaving_ = true;
    if (Gestures) Gestures->setActive(false);
    scenes().load(next);
}

void levelBuild::update() {
    if (leaving_) return;

    pyramidRotating = boardTurning();
    LoadedLevel->refreshLookIfChanged();

    if (GameWin && !WinMessageShowed) {
        app().setInPlay(false);
        showWinMessage();
        WinMessageShowed = true;
    }
    if (GameLoose && !LooseMessageShowed) {
        app().setInPlay(false);
        showLooseMessage();
        LooseMessageShowed = true;
    }

    calcTime();

    if (calcFreePair) {
        writeFreePairCount();
        setText(blockCountText, std::to_string(LoadedLevel->blocksCount));
        isGameOver();
        calcFreePair = false;
    }

    takeLostBoardAnswer();
    takePendingUndo();

    if (!menuShowed) showMenu();

    if (input().keyDown(engine::Key::Escape)) showLevelExitMessage();
    hideGesturesBehindDialogs();
    if (input().keyDown(engine::Key::Backspace) || input().keyDown(engine::Key::Z)) undoLastStep();

    touchControl* touch = TouchControl.get();
    if (!touch) return;

    // A shuffle's lock keeps taps off the board, not the undo button: a touch that went down
    // under it is looked at again when it lifts.
    if (input().touchCount() == 1 && input().touch(0).phase == engine::TouchPhase::Began)
        touchBeganLocked_ =
            transparentLock && transparentLock->activeInHierarchy() && !(shuffleRunning_ && !dialogUp());

    if (touch->touchDetected() == "tap" && myCamera && !touchBeganLocked_ && shuffleRunning_ && !dialogUp())
        tapUnderShuffleLock();
    else if (touch->touchDetected() == "tap" && myCamera && !touchBeganLocked_) {
        const auto hit = scene().raycast(myCamera->screenPointToRay(input().touch(0).position));
        // The turn arrow belongs to the hint: the glow stays for the face it points to.
        const bool turnArrow = hit && hit->object->name() == "hintTurnArrow";
        if (!turnArrow) undrawHint();
        if (turnArrow) turnBoard();
        if (hit && !turnArrow) {
            engine::GameObject& object = *hit->object;
            const std::string name = object.name();
            if (name == "Gestures" && Gestures) Gestures->setActive(false);
            if (object.tag() == "block") takeBlock(object);
            if (name == "menu_button") {
                playSound(ButtonClickSound);
                showLevelExitMessage();
            }
            if (name == "shuffle_button") pressShuffle();
            if (name == "help_button") pressHint();
            if (name == "undo_button") {
                playSound(ButtonClickSound);
                undoLastStep();
            }
            if (!pyramidRotating && name == "undoToWinnableButton") {
                playSound(ButtonClickSound);
                undoToWinnable();
            }
        }
    }

    if (!CurrentState::gui_switcher2) {
        const std::string gesture = touch->touchDetected();
        if (gesture == "left") rotate("rotateToBackLeft", "rotateToFrontLeft");
        if (gesture == "right") rotate("rotateToBackRight", "rotateToFrontRight");
    }
    refreshHintTurnArrow();
}

void levelBuild::takeBlock(engine::GameObject& block) {
    if (pyramidRotating) return;
    tapBlock(block);
    writeFreePairCount();
}

void levelBuild::pressShuffle() {
    if (pyramidRotating) return;
    playSound(ButtonClickSound);
    startRoutine(SuperShuffle());
}

void levelBuild::pressHint() {
    playSound(ButtonClickSound);
    if (textOf(freePairText) != "0") showFreePair();
}

void levelBuild::turnBoard() {
    if (!pyramidRotating && !CurrentState::gui_switcher2) rotate("rotateToBackRight", "rotateToFrontRight");
}

bool levelBuild::boardTakesInput() const {
    return !leaving_ && !gameIsOver && !(transparentLock && transparentLock->activeInHierarchy());
}

void levelBuild::rotate(const char* toBack, const char* toFront) {
    // The hint's glow stays through the turn: its other block may lie on the far face.
    if (LoadedLevel->currentSide == "front") {
        playClip(toBack);
        playSound(RotateSound);
        LoadedLevel->currentSide = "back";
    } else {
        playClip(toFront);
        playSound(RotateSound);
        LoadedLevel->currentSide = "front";
    }
}

bool levelBuild::hintShown() const {
    for (const auto& hinted : currentPair)
        if (const engine::GameObject* block = hinted ? hinted->block.get() : nullptr)
            if (const engine::Transform* marker = block->destroyed() ? nullptr : block->transform().find("hint"))
                if (!marker->gameObject().destroyed()) return true;
    return false;
}

void levelBuild::refreshHintTurnArrow() {
    engine::GameObject* arrow = hintTurnArrow.get();
    if (!arrow) return;
    bool farOnly = false;
    if (!CurrentState::gui_switcher2 && !boardTurning() && hintShown())
        for (const auto& hinted : currentPair)
            if (hinted && hinted->block && !LoadedLevel->checkRemovePossibility(hinted->x, hinted->y, hinted->z))
                farOnly = true;
    if (farOnly && myCamera) {
        // Just right of the board's outline on the screen, kept on the screen, at the height
        // the arrow floats at.
        float right = 0.0f;
        for (const engine::ObjectRef& ref : LoadedLevel->blocksOnLevel)
            if (const engine::GameObject* block = ref.get())
                right = std::max(right, myCamera->worldToScreenPoint(block->transform().position()).x);
        const glm::ivec2 screen = myCamera->screenSize();
        const float margin = 0.06f * static_cast<float>(std::min(screen.x, screen.y));
        const float x = std::min(right + 1.2f * margin, static_cast<float>(screen.x) - margin);
        const engine::Ray ray = myCamera->screenPointToRay({x, 0.5f * static_cast<float>(screen.y)});
        const float height = arrow->transform().position().y;
        if (std::abs(ray.direction.y) > 1e-4f) {
            const float along = (height - ray.origin.y) / ray.direction.y;
            const engine::Vec3 place = ray.origin + ray.direction * along;
            // Set only when it moves: a resting board must not redraw for it.
            if (glm::distance(place, arrow->transform().position()) > 1e-4f) arrow->transform().setPosition(place);
        }
    }
    if (arrow->activeSelf() != farOnly) arrow->setActive(farOnly);
}

// Asks the animation directly, so it is right at any point of a frame. A container that is absent
// or has no clips counts as standing still.
bool levelBuild::boardTurning() const {
    const auto* clips = LevelContainer ? LevelContainer->getComponent<engine::Animation>() : nullptr;
    return clips && clips->isPlaying();
}

bool levelBuild::playClip(const char* clip) {
    auto* clips = LevelContainer ? LevelContainer->getComponent<engine::Animation>() : nullptr;
    if (!clips || !clips->play(clip)) {
        log().error(std::string("dualSideGame: no board clip \"") + clip + "\"");
        return false;
    }
    // Less motion: the board stands at once as the turn ends it, and a short fade over it
    // says that the face changed.
    if (reducedMotion()) {
        clips->sampleEnd(clip);
        clips->stop();
        if (FadeVeil* veil = turnFade ? turnFade->getComponent<FadeVeil>() : nullptr) veil->show();
    }
    return true;
}

bool levelBuild::reducedMotion() const { return StoredPrefs::read(prefs(), StoredPrefs::ReduceMotion) == 1; }

void levelBuild::playSound(const engine::ObjectRef& source) {
    // The setting is read at each call, so a change made during the game takes effect with the
    // next sound.
    if (StoredPrefs::read(prefs(), StoredPrefs::Sound) != 1 || !source) return;
    if (auto* audio = source->getComponent<engine::AudioSource>()) audio->play();
}

void levelBuild::writeFreePairCount() { setText(freePairText, std::to_string(LoadedLevel->countFreePair())); }

void levelBuild::showMenu() {
    if (buttons)
        if (auto* clips = buttons->getComponent<engine::Animation>()) clips->play("ShowMenu");
    // Raised even when there are no buttons to animate, so update() makes this call just once.
    menuShowed = true;
}

void levelBuild::rotateDirectLight() {
    if (!directLight) return;
    const engine::Vec3 euler = directLight->transform().eulerAngles();
    directLight->transform().setEulerAngles({42.0f, euler.y + 0.2f, 5.0f});
}

// ---- Selection, matching and hints --------------------------------------------------

void levelBuild::tapBlock(engine::GameObject& block) {
    const std::optional<levels::BoardBlock> parsed = levels::parseBlockName(block.name());
    if (!parsed) {
        log().error("tapBlock: \"" + block.name() + "\" is not a block name");
        return;
    }
    const int x = parsed->x, y = parsed->y, z = parsed->z, f = parsed->face, n = parsed->index;
    if (!LoadedLevel->checkRemovePossibility(x, y, z)) {
        // Held fast: the tile says so with a shake and a soft knock.
        if (!block.getComponent<blockedShake>()) block.addComponent<blockedShake>().amplitude *= localSize;
        playSound(BlockedSound);
        return;
    }

    if (countOfSelection == 0) {
        playSound(BlockSelectSound);
        selectedBlocksNumbers[0] = n;
        selectedBlocksIDs[0] = f;
        selectedBlocksCoords[0] = {x, y, z};
        countOfSelection = 1;
        drawSelection(n);
        return;
    }

    if (countOfSelection == 1) {
        if (f != selectedBlocksIDs[0]) {
            playSound(BlockSelectSound);
            undrawSelection(selectedBlocksNumbers[0]);
            selectedBlocksNumbers[0] = n;
            selectedBlocksIDs[0] = f;
            selectedBlocksCoords[0] = {x, y, z};
            drawSelection(n);
            return;
        }
        if (n == selectedBlocksNumbers[0]) return;
        playSound(BlockSelectSound);
        selectedBlocksNumbers[1] = n;
        selectedBlocksIDs[1] = f;
        selectedBlocksCoords[1] = {x, y, z};
        countOfSelection = 2;
    }

    if (countOfSelection != 2) return;

    playSound(RemoveSound);
    calcFreePair = true;
    std::array<engine::GameObject*, 2> pair{};
    auto& blocks = LoadedLevel->blocksOnLevel;
    for (std::size_t i = 0; i < 2; ++i) {
        const auto index = static_cast<std::size_t>(selectedBlocksNumbers[i]);
        if (index < blocks.size()) {
            pair[i] = blocks[index].get();
            blocks[index] = {};
        }
    }
    for (const auto& c : selectedBlocksCoords) LoadedLevel->removeBlock(c[0], c[1], c[2]);
    for (std::size_t i = 0; i < 2; ++i) {
        engine::GameObject* removed = pair[i];
        flying_[i] = removed;
        if (!removed) continue;
        scene().destroy(*removed, 0.5f);
        if (auto* collider = removed->getComponent<engine::BoxCollider>()) collider->enabled = false;
        removed->addComponent<killBlock>().spin = !reducedMotion();
    }
    countOfSelection = 0;
    auto taken = [&](std::size_t i) {
        const auto& c = selectedBlocksCoords[i];
        return levels::BoardBlock{c[0], c[1], c[2], selectedBlocksIDs[i], selectedBlocksNumbers[i]};
    };
    history_.removal(taken(0), taken(1));
    boardChanged();
}

void levelBuild::drawSelection(int blockNumber) {
    const auto index = static_cast<std::size_t>(blockNumber);
    if (!select || index >= LoadedLevel->blocksOnLevel.size()) return;
    engine::GameObject* block = LoadedLevel->blocksOnLevel[index].get();
    if (!block) return;
    engine::Transform& blockTransform = block->transform();
    engine::GameObject& marker = scene().instantiate(*select, blockTransform.position(), blockTransform.rotation());
    marker.transform().setLocalScale(marker.transform().localScale() * localSize);
    // As a child of the block the marker shrinks and goes with it, so a matched pair needs no
    // undrawSelection().
    marker.transform().setParent(&blockTransform, true);
    // undrawSelection() finds the marker by this name.
    marker.setName("select");
}

void levelBuild::undrawSelection(int blockNumber) {
    const auto index = static_cast<std::size_t>(blockNumber);
    if (index >= LoadedLevel->blocksOnLevel.size()) return;
    engine::GameObject* block = LoadedLevel->blocksOnLevel[index].get();
    if (!block) return;
    if (engine::Transform* marker = block->transform().find("select")) scene().destroy(marker->gameObject());
}

void levelBuild::showFreePair() {
    // With certified deals the hint keeps the game winnable: a pair of the solver's line.
    bool found = certifying() && chooseSafePair();
    if (!found) {
        for (levels::FreePair& record : LoadedLevel->FreeBlocks) {
            if (!record.free) continue;
            if (LoadedLevel->checkRemoveFromBack(record.x, record.y, record.z)) record.position = "back";
            if (LoadedLevel->checkRemoveFromFront(record.x, record.y, record.z)) record.position = "front";
            currentPair[static_cast<std::size_t>(iteration)] = record;
            ++iteration;
            if (iteration == 2) break;
        }
        found = iteration == 2;
        iteration = 0;
    }
    if (!found) return;

    drawHint();
    const std::string& side = LoadedLevel->currentSide;
    if (currentPair[0]->position == side || currentPair[1]->position == side) {
        for (const auto& hinted : currentPair)
            if (engine::GameObject* block = hinted->block.get()) block->addComponent<showPair>();
        return;
    }
    if (side == "front") {
        playClip("rotateToBackRight");
        LoadedLevel->currentSide = "back";
    } else {
        playClip("rotateToFrontRight");
        LoadedLevel->currentSide = "front";
    }
    startRoutine(showFreePairOnOtherSide());
}

// Holds the blocks' own effect back while the board turns. The pair is read after the wait, and a
// block that is gone by then is passed over.
engine::Routine levelBuild::showFreePairOnOtherSide() {
    co_await engine::wait(0.5);
    for (const auto& hinted : currentPair)
        if (hinted)
            if (engine::GameObject* block = hinted->block.get()) block->addComponent<showPair>();
}

void levelBuild::drawHint() {
    // Old markers go first, so repeated hints do not pile up.
    undrawHint();
    if (!hint) return;
    for (const auto& hinted : currentPair) {
        engine::GameObject* block = hinted ? hinted->block.get() : nullptr;
        if (!block) continue;
        engine::Transform& blockTransform = block->transform();
        engine::GameObject& marker = scene().instantiate(*hint, blockTransform.position(), blockTransform.rotation());
        marker.transform().setLocalScale(marker.transform().localScale() * localSize);
        marker.transform().setParent(&blockTransform, true);
        marker.setName("hint");
    }
}

// Goes through the whole board and not just currentPair, because showFreePair() has already put
// the new pair there when the old markers are to go.
void levelBuild::undrawHint() {
    for (const engine::ObjectRef& ref : LoadedLevel->blocksOnLevel)
        if (engine::GameObject* block = ref.get())
            if (engine::Transform* marker = block->transform().find("hint")) scene().destroy(marker->gameObject());
}

engine::Routine levelBuild::calcFreePairDelay() {
    co_await engine::wait(0.5);
    calcFreePair = true;
}

// ---- Shuffle --------------------------------------------------------------------------

int levelBuild::ServiceShuffle() {
    if (engine::GameObject* pyramid = scene().find("pyramid")) pyramid->transform().setLocalScale(engine::Vec3(1.0f));
    // The selection refers to blocks by index and face, and both are about to be dealt anew, so it
    // is dropped before the old blocks are cleared.
    countOfSelection = 0;
    selectedBlocksNumbers = {};
    selectedBlocksIDs = {};
    LoadedLevel->clearBlocksOnScene();
    LoadedLevel->buildLevel();
    // A result of 0 tells buildLevelWithoutNull() to deal again.
    return LoadedLevel->countFreePair();
}

bool levelBuild::certifying() const { return CurrentState::winnableDeals || CurrentState::daily.has_value(); }

std::string levelBuild::statsKey() const {
    if (CurrentState::daily) return GameSettings::GameStats::dailyKey(CurrentState::daily->date);
    return GameSettings::GameStats::key(singleSided(), LoadedLevel->choice().fileName);
}

bool levelBuild::buildLevelWithoutNull() { return certifying() ? certifiedDeal() : dealWithFreePair(); }

bool levelBuild::certifiedDeal() {
    const bool firstDeal = history_.empty();
    std::optional<levels::BoardBlocks> undecided;
    for (int tries = 1; tries <= kCertifyTries; ++tries) {
        if (!dealWithFreePair()) return false;
        const levels::BoardBlocks blocks = LoadedLevel->boardBlocks();
        const levels::SolveOutcome outcome =
            line_.solve(*LoadedLevel, blocks, LoadedLevel->choice().mode, kLostBoardNodeBudget);
        if (outcome == levels::SolveOutcome::Won) {
            log().info("certified deal: proven winnable at try " + std::to_string(tries));
            certified_ = firstDeal || certified_;
            noteWinnable();
            return true;
        }
        if (outcome == levels::SolveOutcome::Undecided && !undecided) undecided = blocks;
    }
    certified_ = false;
    if (!undecided) {
        log().error("certified deal: every one of " + std::to_string(kCertifyTries) +
                    " deals was proven lost; playing the last");
        return true;
    }
    // The first deal the solver could not decide may still be won; a proven loss cannot.
    LoadedLevel->showBlocks(*undecided);
    LoadedLevel->countFreePair();
    log().error("certified deal: none of " + std::to_string(kCertifyTries) +
                " deals proven winnable; playing the first undecided one");
    return true;
}

bool levelBuild::chooseSafePair() {
    const levels::BoardBlocks blocks = LoadedLevel->boardBlocks();
    std::optional<WinningLine::Pair> pair = line_.nextPair(blocks);
    if (!pair && line_.solve(*LoadedLevel, blocks, LoadedLevel->choice().mode, kLostBoardNodeBudget) ==
                     levels::SolveOutcome::Won) {
        noteWinnable();
        pair = line_.nextPair(blocks);
    }
    if (!pair) return false;
    std::size_t found = 0;
    for (const levels::BoardBlock& b : *pair)
        for (levels::FreePair& record : LoadedLevel->FreeBlocks) {
            if (record.number != b.index) continue;
            if (LoadedLevel->checkRemoveFromBack(record.x, record.y, record.z)) record.position = "back";
            if (LoadedLevel->checkRemoveFromFront(record.x, record.y, record.z)) record.position = "front";
            currentPair[found++] = record;
            break;
        }
    return found == 2;
}

void levelBuild::noteAnswer(std::size_t depth, levels::SolveOutcome outcome) {
    if (answers_.size() <= depth) answers_.resize(depth + 1);
    answers_[depth] = outcome;
}

void levelBuild::noteWinnable() { noteAnswer(history_.size(), levels::SolveOutcome::Won); }

bool levelBuild::dealWithFreePair() {
    if (ServiceShuffle() > 0) return true;
    // Which places are free does not depend on the faces: with fewer than two free blocks
    // no deal can ever give a pair.
    if (LoadedLevel->blocksCount <= 0 || LoadedLevel->availableBlocksCount < 2) {
        log().error("buildLevelWithoutNull: " + std::to_string(LoadedLevel->availableBlocksCount) + " free of " +
                    std::to_string(LoadedLevel->blocksCount) + " blocks, no deal can give a free pair");
        return false;
    }
    for (int deals = 1; deals < kMaxDeals; ++deals) {
        log().info("РЕБИЛД");
        if (ServiceShuffle() > 0) return true;
    }
    log().error("buildLevelWithoutNull: no free pair after " + std::to_string(kMaxDeals) + " deals");
    return false;
}

engine::Routine levelBuild::SuperShuffle() {
    if (shuffleCount <= 0) co_return;
    // Bars undo while the routine waits, and makes refreshLock() keep the lock if the leave dialog
    // is closed in the meantime.
    shuffleRunning_ = true;
    if (shuffleIcon) shuffleIcon->setActive(true);
    shuffleRunning_ = true;
    if (transparentLock) transparentLock->setActive(true);
    co_await engine::wait(0.1);
    // A swipe may have started a turn during the wait; the new board is laid out for the
    // side the turn ends on, so let the turn finish first. The clips are looked up afresh
    // after every wait: nothing the routine holds may have gone meanwhile.
    while (boardTurning()) co_await engine::nextFrame();
    Shuffle();
    // Lowered before refreshLock(), which would otherwise keep the lock up. The lock is worked out
    // anew and not just lifted, since a dialog may have opened during the wait.
    shuffleRunning_ = false;
    refreshLock();
    if (shuffleIcon) shuffleIcon->setActive(false);
    shuffleRunning_ = false;
}

void levelBuild::Shuffle() {
    // Tested again because SuperShuffle() waits between its own test and this call, and another
    // shuffle may have used up the last one meanwhile.
    if (shuffleCount <= 0) return;
    if (engine::GameObject* pyramid = scene().find("pyramid")) pyramid->transform().setLocalScale(engine::Vec3(1.0f));
    // The history gets the blocks before the new deal replaces them; afterwards the old faces
    // could not be brought back.
    history_.shuffle(LoadedLevel->boardBlocks());
    buildLevelWithoutNull();
    writeFreePairCount();
    shuffling = true;
    --shuffleCount;
    setText(shuffleCountText, std::to_string(shuffleCount));
    shuffling = false;
    boardChanged();
}

// ---- End of game ----------------------------------------------------------------------

void levelBuild::isGameOver() {
    if (gameIsOver) return;
    const std::string& blocks = textOf(blockCountText);
    const std::string& pairs = textOf(freePairText);
    const std::string& shuffles = textOf(shuffleCountText);
    if (blocks == "0") {
        GameWin = true;
        if (interstitial) interstitial->ShowInterstitialAd();
        gameIsOver = true;
    }
    if (pairs == "0" && LoadedLevel->availableBlocksCount < 2 && blocks != "0" && !shuffling) {
        GameLoose = true;
        if (interstitial) interstitial->ShowInterstitialAd();
        gameIsOver = true;
    }
    if (pairs == "0" && shuffles == "0" && blocks != "0" && !shuffling) {
        GameLoose = true;
        if (interstitial) interstitial->ShowInterstitialAd();
        gameIsOver = true;
    }
    if (!gameIsOver) return;
    stopClock();
    // The win is stored before the kept game goes: a kill between the two leaves a game to
    // play on, never a win lost.
    if (GameWin) {
        GameSettings::GameStats store = stats();
        // A daily deal counts for its day alone: no catalogue entry or map node is won.
        if (CurrentState::daily) winRecord = store.recordWin(statsKey(), engine::wholeSeconds(timePlayed()));
        else
            winRecord = WinStore{store, prefs(), log()}.store(singleSided(), LoadedLevel->choice().fileName,
                                                              engine::wholeSeconds(timePlayed()));
    }
    forgetGameInProgress();
}

// Each part is floored before printing, since the format would round. For 3725.9 s: 1 hour, 62 -
// 60 = 2 minutes and 3725 - 3720 = 5 seconds, so "01:02:05". From 100 hours on the first part just
// grows wider.
std::string levelBuild::calcTime(double t) {
    const double hours = std::floor(t / 3600.0);
    const double minutes = std::floor(t / 60.0) - 60.0 * hours;
    const double seconds = std::floor(t) - 60.0 * std::floor(t / 60.0);
    char text[48];
    std::snprintf(text, sizeof text, "%02.0f:%02.0f:%02.0f", hours, minutes, seconds);
    return text;
}

void levelBuild::calcTime() {
    const double played = timePlayed();
    setText(timeText, calcTime(played));
    if (decidedTime_) return;
    // The label changes at the next whole second; a resting window wakes for it.
    runtime().requestFrameAt(time().timeExact() + std::floor(played) + 1.0 - played);
}

// Gives null when the template is not set. The callers still raise the lock and their own flags
// then, so they must not rely on a dialog being there.
engine::GameObject* levelBuild::placeDialog(const engine::Template* dialog, const char* what) {
    if (!dialog) {
        log().error(std::string("dualSideGame: no ") + what + " dialog template");
        return nullptr;
    }
    return &scene().instantiate(*dialog, kDialogPosition, engine::eulerToQuat(kDialogEuler));
}

// The dialogs answer here; each listener holds the controller by a handle, so an answer
// that comes after the controller has gone does nothing.

void levelBuild::showWinMessage() {
    const WinFacts won{timeText, winRecord, dealCertified()};
    const engine::Ref<levelBuild> self(this);
    if (!StaticSettingsForMap::MapGame) {
        if (auto* dialog = behaviourOf<winMessage>(placeDialog(youWinMessage, "win"))) {
            dialog->won = won;
            dialog->listen([self](winMessage::Answer answer) {
                if (!self) return;
                if (answer == winMessage::Answer::PlayAgain) self->scenes().load("dualSideGame");
                if (answer == winMessage::Answer::Leave)
                    self->scenes().load(CurrentState::daily ? "mainmenu" : "newGame");
            });
        }
    } else if (auto* dialog = behaviourOf<::winOnMapMessage>(placeDialog(winOnMapMessage, "campaign win"))) {
        dialog->won = won;
        dialog->listen([self](::winOnMapMessage::Answer answer) {
            if (!self) return;
            if (answer == ::winOnMapMessage::Answer::Map) self->scenes().load("Map");
            if (answer == ::winOnMapMessage::Answer::Replay) self->scenes().load("dualSideGame");
            if (answer == ::winOnMapMessage::Answer::Next &&
                ::winOnMapMessage::chooseNextLevel(self->resources(), self->log()))
                self->scenes().load("dualSideGame");
        });
    }
    if (transparentLock) transparentLock->setActive(true);
    playSound(WinSound);
}

void levelBuild::showLooseMessage() {
    stats().recordLoss(statsKey());
    looseDialog_ = placeDialog(youLooseMessage, "lose");
    if (auto* dialog = behaviourOf<looseMessage>(looseDialog_.get()))
        dialog->listen([self = engine::Ref<levelBuild>(this)](looseMessage::Answer answer) {
            if (!self) return;
            if (answer == looseMessage::Answer::PlayAgain) self->scenes().load("dualSideGame");
            if (answer == looseMessage::Answer::Leave) self->scenes().load(sceneAfterLevel());
            if (answer == looseMessage::Answer::Undo) self->undoAfterLoss();
        });
    if (transparentLock) transparentLock->setActive(true);
    playSound(LoseSound);
}

void levelBuild::showLevelExitMessage() {
    if (levelExitMessageShowed) return;
    engine::GameObject* placed = placeDialog(levelExitMessage, "leave-level");
    if (placed) placed->setName("levelExitMessage");
    if (auto* dialog = behaviourOf<::levelExitMessage>(placed))
        dialog->listen([self = engine::Ref<levelBuild>(this)](::levelExitMessage::Answer answer) {
            if (!self) return;
            if (answer == ::levelExitMessage::Answer::Leave) {
                // The dialog says the progress will be lost: the kept game goes too.
                self->forgetGameInProgress();
                self->scenes().load(sceneAfterLevel());
            }
            if (answer == ::levelExitMessage::Answer::Stay) self->closeLevelExitMessage();
        });
    if (transparentLock) transparentLock->setActive(true);
    levelExitMessageShowed = true;
}

void levelBuild::closeLevelExitMessage() {
    if (engine::GameObject* dialog = scene().find("levelExitMessage")) scene().destroy(*dialog);
    // Cleared before refreshLock(), which counts it as a reason to keep the lock.
    levelExitMessageShowed = false;
    refreshLock();
}

// Only the hand is hidden, not the whole hint, so it comes back once the dialog is closed. A hint
// already dismissed is left alone.
void levelBuild::hideGesturesBehindDialogs() {
    if (!Gestures || !Gestures->activeSelf()) return;
    if (engine::Transform* hand = Gestures->transform().find("gestureHand"))
        hand->gameObject().setActive(!(WinMessageShowed || LooseMessageShowed || levelExitMessageShowed));
}

// Works the lock out from all its reasons, so ending one of them cannot lift it while another
// still holds.
void levelBuild::refreshLock() {
    if (transparentLock)
        transparentLock->setActive(WinMessageShowed || LooseMessageShowed || levelExitMessageShowed || shuffleRunning_);
}

// ---- The game in progress -------------------------------------------------------------

GameSettings::ResumeFile levelBuild::resumeFile() const { return GameSettings::ResumeFile(app().dataPath(), log()); }

// The fit is tested before anything is changed. If the blocks then cannot be placed, the side and
// the container's angle are set back to the front, where buildBoard() makes its new deal.
bool levelBuild::restoreBoard(const GameSettings::SavedGame& game) {
    if (const auto problem = GameSettings::ResumeFile::fitProblem(*LoadedLevel, game)) {
        log().error("the kept game of " + game.layout + " cannot be played on (" + *problem + "); a new deal instead");
        return false;
    }
    localSize = game.scale;
    LoadedLevel->localSize = localSize;
    LoadedLevel->currentSide = game.side;
    // The board container stands as the last turn left it.
    if (LevelContainer)
        LevelContainer->transform().setLocalEulerAngles({0.0f, 0.0f, game.side == "back" ? 180.0f : 0.0f});
    if (!LoadedLevel->restoreBlocks(game.blocks, game.slots)) {
        LoadedLevel->currentSide = "front";
        if (LevelContainer) LevelContainer->transform().setLocalEulerAngles(engine::Vec3(0.0f));
        return false;
    }
    // Undo goes on from where the kept game left it.
    history_ = levels::UndoHistory(game.undo);
    log().info("playing on the kept game of " + game.layout);
    return true;
}

std::optional<GameSettings::SavedGame> levelBuild::gameInProgress() const {
    if (leaving_ || gameIsOver || !LoadedLevel || !LoadedLevel->loaded()) return std::nullopt;
    GameSettings::SavedGame game;
    game.singleSided = singleSided();
    game.skin = CurrentState::gui_switcher1;
    game.layout = LoadedLevel->choice().fileName;
    game.levelNumber =
        game.singleSided ? CurrentState::SelectedSingleLevelNumber : CurrentState::SelectedDualLevelNumber;
    game.scale = localSize;
    game.layoutBlocks = layoutBlocks_;
    game.campaignNode = StaticSettingsForMap::MapGame ? StaticSettingsForMap::CurrentLevelNumber : 0;
    if (CurrentState::daily) game.daily = CurrentState::daily->date;
    game.side = LoadedLevel->currentSide;
    game.shuffles = shuffleCount;
    game.time = timePlayed();
    game.slots = static_cast<int>(LoadedLevel->blocksOnLevel.size());
    game.undo = history_.steps();
    for (const engine::ObjectRef& ref : LoadedLevel->blocksOnLevel) {
        const engine::GameObject* block = ref.get();
        if (!block || block->destroyed()) continue;
        if (const auto parsed = levels::parseBlockName(block->name())) game.blocks.push_back(*parsed);
    }
    // The last pair is on its way out: the win is decided in the next frame.
    if (game.blocks.empty()) return std::nullopt;
    return game;
}

void levelBuild::keepGameInProgress() {
    if (const auto game = gameInProgress()) resumeFile().save(*game);
}

void levelBuild::forgetGameInProgress() { resumeFile().remove(); }

void levelBuild::onApplicationPause(bool paused) {
    // A phone may end a paused program without a quit call, so the pause has to save as well.
    if (paused) keepGameInProgress();
}

void levelBuild::onApplicationQuit() { keepGameInProgress(); }

// ---- Undo and the lost-board notice -------------------------------------------------------

bool levelBuild::dialogUp() const { return levelExitMessageShowed || WinMessageShowed || LooseMessageShowed; }

bool levelBuild::boardBusy() const {
    return pyramidRotating || boardTurning() || shuffleRunning_ || shuffling || removalInFlight();
}

bool levelBuild::removalInFlight() const {
    // The pair has left the board but has not been counted yet, so the end of the game is still
    // undecided.
    if (calcFreePair) return true;
    for (const engine::ObjectRef& block : flying_)
        if (block && !block->destroyed()) return true;
    return false;
}

bool levelBuild::undoAllowed() const { return !history_.empty() && !gameIsOver && !boardBusy() && !dialogUp(); }

void levelBuild::undoLastStep() {
    if (undoAllowed()) {
        takeBackLastStep();
        return;
    }
    // The move under way may itself be the step to take back (a shuffle's step is written
    // when its re-deal comes), so the history is looked at once the move has ended.
    if (boardBusy() && !gameIsOver && !dialogUp()) undoPending_ = true;
}

void levelBuild::takePendingUndo() {
    if (!undoPending_ || boardBusy()) return;
    undoPending_ = false;
    // A dialog that opened meanwhile, or the game decided by the move, drops the press.
    if (undoAllowed()) takeBackLastStep();
}

void levelBuild::tapUnderShuffleLock() {
    engine::BoxCollider* lock = transparentLock ? transparentLock->getComponent<engine::BoxCollider>() : nullptr;
    if (!lock) return;
    lock->enabled = false;
    const auto hit = scene().raycast(myCamera->screenPointToRay(input().touch(0).position));
    lock->enabled = true;
    if (!hit || hit->object->name() != "undo_button") return;
    playSound(ButtonClickSound);
    undoLastStep();
}

void levelBuild::undoAfterLoss() {
    if (!GameLoose || history_.empty()) return;
    if (engine::GameObject* dialog = looseDialog_.get()) scene().destroy(*dialog);
    // The game goes on: the loss the dialog counted was none.
    stats().takeBackLoss(statsKey());
    GameLoose = false;
    gameIsOver = false;
    LooseMessageShowed = false;
    restartClock();
    app().setInPlay(true);
    refreshLock();
    // The pair that lost the game may still be flying away; it comes back at once.
    for (const engine::ObjectRef& block : flying_)
        if (block && !block->destroyed()) scene().destroy(*block);
    takeBackLastStep();
}

void levelBuild::takeBackLastStep() {
    levels::BoardBlocks blocks = LoadedLevel->boardBlocks();
    // Works on the matrix and on this local list. The scene objects follow when showBlocks() gets
    // the changed list further down.
    const levels::UndoHistory::Undone undone = history_.undo(*LoadedLevel, blocks);
    if (!undone.step) {
        // No step and no error means there was nothing to undo. After an error the history is
        // cleared, so the same step is not tried again.
        if (!undone.error.empty()) {
            log().error("undo: " + undone.error + "; nothing can be taken back from here");
            history_.clear();
        }
        return;
    }
    // The selected block may lie under what comes back, and a shuffle's undo gives it
    // another face: the selection goes, as at a shuffle.
    if (countOfSelection > 0) undrawSelection(selectedBlocksNumbers[0]);
    // The count goes to 0 only after the marker is removed, which needs the old index.
    countOfSelection = 0;
    selectedBlocksNumbers = {};
    selectedBlocksIDs = {};

    const std::vector<int> placed = LoadedLevel->showBlocks(blocks);
    LoadedLevel->unmarkCoveredBlocks();
    writeFreePairCount();
    setText(blockCountText, std::to_string(LoadedLevel->blocksCount));
    // Only a returned pair grows back into place; undoing a shuffle just shows the old faces.
    if (undone.step->kind == levels::UndoHistory::StepKind::Removal) {
        // Marked at full size above; the marks shrink and grow back with their blocks.
        for (int j : placed)
            if (engine::GameObject* block = LoadedLevel->blocksOnLevel[static_cast<std::size_t>(j)].get())
                block->addComponent<returnBlock>().begin();
        showReturnedPair(*undone.step);
    }
    boardChanged();
}

void levelBuild::showReturnedPair(const levels::UndoHistory::Step& step) {
    // A single-sided board has no other side to show, and a turn under way is not interrupted.
    if (CurrentState::gui_switcher2 || boardTurning()) return;
    for (const auto& block : step.blocks)
        if (block && LoadedLevel->checkRemovePossibility(block->x, block->y, block->z)) return;
    // Neither block can be taken as the board stands, so it is turned to let the player see what
    // came back.
    if (LoadedLevel->currentSide == "front") {
        playClip("rotateToBackRight");
        LoadedLevel->currentSide = "back";
    } else {
        playClip("rotateToFrontRight");
        LoadedLevel->currentSide = "front";
    }
}

void levelBuild::boardChanged() {
    if (app().keepsStateAsItChanges()) keepGameInProgress();
    askAboutTheBoard();
}

void levelBuild::askAboutTheBoard() {
    showLostBoardNotice(false);
    awaitingAnswer_ = false;
    // One answer per position the history leads through, the deal first; an undo keeps
    // the answers of the positions before, the board shown now is asked about anew.
    answers_.resize(history_.size() + 1);
    answers_.back().reset();
    std::optional<LostBoardCheck::Question> question;
    if (LoadedLevel->blocksCount > 0)
        question = LostBoardCheck::question(*LoadedLevel, LoadedLevel->boardBlocks(), LoadedLevel->choice().mode);
    if (!question) {
        if (lostBoardCheck_) lostBoardCheck_->forget();
        return;
    }
    if (!lostBoardCheck_) lostBoardCheck_ = std::make_unique<LostBoardCheck>(kLostBoardNodeBudget);
    if (!lostBoardCheck_->ask(*question)) {
        // No answer will come: the notice stays off, and the log says why once.
        if (!lostBoardCheckDeclined_)
            log().info("lost-board check: " + std::to_string(question->deal.size()) + " blocks are past the " +
                       std::to_string(LostBoardCheck::kMaxBlocks) + " it answers in its budget; the notice stays off");
        lostBoardCheckDeclined_ = true;
        return;
    }
    awaitingAnswer_ = true;
    answerFrame_ = time().frameCount() + kLostBoardAnswerFrames;
}

void levelBuild::takeLostBoardAnswer() {
    if (!awaitingAnswer_ || !lostBoardCheck_) return;
    // A slice of the search a frame; a reproducible run (fixed step) takes the answer at
    // the frame fixed in advance, searching to the end there if need be.
    lostBoardCheck_->advance(kLostBoardSlice);
    std::optional<levels::SolveOutcome> outcome;
    if (runtime().config().fixedStep > 0.0) {
        if (time().frameCount() < answerFrame_) return;
        outcome = lostBoardCheck_->waitForAnswer();
    } else {
        outcome = lostBoardCheck_->answer();
        if (!outcome) return;
    }
    awaitingAnswer_ = false;
    answers_.resize(history_.size() + 1);
    answers_.back() = outcome;
    showLostBoardNotice(outcome == levels::SolveOutcome::Lost);
}

const char* levelBuild::lostBoardAdvice() const {
    // An earlier position helps unless the solver found it lost too: one it gave up on, or
    // was not asked about (a game played on from the resume file), may still be cleared.
    const bool undoHelps =
        answers_.size() > 1 && std::any_of(answers_.begin(), answers_.end() - 1,
                                           [](const auto& answer) { return answer != levels::SolveOutcome::Lost; });
    const bool shuffleLeft = shuffleCount > 0;
    if (undoHelps) return shuffleLeft ? "lostBoardNotice" : "lostBoardNoticeUndo";
    return shuffleLeft ? "lostDealNoticeShuffle" : "lostDealNotice";
}

void levelBuild::showLostBoardNotice(bool shown) {
    engine::GameObject* notice = lostBoardNotice.get();
    if (!notice) return;
    // Offered only when there is a winnable board to go back to; looked for first, so that
    // the answers it finds are there for the advice.
    const bool goBack = shown && !history_.empty() && lastWinnableDepth().has_value();
    if (shown)
        if (auto* label = notice->getComponent<engine::TextMesh>())
            label->text = Tavren::Localization::GetString(lostBoardAdvice());
    notice->setActive(shown);
    if (engine::GameObject* button = undoToWinnableButton.get()) button->setActive(goBack);
    setText(undoToWinnableText, Tavren::Localization::GetString("undoToWinnable"));
}

std::optional<std::size_t> levelBuild::lastWinnableDepth() {
    // The earlier boards are rebuilt on copies; each answer is noted, so the next look
    // searches none of them again.
    levels::BoardMatrix board = *LoadedLevel;
    levels::BoardBlocks blocks = LoadedLevel->boardBlocks();
    levels::UndoHistory past = history_;
    WinningLine probe;
    int searches = 0;
    while (!past.empty()) {
        if (!past.undo(board, blocks).step) return std::nullopt;
        const std::size_t depth = past.size();
        std::optional<levels::SolveOutcome> known = depth < answers_.size() ? answers_[depth] : std::nullopt;
        if (!known) {
            if (searches++ >= kUndoSearches) return std::nullopt;
            known = probe.solve(board, blocks, LoadedLevel->choice().mode, kLostBoardNodeBudget);
            noteAnswer(depth, *known);
        }
        if (known == levels::SolveOutcome::Won) return depth;
    }
    return std::nullopt;
}

void levelBuild::undoToWinnable() {
    if (!undoAllowed()) return;
    const std::optional<std::size_t> target = lastWinnableDepth();
    if (!target) {
        log().info("undo to a winnable board: no earlier board is proven winnable; nothing taken back");
        return;
    }
    const std::size_t steps = history_.size() - *target;
    for (std::size_t i = 0; i < steps && history_.size() > *target; ++i) takeBackLastStep();
    log().info("undo to a winnable board: " + std::to_string(steps) + " steps back");
}
