/*
 * Runs the level carousel: start() loads the catalogue and the stored choice and fills up to three
 * containers, and update() turns taps, keys and swipes into slides. A slide is a small state
 * machine: startSlide() raises LockControl and one action flag, slide() moves the row on each
 * update, and its last step swaps the containers, fills the new one and drops the lock.
 * CentralContainerNumber is the index everything is drawn from, so it has to change before the
 * previews and texts are refreshed. ShowCurrentLevel() also writes the centred level into
 * CurrentState, so sliding to a level already selects it.
 */
#include "frontend/LevelSelect.h"

#include "board/MahjongLevels.h"
#include "engine/Animation.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Rendering.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "frontend/MenuSupport.h"
#include "frontend/startNewGame.h"
#include "gameplay/BestTimeLabels.h"
#include "gameplay/touchControl.h"
#include "services/CurrentState.h"
#include "services/GameStats.h"
#include "services/SettingsEditor.h"
#include "services/StoredPrefs.h"

#include <array>
#include <glm/gtx/norm.hpp>
#include <memory>

using GameSettings::CurrentState;

namespace {

// A container counts as arrived under this squared distance (a distance of 0.00001).
constexpr float kArrivedSquared = 9.9999994e-11f;

// Serves the single-sided and the double-sided list alike. An index outside the list gives null,
// so the caller has one pointer to test and no range check of its own.
template <class Entry>
const Entry* entryAt(const std::vector<Entry>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return &list[static_cast<std::size_t>(index)];
}

// A layout's name line as the player reads it: without the line end a file written on
// another system leaves in it, nor surrounding blanks.
std::string shownName(const std::string& line) {
    const auto first = line.find_first_not_of(" \t\r\n");
    // A line of blanks alone has to leave here: find_first_not_of() gives npos for it, and
    // substr() throws on such a start.
    if (first == std::string::npos) return "";
    const auto last = line.find_last_not_of(" \t\r\n");
    // Both ends are inclusive, hence the + 1: for " Fort\r" first is 1 and last is 4, which gives
    // the four letters of "Fort".
    return line.substr(first, last - first + 1);
}

// A missing object or one without a TextMesh is skipped, so a scene may leave out some of the
// labels.
void setText(const engine::ObjectRef& object, const std::string& text) {
    if (!object) return;
    if (auto* label = object->getComponent<engine::TextMesh>()) label->text = text;
}

} // namespace

// The containers must exist before FillContainer() is called, because it finds its target through
// the three fields.
void LevelSelect::start() {
    LeftContainer = &newContainer("LeftContainer", LeftContainerPosition);
    CentralContainer = &newContainer("CentralContainer", CentralContainerPosition);
    RightContainer = &newContainer("RightContainer", RightContainerPosition);
    for (const engine::ObjectRef& container : {LeftContainer, CentralContainer, RightContainer})
        if (content) container->transform().setParent(&content->transform(), true);

    // The catalogue is created before the settings are loaded, and the mode and the stored level
    // number are read only after that load.
    CurrentState::levels = std::make_shared<levels::MahjongLevels>();
    CurrentState::levels->initializeLevels(resources(), log());
    difficulty_ = levels::DifficultyTable::load(resources(), log());
    frontend::settingsStore(*this).LoadSettingsFromDisk();

    // The mode is copied once. Everything below picks its list by this copy, so LevelCount and the
    // list being indexed stay the same pair even if the shared switch changes later.
    singleSided_ = CurrentState::gui_switcher2;
    const auto& catalogue = *CurrentState::levels;
    LevelCount = static_cast<int>(singleSided_ ? catalogue.SingleLevels.size() : catalogue.DualLevels.size());
    int stored = singleSided_ ? CurrentState::SelectedSingleLevelNumber : CurrentState::SelectedDualLevelNumber;
    if (stored < 0 || stored >= LevelCount) {
        // Saved with a longer list than the one there is now: start from the first level.
        if (LevelCount > 0)
            log().info("LevelSelect: stored level " + std::to_string(stored) + " is not in the list of " +
                       std::to_string(LevelCount) + "; showing level 1");
        stored = 0;
    }

    // The neighbours wrap around the ends. With five levels, a stored index of 4 shows 3, 4 and 0,
    // and a stored index of 0 shows 4, 0 and 1. With two levels both sides show the same other
    // level.
    const int N = LevelCount;
    if (N == 0) {
        log().error(std::string("LevelSelect: no ") + (singleSided_ ? "single" : "double") + "-sided levels to show");
    } else if (N == 1) {
        // One level: it stands alone in the centre, with nothing to slide to.
        FillContainer("center", 0);
    } else if (stored != 0) {
        CentralContainerNumber = stored;
        FillContainer("left", stored - 1);
        FillContainer("center", stored);
        FillContainer("right", stored == N - 1 ? 0 : stored + 1);
    } else {
        FillContainer("left", N - 1);
        FillContainer("center", 0);
        FillContainer("right", 1);
    }
    ShowCurrentLevel();
}

