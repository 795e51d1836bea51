#pragma once

#include "engine/backend/sdl/BackendLog.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

class AudioSource;

// Sound effects and looping music through SDL2_mixer. Without an audio device the game
// runs silent; a sound file that will not load is reported once and stays silent.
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

private:
    Mix_Chunk* chunk(const std::filesystem::path& file);
    int channelOf(const AudioSource& source) const;

    const BackendLog* log_;
    bool open_ = false;
    std::map<std::string, Mix_Chunk*> chunks_; // by file; null when it failed to load
    std::vector<const AudioSource*> channels_; // which source each mixer channel plays
};

} // namespace engine
