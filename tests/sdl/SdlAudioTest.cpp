// Sound through SDL2_mixer on SDL's dummy audio device, which plays in real time.

#include "SdlFixture.h"

#include "engine/AudioSource.h"
#include "engine/Log.h"

#include <SDL2/SDL_audio.h>
#include <SDL2/SDL_timer.h>
#include <cstdint>
#include <fstream>

namespace {

using namespace engine;

class SdlAudioTest : public sdl_testing::SdlRenderFixture {
protected:
    bool sound() const override { return true; }
    std::filesystem::path assetsDir() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const auto dir = assets_.path() / "sounds";
        std::filesystem::create_directories(dir);
        std::filesystem::copy_file(std::filesystem::path(QUINTARO_ASSETS_DIR) / "sounds" / "menu_music.wav",
                                   dir / "music.wav");
        std::ofstream(dir / "broken.wav") << "this is not a sound";
        writeClick(dir / "click.wav");
        return assets_.path();
    }

    void SetUp() override {
        SdlRenderFixture::SetUp();
        if (IsSkipped()) return;
        show([](Scene& s) {
            s.createObject("music").addComponent<AudioSource>("sounds/music", true);
            s.createObject("other music").addComponent<AudioSource>("sounds/music", true);
            s.createObject("broken music").addComponent<AudioSource>("sounds/broken", true);
            s.createObject("effect").addComponent<AudioSource>("sounds/music");
            s.createObject("broken").addComponent<AudioSource>("sounds/broken");
            s.createObject("missing").addComponent<AudioSource>("sounds/missing");
            s.createObject("click").addComponent<AudioSource>("sounds/click");
        });
        if (runtime().log().contains("the game runs silent")) GTEST_SKIP() << "no audio device, even SDL's dummy one";
    }

    // Both lookups are dereferenced unchecked, so the name must belong to an object that SetUp
    // created and that still exists.
    AudioSource& source(const char* name) { return *runtime().scene().find(name)->getComponent<AudioSource>(); }
    // Counts log lines rather than occurrences, which lets the tests prove that a repeated failure
    // is logged once.
    int linesContaining(std::string_view text) {
        int n = 0;
        for (const auto& line : runtime().log().lines()) n += line.text.find(text) != std::string::npos;
        return n;
    }

    // 20 ms of silence: a 16-bit mono WAV of 44100 Hz.
    static void writeClick(const std::filesystem::path& file) {
        const std::uint32_t samples = 882, data = samples * 2;
        std::ofstream out(file, std::ios::binary);
        auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4);
        u32(36 + data);
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1);
        u16(1);
        u32(44100);
        u32(88200);
        u16(2);
        u16(16);
        out.write("data", 4);
        u32(data);
        const std::string silence(data, '\0');
        out.write(silence.data(), data);
    }

    // Runs frames until the source has finished, two seconds at most.
    void untilFinished(AudioSource& s) {
        for (int i = 0; i < 200 && s.isPlaying(); ++i) SDL_Delay(10);
        run(1);
    }

    // Whether SDL has a playing audio device, whatever the game's own flags say.
    static bool devicePlaying() {
        for (SDL_AudioDeviceID id = 1; id < 64; ++id)
            if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) return true;
        return false;
    }

    testing_support::TempDir assets_;
};

// The mixer's thread would mix silence for ever; while nothing plays the device sleeps.
TEST_F(SdlAudioTest, DeviceSleepsWhileNothingPlaysAndWakesAtTheNextSound) {
    run(1);
    EXPECT_FALSE(audio().awake()) << "nothing has played yet";
    EXPECT_FALSE(devicePlaying());
    AudioSource& click = source("click");
    click.play();
    EXPECT_TRUE(audio().awake());
    EXPECT_TRUE(devicePlaying());
    untilFinished(click);
    ASSERT_FALSE(click.isPlaying());
    EXPECT_FALSE(audio().awake()) << "the effect ended";
    EXPECT_FALSE(devicePlaying());
    // Music keeps it awake until stopped.
    AudioSource& music = source("music");
    music.play();
    run(2);
    EXPECT_TRUE(audio().awake());
    EXPECT_TRUE(music.isPlaying());
    // The background holds it asleep; coming back wakes it with the music where it was.
    audio().pauseSounds(true);
    EXPECT_FALSE(audio().awake());
    audio().pauseSounds(false);
    EXPECT_TRUE(audio().awake());
    music.stop();
    run(1);
    EXPECT_FALSE(audio().awake());
    // A broken sound never wakes it.
    source("broken").play();
    run(1);
    EXPECT_FALSE(audio().awake());
}

TEST_F(SdlAudioTest, LoopingMusicPlaysUntilStopped) {
    AudioSource& music = source("music");
    music.play();
    EXPECT_TRUE(music.isPlaying());
    // The dummy device consumes sound in real time, so the second check shows that playback goes
    // on and not merely that it was started.
    SDL_Delay(50);
    EXPECT_TRUE(music.isPlaying());
    music.stop();
    EXPECT_FALSE(music.isPlaying());
}

TEST_F(SdlAudioTest, DestroyingTheSourceStopsItsSound) {
    AudioSource& music = source("music");
    music.play();
    ASSERT_TRUE(music.isPlaying());
    runtime().scene().destroy(*runtime().scene().find("music"));
    // A frame passes between the destruction and the new source, which itself is never played.
    run(1);
    // A fresh source on the same clip must not find itself reported as playing.
    GameObject& again = runtime().scene().createObject("again");
    EXPECT_FALSE(again.addComponent<AudioSource>("sounds/music").isPlaying());
}

// Three attempts on each clip must leave one log line per clip, and the failures must not disturb
// a good clip played afterwards.
TEST_F(SdlAudioTest, UnreadableAndMissingFilesAreReportedOnceAndStaySilent) {
    for (int i = 0; i < 3; ++i) {
        source("broken").play();
        source("missing").play();
    }
    EXPECT_FALSE(source("broken").isPlaying());
    EXPECT_FALSE(source("missing").isPlaying());
    EXPECT_EQ(linesContaining("cannot load sound"), 1);
    EXPECT_EQ(linesContaining("missing sound: sounds/missing"), 1);
    // The others still play.
    source("music").play();
    EXPECT_TRUE(source("music").isPlaying());
}

// Music streams from its file, one piece at a time; effects play beside it.
TEST_F(SdlAudioTest, ANewPieceOfMusicTakesOverAndEffectsPlayBesideIt) {
    source("music").play();
    source("effect").play();
    source("other music").play();
    EXPECT_FALSE(source("music").isPlaying());
    EXPECT_TRUE(source("other music").isPlaying());
    EXPECT_TRUE(source("effect").isPlaying());
    // Stopping a piece that no longer plays leaves the one that does.
    source("music").stop();
    EXPECT_TRUE(source("other music").isPlaying());
    // The unreadable clip now goes through the music path, where repeated attempts must also log a
    // single line.
    for (int i = 0; i < 3; ++i) source("broken music").play();
    EXPECT_FALSE(source("broken music").isPlaying());
    EXPECT_EQ(linesContaining("cannot load sound"), 1);
}

} // namespace