void LevelSelect::update() {
    // The arrow points the way the player looks along the list, the slide the way the row moves,
    // so the left arrow slides the row right and brings in the previous level. The keys follow the
    // same rule.
    if (engine::GameObject* hit = frontend::tappedObject(*this, myCamera.get())) {
        if (hit->name() == "gui_arrow_left" && canSlide()) startSlide(Slide::Right);
        if (hit->name() == "gui_arrow_right" && canSlide()) startSlide(Slide::Left);
    }
    if (input().key(engine::Key::RightArrow) && canSlide()) startSlide(Slide::Left);
    if (input().key(engine::Key::LeftArrow) && canSlide()) startSlide(Slide::Right);

    // These come after the taps and keys, so a slide started above takes its first step in this
    // same update.
    if (SwipeLevelToRightAction) SwipeLevelToRight();
    if (SwipeLevelToLeftAction) SwipeLevelToLeft();

    // The centre preview turns by one degree per update, a full turn in 360 updates. It rests
    // during a slide, in single-sided mode and while motion is reduced.
    if (!LockControl && !singleSided_ && CentralContainer &&
        StoredPrefs::read(prefs(), StoredPrefs::ReduceMotion) != 1) {
        engine::Transform& spun = CentralContainer->transform();
        spun.setLocalRotation(spun.localRotation() * glm::angleAxis(glm::radians(1.0f), engine::Vec3(0, 1, 0)));
    }

    if (!TouchControl) return;
    auto inZone = [this] { return TouchControl->touchZoneName == "TouchZone"; };
    if (TouchControl->touchDetected() == "left" && canSlide() && inZone()) startSlide(Slide::Left);
    if (TouchControl->touchDetected() == "right" && canSlide() && inZone()) startSlide(Slide::Right);
}

// A single level has no neighbours in the side containers, so a slide needs at least two.
bool LevelSelect::canSlide() const { return !LockControl && LevelCount >= 2; }

// Callers test canSlide() first. The lock set here makes that test fail until slide() ends, so the
// two action flags are not both raised.
void LevelSelect::startSlide(Slide direction) {
    // The clip plays on the arrow named after the slide, whichever trigger started it.
    const bool left = direction == Slide::Left;
    frontend::playClip(left ? gui_arrow_left : gui_arrow_right, "swipe");
    LockControl = true;
    (left ? SwipeLevelToLeftAction : SwipeLevelToRightAction) = true;
}

// Meant for an index at most one step outside the list, not as a general modulo: with five levels
// -1 gives 4 and 5 gives 0, but 7 would also give 0.
int LevelSelect::wrapped(int i) const {
    if (i < 0) return LevelCount - 1;
    if (i > LevelCount - 1) return 0;
    return i;
}

