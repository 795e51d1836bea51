#pragma once

#include "engine/backend/sdl/BackendLog.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music; // NOLINT(bugprone-reserved-identifier): SDL_mixer's spelling

namespace engine {

class AudioSource;

// Sound effects and looping music through SDL2_mixer. Effects are decoded once and shared
// by every source that plays them; a looping source is music, streamed from its file (one
// at a time: a new one takes over). Without an audio device the game runs silent; a sound
// file that will not load is reported once and stays silent. While nothing plays, the
// device sleeps (paused, so the mixer's thread stops waking to mix silence); the next sound
// wakes it. Not in the browser, whose audio context only a tap may resume.
class SdlAudio {
public:
    explicit SdlAudio(const BackendLog& log);
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool available() const { return open_; }

    // `file`: the sound file behind the source's clip.
    void play(AudioSource& source, const std::filesystem::path& file);
    void stop(const AudioSource& source);
    bool playing(const AudioSource& source) const;
    // Holds every channel where it is, or lets them play on.
    void pauseAll(bool paused);
    // Puts the device to sleep when no effect or music is playing; the main loop calls it
    // on every pass. A finished sound wakes the loop for it (an SDL event).
    void settle();
    // Whether the device is running (not asleep and not held by pauseAll), as SDL says.
    bool awake() const;

private:
    Mix_Chunk* chunk(const std::filesystem::path& file);
    int channelOf(const AudioSource& source) const;
    void playMusic(AudioSource& source, const std::filesystem::path& file);
    void stopMusic();
    void wake();
    void sleep();

    const BackendLog* log_;
    bool open_ = false;
    bool awake_ = false;
    bool held_ = false;                        // by pauseAll
    std::uint32_t device_ = 0;                 // SDL's id of the device SDL_mixer opened; 0: not found
    std::map<std::string, Mix_Chunk*> chunks_; // by file; null when it failed to load
    std::vector<const AudioSource*> channels_; // which source each mixer channel plays
    Mix_Music* music_ = nullptr;
    const AudioSource* musicSource_ = nullptr;
    std::set<std::string> badMusic_; // reported once
};

} // namespace engine
