#pragma once

#include <filesystem>

namespace engine {

class AudioSource;
class Log;

// The platform's sound device: plays, stops and pauses the sounds of audio sources.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Where the part reports what goes wrong inside it (null detaches it).
    virtual void setLog(Log* /*log*/) {}
    // `file` is the sound file behind the source's clip, found by the runtime (empty for a
    // source without a clip).
    virtual void playSound(AudioSource& /*source*/, const std::filesystem::path& /*file*/) {}
    virtual void stopSound(AudioSource& /*source*/) {}
    virtual bool soundPlaying(const AudioSource& /*source*/) const { return false; }
    // Holds every playing sound where it is, or lets them all play on.
    virtual void pauseSounds(bool /*paused*/) {}
    // After each pump of the device's events: a device may go to sleep once nothing plays.
    virtual void settle() {}
};

} // namespace engine