// Moves in a straight line and never overshoots: once the rest of the way is no longer than the
// step, the container is put exactly on the target. That exact landing is what lets slide() test
// arrival with so small a tolerance. The zero test keeps the division below from a zero length.
void LevelSelect::moveTowards(const engine::ObjectRef& container, engine::Vec3 target, float step) {
    if (!container) return;
    engine::Transform& t = container->transform();
    const engine::Vec3 from = t.position();
    const engine::Vec3 way = target - from;
    const float distance = glm::length(way);
    t.setPosition(distance <= step || distance == 0.0f ? target : from + way / distance * step);
}

void LevelSelect::slide(Slide direction) {
    // The five places from left to right with the names of the containers standing there.
    // The three containers (left, centre, right) stand on the middle three places and each
    // moves one place the slide's way; the one pushed off the row's end goes, and a new one
    // comes in at the other end with the preview of the level beyond the new centre.
    const std::array<engine::Vec3, 5> places{LeftPlusContainerPosition, LeftContainerPosition, CentralContainerPosition,
                                             RightContainerPosition, RightPlusContainerPosition};
    static constexpr std::array<const char*, 5> kPlaceNames{"LeftPlusContainer", "LeftContainer", "CentralContainer",
                                                            "RightContainer", "RightPlusContainer"};
    static constexpr std::array<const char*, 3> kSides{"left", "center", "right"};
    const std::array<engine::ObjectRef*, 3> row{&LeftContainer, &CentralContainer, &RightContainer};
    const bool left = direction == Slide::Left;
    // Where the left container is bound; the other two follow it.
    const std::size_t first = left ? 0 : 2;
    const int levelStep = left ? 1 : -1;

    // Less motion: the same slide, three times as quick.
    const float quick = StoredPrefs::read(prefs(), StoredPrefs::ReduceMotion) == 1 ? 3.0f : 1.0f;
    // At the default speed of 5 and with places 5 units apart a slide takes about one second, or a
    // third of that with reduced motion.
    const float step = SwipeSpeed * quick * time().deltaTime();
    for (std::size_t i = 0; i < 3; ++i) moveTowards(*row[i], places[first + i], step);
    // The centre container alone decides when the slide is over. With the default, evenly spaced
    // places the other two arrive in the same frame.
    if (!CentralContainer ||
        glm::distance2(CentralContainer->transform().position(), places[first + 1]) >= kArrivedSquared)
        return;

    (left ? SwipeLevelToLeftAction : SwipeLevelToRightAction) = false;
    for (std::size_t i = 0; i < 3; ++i)
        if (engine::GameObject* container = row[i]->get()) container->setName(kPlaceNames[first + i]);
    // Sliding left, out is 0 and in is 2: the left container is destroyed, the old centre becomes
    // the left one and the old right one the centre. Sliding right mirrors this. The outer field
    // must be overwritten before the centre field, or the reference to the old centre would be
    // lost.
    const std::size_t out = left ? 0 : 2;
    const std::size_t in = 2 - out;
    if (engine::GameObject* leaving = row[out]->get()) scene().destroy(*leaving);
    *row[out] = *row[1];
    *row[1] = *row[in];

    // With five levels and 3 in the centre, a slide to the left makes 4 the centre and gives the
    // arriving container wrapped(5), which is level 0.
    CentralContainerNumber = wrapped(CentralContainerNumber + levelStep);
    engine::GameObject& arriving = newContainer(kPlaceNames[in + 1], places[in + 1]);
    *row[in] = &arriving;
    // The field in the row has to point to the new container by now, since FillContainer() looks
    // it up by side.
    FillContainer(kSides[in], wrapped(CentralContainerNumber + levelStep));
    if (content) arriving.transform().setParent(&content->transform(), true);
    ShowCurrentLevel();
    // Released last, when the row, the number and the texts agree again. The swipe test later in
    // update() may then start the next slide at once.
    LockControl = false;
}

