#pragma once

#include "engine/AudioDevice.h"
#include "engine/backend/sdl/BackendLog.h"

#include <memory>

namespace engine {

class SdlAudio;

// The SDL backend's sound part: SDL2_mixer's device, or silence where the game was opened
// without sound.
class SdlAudioDevice : public AudioDevice {
public:
    explicit SdlAudioDevice(bool sound);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    void setLog(Log* log) override { log_.attach(log); }
    void playSound(AudioSource& source, const std::filesystem::path& file) override;
    void stopSound(AudioSource& source) override;
    bool soundPlaying(const AudioSource& source) const override;
    void pauseSounds(bool paused) override;
    void settle() override;

    // Whether the sound device runs: it sleeps while nothing plays.
    bool awake() const;

private:
    BackendLog log_;
    std::unique_ptr<SdlAudio> audio_;
};

} // namespace engine
