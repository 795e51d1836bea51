/*
 * Runs short scripts through engine::ScriptDriver and checks the error it returns, the JSON it
 * dumps or the frames a component saw. runScript gives the driver a string stream, so that "dump
 * -" lands in memory, and returns that text together with the result. Each test builds a runtime
 * on a temporary folder of its own and registers the scenes its script will name before the script
 * runs. Bad scripts are judged by the full text of their error, good ones by what they leave
 * behind.
 */
#include "engine/ScriptDriver.h"
#include "scenes/DemoScene.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using testing_support::TempDir;
using testing_support::TestRuntime;

struct ScriptRun {
    engine::Result<void> result;
    std::string out;
};

// The text is taken from the stream after the run, so it also holds whatever was written before an
// error ended the script.
ScriptRun runScript(TestRuntime& t, const std::string& script) {
    std::ostringstream out;
    engine::ScriptDriver driver(t.runtime(), out);
    ScriptRun r{driver.run(script), ""};
    r.out = out.str();
    return r;
}

// A good run gives an empty text, so a bad script that is wrongly accepted fails the comparison
// instead of reading an error that is not there.
std::string errorText(const ScriptRun& r) { return r.result ? "" : engine::ScriptDriver::describe(r.result.error()); }

TEST(ScriptDriver, BadLinesStopTheRunBeforeAnythingRuns) {
    struct Case {
        const char* script;
        // For joined keys the message names the part at fault: "Control+Tab" blames Tab alone, and
        // "Control+" leaves an empty name after the plus, shown as "".
        const char* error;
    } cases[] = {
        {"frames 2\nfly away", "script line 2: unknown command \"fly\""},
        {"# comment\n\ntap 1", "script line 3: usage: tap X Y"},
        {"frames -1", "script line 1: usage: frames N (a whole number >= 0)"},
        {"key Tab", "script line 1: unknown key \"Tab\" (Escape, LeftArrow, RightArrow, UpArrow, DownArrow, "
                    "Backspace, Control, Z, Enter, Space, H, S, T; KEY+KEY for keys held together)"},
        {"key Control+Tab 2",
         "script line 1: unknown key \"Tab\" (Escape, LeftArrow, RightArrow, UpArrow, "
         "DownArrow, Backspace, Control, Z, Enter, Space, H, S, T; KEY+KEY for keys held together)"},
        {"key Control+", "script line 1: unknown key \"\" (Escape, LeftArrow, RightArrow, UpArrow, DownArrow, "
                         "Backspace, Control, Z, Enter, Space, H, S, T; KEY+KEY for keys held together)"},
        {"key Escape 0", "script line 1: usage: key NAME [FRAMES] (FRAMES >= 1)"},
        {"swipe 1 2 3", "script line 1: usage: swipe X1 Y1 X2 Y2"},
        {"wait soon", "script line 1: usage: wait SECONDS"},
        // Numbers no screen point or wait can hold: a wait for ever, a tap nothing can hit.
        {"wait inf", "script line 1: usage: wait SECONDS"},
        {"wait nan", "script line 1: usage: wait SECONDS"},
        {"tap nan 5", "script line 1: usage: tap X Y"},
        {"swipe 0 0 1e300 0", "script line 1: usage: swipe X1 Y1 X2 Y2"},
        {"dump", "script line 1: usage: dump FILE|-"},
        {"scene nowhere", "script line 1: no scene named \"nowhere\""},
        {"scene 9", "script line 1: no scene at list position 9"},
        {"scene demo\ntap-object ghost", "script line 2: no object named \"ghost\" in scene \"demo\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        TempDir dir;
        // A new runtime for every case, so that a scene loaded by one script is not there for the
        // next.
        TestRuntime t(dir.path());
        scenes::registerDemoScene(t.runtime(), 0);
        const ScriptRun r = runScript(t, c.script);
        EXPECT_EQ(errorText(r), c.error);
    }
}

TEST(ScriptDriver, DemoTapsRoutinesAndDumps) {
    TempDir dir;
    TestRuntime t(dir.path());
    scenes::registerDemoScene(t.runtime(), 0);
    // The two taps, one by object name and one by screen point, both have to reach the cube for
    // the counter to read 2. The first dump catches the routine they start still busy, and the
    // wait lets it finish before the second.
    const ScriptRun r = runScript(t, "scene demo\ntap-object cube\ntap 540 960\ndump -\nwait 1\ndump -\n");
    ASSERT_TRUE(r.result.ok()) << errorText(r);

    // The dumps follow one another in the output, and each >> takes one complete JSON value.
    std::istringstream in(r.out);
    nlohmann::json first;
    nlohmann::json second;
    in >> first >> second;
    EXPECT_EQ(first["scene"], "demo");
    EXPECT_EQ(first["sounds"], (nlohmann::json{"tapSound", "tapSound"}));
    auto text = [](const nlohmann::json& dump, const std::string& name) {
        for (const auto& o : dump["objects"])
            if (o["name"] == name) return o.value("text", std::string("<none>"));
        return std::string("<missing>");
    };
    EXPECT_EQ(text(first, "counter"), "2");
    EXPECT_EQ(text(first, "status"), "busy");
    EXPECT_EQ(text(second, "status"), "ready");
    EXPECT_EQ(second["sounds"], nlohmann::json::array()) << "only sounds since the last dump";
    EXPECT_EQ(second["log"], (nlohmann::json{"demo: settled after 2 taps"}));
    for (const auto& o : first["objects"])
        for (const char* field : {"name", "tag", "active", "position"}) EXPECT_TRUE(o.contains(field)) << field;
}

TEST(ScriptDriver, DumpShowsBytesThatAreNotUtf8Replaced) {
    // A layout's name line or a log line may carry any bytes; the dump threw on them.
    TempDir dir;
    TestRuntime t(dir.path());
    scenes::registerDemoScene(t.runtime(), 0);
    // 0xFF and 0xFE occur nowhere in valid UTF-8. Each is replaced on its own by U+FFFD, the bytes
    // EF BF BD, so two bad bytes give two marks.
    t.runtime().log().info("name \xff\xfe line");
    const ScriptRun r = runScript(t, "scene demo\ndump -\n");
    ASSERT_TRUE(r.result.ok()) << errorText(r);
    // With exceptions off, broken JSON comes back as a discarded value, and the check below can
    // print the raw output.
    const auto dump = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(dump.is_discarded()) << r.out;
    EXPECT_EQ(dump["log"][0], "name \xef\xbf\xbd\xef\xbf\xbd line");
}

TEST(ScriptDriver, SameSeedAndScriptGiveTheSameDumps) {
    // Each call has its own temporary folder and runtime, so besides chance and timing a folder
    // path in the dump would also make the two differ.
    auto once = [] {
        TempDir dir;
        testing_support::TestRuntimeOptions options;
        options.seed = 99;
        TestRuntime t(dir.path(), options);
        scenes::registerDemoScene(t.runtime(), 0);
        return runScript(t, "scene 0\ntap 540 960\nswipe 100 100 900 100\nkey Escape 3\nwait 0.5\ndump -").out;
    };
    EXPECT_EQ(once(), once());
}

TEST(ScriptDriver, QuittingEndsTheRunWithoutError) {
    struct Quitter : engine::Component {
        void update() override {
            if (input().keyDown(engine::Key::Escape)) app().quit();
        }
    };
    TempDir dir;
    TestRuntime t(dir.path());
    t.runtime().scenes().registerScene("q", [](engine::Scene& s) { s.createObject("q").addComponent<Quitter>(); });
    // The key press makes the scene quit while the key command runs, so the dump after it has to
    // leave the output empty.
    const ScriptRun r = runScript(t, "scene q\nkey Escape\ndump -\n");
    EXPECT_TRUE(r.result.ok()) << errorText(r);
    EXPECT_EQ(r.out, "") << "the rest of the script does not run";
}

// "key A+B FRAMES": every key goes down in one frame, stays held, and comes up together.
TEST(ScriptDriver, KeysJoinedByPlusAreHeldTogether) {
    struct Watcher : engine::Component {
        std::vector<std::string>* seen = nullptr;
        void update() override {
            std::string frame;
            // keyDown is asked before key, so the first frame of a press reads "down" even if key
            // is true in it as well.
            for (const engine::Key k : {engine::Key::Control, engine::Key::Z})
                frame += std::string(engine::keyName(k)) + (input().keyDown(k) ? " down "
                                                            : input().key(k)   ? " held "
                                                                               : " up ");
            seen->push_back(frame);
        }
    };
    // Declared before the runtime, so it outlives the component that writes to it through a
    // pointer.
    std::vector<std::string> seen;
    TempDir dir;
    TestRuntime t(dir.path());
    t.runtime().scenes().registerScene(
        "w", [&seen](engine::Scene& s) { s.createObject("w").addComponent<Watcher>().seen = &seen; });
    const ScriptRun r = runScript(t, "scene w\nkey Control+Z 2\nframes 1\n");
    ASSERT_TRUE(r.result.ok()) << errorText(r);
    // Four updates: one from the scene command with the keys still up, two for the FRAMES of 2,
    // the first "down" and the second "held", and one from "frames 1" after the release.
    EXPECT_EQ(seen, (std::vector<std::string>{"Control up Z up ", "Control down Z down ", "Control held Z held ",
                                              "Control up Z up "}));
}

} // namespace
