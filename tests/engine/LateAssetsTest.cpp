// Assets that arrive after the game has started (the browser's later package): the scenes
// and sounds that need them wait for them, and nothing is reported missing meanwhile.
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using testing_support::TempDir;
using testing_support::TestRuntime;
using testing_support::TestRuntimeOptions;

// Each test begins in the scene "first" with the later assets still expected, and ends the wait
// itself by calling arrive().
class LateAssets : public ::testing::Test {
protected:
    void SetUp() override {
        auto& scenes = t.runtime().scenes();
        for (const char* name : {"first", "menu", "level"}) scenes.registerScene(name, [](engine::Scene&) {});
        // "level" is the one scene not marked early, so it is the one that has to wait for the
        // arrival.
        scenes.startsEarly("first");
        scenes.startsEarly("menu");
        t.runtime().resources().expectLateAssets();
        // The load goes through although the arrival is pending, because "first" was marked early
        // above.
        t.runtime().loadSceneNow("first");
    }
    static TestRuntimeOptions options(const TempDir& assets) {
        TestRuntimeOptions o;
        o.assetsDir = assets.path();
        return o;
    }
    // The later package lands: its files are there, then the page says so.
    void arrive(const std::string& file = "sounds/theme.wav") {
        // The order matters: waiting sounds start inside lateAssetsArrived(), with no frame
        // between, so the file must exist by then. The temporary stream closes at the end of its
        // statement, which puts the bytes on disk first.
        std::filesystem::create_directories((assets.path() / file).parent_path());
        std::ofstream(assets.path() / file) << "RIFF";
        t.runtime().resources().lateAssetsArrived();
    }
    engine::AudioSource& music() {
        return t.scene().createObject("theme").addComponent<engine::AudioSource>("sounds/theme", true);
    }
    std::vector<std::string> errors() {
        std::vector<std::string> out;
        for (const auto& line : t.runtime().log().lines())
            if (line.level == engine::Log::Level::Error) out.push_back(line.text);
        return out;
    }

    // Both directories are declared before t: options(assets) reads a path while t is built, and
    // members are destroyed in reverse, so the directories outlast the runtime.
    TempDir assets, data;
    TestRuntime t{data.path(), options(assets)};
};

TEST_F(LateAssets, ASceneThatNeedsThemWaitsForTheArrivalWhileEarlyScenesLoadAtOnce) {
    t.runtime().scenes().load("level");
    t.frames(3);
    EXPECT_EQ(t.scene().name(), "first") << "the old scene goes on while the new one's files are on their way";
    // A load held back for the arrival does not count as pending.
    EXPECT_FALSE(t.runtime().scenes().loadPending());

    t.runtime().scenes().load("menu");
    t.frames(1);
    EXPECT_EQ(t.scene().name(), "menu") << "a scene of the first package does not wait";

    t.runtime().scenes().load("level");
    t.frames(1);
    arrive();
    // The arrival need not switch scenes itself; the next frame is enough.
    t.frames(1);
    EXPECT_EQ(t.scene().name(), "level");
    EXPECT_TRUE(errors().empty());
}

TEST_F(LateAssets, MusicPlayedBeforeItsFileArrivesStartsOnArrivalWithoutAnError) {
    engine::AudioSource& theme = music();
    theme.play();
    EXPECT_FALSE(theme.isPlaying());
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(errors().empty()) << errors().front();
    arrive();
    EXPECT_TRUE(theme.isPlaying());
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(t.runtime().audio().played(), std::vector<std::string>{"theme"}) << "one play, counted once";
}

TEST_F(LateAssets, ASoundStoppedOrGoneBeforeTheArrivalStaysSilent) {
    engine::AudioSource& stopped = music();
    stopped.play();
    // The play() above is still waiting for its file, so stop() has to cancel a start that has not
    // happened yet.
    stopped.stop();
    engine::GameObject& gone = t.scene().createObject("gone");
    gone.addComponent<engine::AudioSource>("sounds/theme", true).play();
    t.scene().destroy(gone);
    // A frame runs before the arrival so that the destroyed object is gone by then; do not use the
    // reference past this point.
    t.frames(1);
    arrive();
    EXPECT_FALSE(stopped.isPlaying());
    EXPECT_TRUE(errors().empty());
}

TEST_F(LateAssets, AFileStillMissingAfterTheArrivalIsReportedOnce) {
    engine::AudioSource& theme = music();
    theme.play();
    theme.play();
    EXPECT_FALSE(t.runtime().resources().loadTexture("textures/sky").valid());
    // Another file lands, so the theme is still missing once the wait is over. Two play() calls
    // give one line, and so do the two requests for the texture, before and after the arrival.
    arrive("sounds/other.wav");
    EXPECT_FALSE(t.runtime().resources().loadTexture("textures/sky").valid());
    EXPECT_EQ(errors(), (std::vector<std::string>{"missing sound: sounds/theme", "missing texture: textures/sky"}));
}

// An early scene that asks for a later picture keeps a blank one: that is the scene's fault,
// and the arrival says so (the browser test fails on it).
TEST_F(LateAssets, ATextureAskedForBeforeItArrivedIsAnError) {
    EXPECT_FALSE(t.runtime().resources().loadTexture("textures/sky").valid());
    EXPECT_TRUE(errors().empty());
    arrive("textures/sky.jpg");
    EXPECT_EQ(errors(), std::vector<std::string>{
                            "texture textures/sky was asked for before the later assets arrived and stays blank"});
    // The early blank result is not kept for good: a new request reads the file.
    EXPECT_TRUE(t.runtime().resources().loadTexture("textures/sky").valid()) << "asked for now, it is there";
}

TEST_F(LateAssets, CallbacksWaitForTheArrivalAndRunAtOnceAfterIt) {
    int runs = 0;
    t.runtime().resources().whenAssetsArrive([&runs] { ++runs; });
    EXPECT_EQ(runs, 0);
    arrive();
    EXPECT_EQ(runs, 1);
    // Once the assets are there, the callback runs inside this call, taking runs from 1 to 2.
    t.runtime().resources().whenAssetsArrive([&runs] { ++runs; });
    EXPECT_EQ(runs, 2);
    t.runtime().resources().lateAssetsArrived();
    EXPECT_EQ(runs, 2) << "each callback runs once";
}

} // namespace
