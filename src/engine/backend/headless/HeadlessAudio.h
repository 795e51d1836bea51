#pragma once

#include "engine/AudioDevice.h"
#include "engine/AudioSource.h"

#include <set>

namespace engine {

// No sound device. A short sound is over at once; a looping one plays until stopped, so
// tests can tell whether music is on.
class HeadlessAudio : public AudioDevice {
public:
    void playSound(AudioSource& source, const std::filesystem::path& /*file*/) override {
        if (source.loop) looping_.insert(&source);
    }
    void stopSound(AudioSource& source) override { looping_.erase(&source); }
    bool soundPlaying(const AudioSource& source) const override { return looping_.count(&source) > 0; }
    void pauseSounds(bool paused) override { soundsPaused_ = paused; }
    bool soundsPaused() const { return soundsPaused_; }

private:
    bool soundsPaused_ = false;
    std::set<const AudioSource*> looping_;
};

} // namespace engine
