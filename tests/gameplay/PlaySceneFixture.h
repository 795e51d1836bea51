#pragma once

// The real play scene, headless, on small layouts written by the test, with the shared
// state set up as the new-game screen (or the campaign map) leaves it.

#include "adsdk/SimulatedNetwork.h"
#include "board/MahjongLevels.h"
#include "board/model/BlockName.h"
#include "engine/Animation.h"
#include "engine/Log.h"
#include "engine/Rendering.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "gameplay/levelBuild.h"
#include "scenes/GameScenes.h"
#include "services/CurrentState.h"
#include "services/Localization.h"
#include "services/SettingsEditor.h"
#include "services/StaticSettingsForMap.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace gameplay_test {

using GameSettings::CurrentState;
using GameSettings::StaticSettingsForMap;

enum class Mode { Double, Single };

// Layouts, named after what they show. Cells: 1 a block, 0 empty.
namespace layouts {
// One row of two blocks: both free, always a pair.
inline const char* kPair = "pair\n1\n1\n2\n4\n11\n";
// Two rows of two: every block free.
inline const char* kSquare = "square\n1\n2\n2\n4\n11\n11\n";
// One row of six: only the two ends are free.
inline const char* kRow6 = "row\n1\n1\n6\n4\n111111\n";
// Three rows of four: the two outer columns free.
inline const char* kGrid = "grid\n1\n3\n4\n4\n1111\n1111\n1111\n";
// One layer, one column of two: both blocks stand on the board's turning axis and are free
// from either side.
inline const char* kColumn = "column\n1\n2\n1\n4\n1\n1\n";
// Two single blocks stacked: free from the front the upper one, from the back the lower.
inline const char* kTower = "tower\n2\n1\n1\n4\n1\n1\n1\n4\n1\n";
// Two layers of two: the upper pair free from the front, the lower pair from the back.
inline const char* kSlab = "slab\n2\n1\n2\n4\n11\n1\n2\n4\n11\n";
// Two rows of four on one layer: the ends of each row free.
inline const char* kRows = "rows\n1\n2\n4\n4\n1111\n1111\n";
// Layer 0: a column of two; layer 1 and 2: one block each over the first. Single-sided,
// the free blocks are the top one and the lower block of layer 0; once they are gone one
// block is free and one covered.
inline const char* kStep = "step\n3\n2\n1\n4\n1\n1\n1\n1\n4\n1\n1\n1\n4\n1\n";
} // namespace layouts

class PlayScene {
public:
    explicit PlayScene(Mode mode = Mode::Single, std::uint64_t seed = 1, const std::string& language = "English")
        : runtime_(data_.path(), options(levels_.path(), seed, language)) {
        resetShared();
        // These games are about the board and its dialogs: the network answers no request
        // while they last, so no advert comes before a dialog (the adverts have tests of
        // their own).
        adsdk::SimulatedNetwork::set({.fill = true, .latencyFrames = 1 << 30});
        scenes::registerGameScenes(runtime());
        runtime().prefs().setInt("Sound", 1);
        CurrentState::gui_switcher2 = mode == Mode::Single;
    }
    ~PlayScene() {
        resetShared();
        adsdk::SimulatedNetwork::useEnvironment();
    }
    PlayScene(const PlayScene&) = delete;
    PlayScene& operator=(const PlayScene&) = delete;

    void writeLevel(const std::string& name, const std::string& text) {
        std::ofstream(levels_.path() / (name + ".txt"), std::ios::binary) << text;
    }

    // Free play of `layout` as level 1 of the current mode, at a catalogue scale (1 unless told).
    void startFreePlay(const std::string& layout, float scale = 1.0f) {
        const bool single = CurrentState::gui_switcher2;
        writeLevel(single ? "s1" : "d1", layout);
        auto catalogue = std::make_shared<levels::MahjongLevels>();
        if (single) catalogue->SingleLevels.push_back({false, 0.0f, "test", "s1", scale});
        else catalogue->DualLevels.push_back({false, 0.0f, "test", "d1", scale});
        CurrentState::levels = catalogue;
        CurrentState::editor =
            std::make_shared<GameSettings::SettingsEditor>(runtime().app().dataPath(), runtime().log());
        (single ? CurrentState::SelectedSingleLevelFile : CurrentState::SelectedDualLevelFile) = single ? "s1" : "d1";
        load();
    }

    // A campaign level: the map's own choice of file and scale.
    void startCampaign(const std::string& layout) {
        const bool single = CurrentState::gui_switcher2;
        writeLevel(single ? "s7" : "d7", layout);
        StaticSettingsForMap::MapGame = true;
        StaticSettingsForMap::CurrentLevelNumber = 3;
        (single ? StaticSettingsForMap::SelectedSingleLevelFile : StaticSettingsForMap::SelectedDualLevelFile) =
            single ? "s7" : "d7";
        StaticSettingsForMap::size = 1.0f;
        load();
    }