// The side is one of "left", "center" and "right"; another word finds no container and does
// nothing. The number is an index into the list of the carousel's mode, counted from 0.
void LevelSelect::FillContainer(const std::string& side, int levelNumber) {
    engine::GameObject* container = side == "left"     ? LeftContainer.get()
                                    : side == "center" ? CentralContainer.get()
                                    : side == "right"  ? RightContainer.get()
                                                       : nullptr;
    if (!container || !CurrentState::levels) return;
    startNewGame* screen = newGameScreen.get();
    if (!screen) {
        log().error("LevelSelect: no new-game screen to build previews");
        return;
    }
    const auto& catalogue = *CurrentState::levels;
    // Points into the catalogue instead of copying the name. It stays null when the number is not
    // in the list, and the container is then left empty.
    const std::string* fileName = nullptr;
    if (singleSided_) {
        if (const auto* entry = entryAt(catalogue.SingleLevels, levelNumber)) fileName = &entry->fileName;
    } else if (const auto* entry = entryAt(catalogue.DualLevels, levelNumber)) {
        fileName = &entry->fileName;
    }
    if (!fileName) return;
    screen->LevelToContainer(*container, *fileName, levelNumber, singleSided_ ? "single" : "dual");
}

void LevelSelect::ShowCurrentLevel() {
    const int n = CentralContainerNumber;
    // Leaves before the lists are indexed, since entry 0 does not exist here. The selection in
    // CurrentState stays as it was.
    if (LevelCount == 0) {
        setText(CurrentLevelNumberMesh, "0 / 0");
        setText(CurrentLevelName, "");
        setText(CurrentLevelTitle, "");
        setText(bestTimeText, "");
        setText(CurrentLevelDifficulty, "");
        if (gui_checkbox) gui_checkbox->setActive(false);
        return;
    }
    setText(CurrentLevelNumberMesh, std::to_string(n + 1) + " / " + std::to_string(LevelCount));
    setText(CurrentLevelName, std::to_string(n + 1));
    const auto& catalogue = *CurrentState::levels;
    bool solved = false;
    if (singleSided_) {
        // Indexed without a check: start() and wrapped() keep the number between 0 and LevelCount
        // - 1, and the catalogue must not shrink while the carousel is in use.
        const auto& entry = catalogue.SingleLevels[static_cast<std::size_t>(n)];
        CurrentState::SelectedSingleLevelFile = entry.fileName;
        CurrentState::SelectedSingleLevelNumber = n;
        solved = entry.solved;
        setText(CurrentLevelTitle, shownName(entry.levelName));
    } else {
        const auto& entry = catalogue.DualLevels[static_cast<std::size_t>(n)];
        CurrentState::SelectedDualLevelFile = entry.fileName;
        CurrentState::SelectedDualLevelNumber = n;
        solved = entry.solved;
        setText(CurrentLevelTitle, shownName(entry.levelName));
    }
    // The selection written just above is also the key for the statistics and the difficulty
    // table.
    const std::string& file =
        singleSided_ ? CurrentState::SelectedSingleLevelFile : CurrentState::SelectedDualLevelFile;
    // The statistics object is built again for each level shown. A level without a record passes
    // an empty time on to the caption.
    const auto stats = GameSettings::GameStats(app().dataPath(), log()).find(singleSided_, file);
    setText(bestTimeText, bestTimeCaption(stats ? stats->bestTime : std::nullopt));
    setText(CurrentLevelDifficulty, levels::DifficultyTable::markText(difficulty_.marks(file)));
    if (!gui_checkbox) return;
    gui_checkbox->setActive(solved);
    if (solved) frontend::playClip(gui_checkbox, "Check");
}

// Leaves parenting to the caller. The scene holds the object, so it is removed through
// scene().destroy().
engine::GameObject& LevelSelect::newContainer(const char* name, engine::Vec3 position) {
    engine::GameObject& container = scene().createObject(name);
    container.transform().setPosition(position);
    return container;
}
