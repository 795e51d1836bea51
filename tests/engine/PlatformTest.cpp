// The platform as its four parts: a pump of the events reaches the window and then lets the
// sound device settle; the log reaches every part that reports.

#include "engine/Platform.h"
#include "engine/Input.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// The three recording parts write to one shared list, which is how a test sees the order of calls
// across parts.
struct RecordingWindow : engine::WindowInput {
    explicit RecordingWindow(Calls& calls) : calls(calls) {}
    glm::ivec2 screenSize() const override { return {10, 20}; }
    bool pumpEvents(engine::Input&) override {
        calls.push_back("pump");
        return open;
    }
    void setLog(engine::Log* log) override { calls.push_back(log ? "window log" : "window no log"); }
    // A reference to the fixture's list, which must outlive this part.
    Calls& calls;
    bool open = true;
};

struct RecordingGraphics : engine::GraphicsDevice {
    explicit RecordingGraphics(Calls& calls) : calls(calls) {}
    void setLog(engine::Log* log) override { calls.push_back(log ? "graphics log" : "graphics no log"); }
    Calls& calls;
};

struct RecordingAudio : engine::AudioDevice {
    explicit RecordingAudio(Calls& calls) : calls(calls) {}
    void settle() override { calls.push_back("settle"); }
    void setLog(engine::Log* log) override { calls.push_back(log ? "audio log" : "audio no log"); }
    Calls& calls;
};

struct PlatformParts : ::testing::Test {
    PlatformParts() {
        auto w = std::make_unique<RecordingWindow>(calls);
        // The raw pointer is taken before the move, since w is null afterwards. The window lives
        // on inside the platform, so the test can still change its answer.
        window = w.get();
        platform = std::make_unique<engine::Platform>(std::move(w), std::make_unique<RecordingGraphics>(calls),
                                                      std::make_unique<RecordingAudio>(calls),
                                                      std::make_unique<engine::DeviceServices>());
    }
    // Declared before the platform and so destroyed after it: the parts refer to this list until
    // they are gone.
    Calls calls;
    RecordingWindow* window = nullptr;
    std::unique_ptr<engine::Platform> platform;
    engine::Input input;
};

TEST_F(PlatformParts, APumpTakesTheEventsThenLetsTheSoundSettleAndTellsAClose) {
    for (const bool open : {true, false}) {
        calls.clear();
        window->open = open;
        // The pump must hand back the window's answer, but only after settling: returning early on
        // false would lose "settle" in the second pass.
        EXPECT_EQ(platform->pumpEvents(input), open);
        EXPECT_EQ(calls, (Calls{"pump", "settle"})) << "the sound settles after every pump, a closing one too";
    }
}

TEST_F(PlatformParts, TheLogReachesEveryPartAndLeavesThemAll) {
    engine::Log log;
    platform->setLog(&log);
    // The plain DeviceServices records nothing, so three entries are expected from four parts.
    EXPECT_EQ(calls, (Calls{"window log", "graphics log", "audio log"}));
    calls.clear();
    // The log is local to this test while the platform belongs to the fixture, so the parts must
    // let go of it before it is destroyed.
    platform->setLog(nullptr);
    EXPECT_EQ(calls, (Calls{"window no log", "graphics no log", "audio no log"}));
}

} // namespace