    void load() {
        runtime_.run("scene dualSideGame");
        // Let the button bar slide in, so that buttons are where a player sees them.
        if (sceneName() == "dualSideGame") runtime_.run("wait 0.5");
        dumpSounds();
    }

    // A tap somewhere no object lies: the first tap hides the gesture hint.
    void tapNothing() { runtime_.run("tap 30 1000"); }

    engine::Runtime& runtime() { return runtime_.runtime(); }
    engine::HeadlessWindow& window() { return runtime_.window(); }
    engine::HeadlessGraphics& graphics() { return runtime_.graphics(); }
    engine::HeadlessServices& services() { return runtime_.services(); }
    engine::Scene& scene() { return runtime_.scene(); }
    std::string sceneName() { return scene().name(); }
    void run(const std::string& script) { runtime_.run(script); }
    void frames(int n) { runtime_.frames(n); }
    void tap(const std::string& objectName) { runtime_.tapObject(objectName); }
    // Finger down on the object this frame, lifted the next.
    void tapBlock(int index) { tap(block(index)->name()); }
    void swipe(const char* direction) {
        if (std::string(direction) == "left") run("swipe 800 600 300 620");
        else run("swipe 300 600 800 620");
    }
    void key(const char* name) { run(std::string("key ") + name); }

    engine::GameObject* find(const std::string& name) { return scene().find(name); }
    levelBuild& controller() { return *find("Main Camera")->getComponent<levelBuild>(); }
    levels::currentLevel& board() { return *controller().LoadedLevel; }
    engine::GameObject* block(int index) { return board().blocksOnLevel.at(static_cast<std::size_t>(index)).get(); }
    std::string text(const std::string& labelName) {
        engine::GameObject* o = find(labelName);
        auto* label = o ? o->getComponent<engine::TextMesh>() : nullptr;
        return label ? label->text : "<no label " + labelName + ">";
    }
    bool active(const std::string& name) {
        engine::GameObject* o = find(name);
        return o && o->activeInHierarchy();
    }
    int objectsNamed(const std::string& name) {
        return static_cast<int>(std::count_if(scene().objects().begin(), scene().objects().end(),
                                              [&](const auto& o) { return o->name() == name && !o->destroyed(); }));
    }
    bool clipPlaying(const std::string& clip) {
        return find("LevelContainer")->getComponent<engine::Animation>()->isPlaying(clip);
    }

    // Sounds played since the last call, by the names of their objects.
    std::vector<std::string> dumpSounds() { return runtime().audio().takeSinceLastDump(); }
    bool logged(const std::string& text) { return runtime().log().contains(text); }
    int errorLines() {
        int n = 0;
        for (const auto& line : runtime().log().lines())
            if (line.level == engine::Log::Level::Error) ++n;
        return n;
    }

    // Gives the blocks the faces listed by block index, as if the board had been dealt
    // so, and lets the game recount and judge in the next frame as after a removal (the
    // count reads the faces from the names). The counters are the game's own writing.
    void deal(const std::vector<int>& faces) {
        auto& blocks = board().blocksOnLevel;
        ASSERT_EQ(blocks.size(), faces.size());
        for (std::size_t j = 0; j < faces.size(); ++j) {
            auto parsed = levels::parseBlockName(blocks[j]->name());
            ASSERT_TRUE(parsed);
            parsed->face = faces[j];
            blocks[j]->setName(levels::blockName(*parsed));
        }
        controller().calcFreePair = true;
        // The lost-board check is asked about the board dealt, as about the game's own deal.
        controller().boardChanged();
        frames(1);
    }
    // No shuffle left, as after three, but with nothing in the undo history.
    void spendShuffles() {
        controller().shuffleCount = 0;
        controller().shuffleCountText->text = "0";
    }

    const std::filesystem::path& dataDir() const { return data_.path(); }
    // The state as the driver's "dump" writes it (it takes the log lines and sounds so far).
    nlohmann::json dump() { return runtime_.dump(); }

private:
    static void resetShared() {
        CurrentState::reset();
        StaticSettingsForMap::reset();
        Tavren::Localization::resetForTests();
    }
    static testing_support::TestRuntimeOptions options(const std::filesystem::path& levelsDir, std::uint64_t seed,
                                                       const std::string& language) {
        testing_support::TestRuntimeOptions o;
        o.language = language;
        o.levelsDir = levelsDir;
        o.seed = seed;
        return o;
    }

    testing_support::TempDir data_;
    testing_support::TempDir levels_;
    testing_support::TestRuntime runtime_;
};

} // namespace gameplay_test
