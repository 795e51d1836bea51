#include "engine/Audio.h"

#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"

namespace engine {

void Audio::play(AudioSource& source) {
    played_.push(source.gameObject().name());
    std::filesystem::path file; // none for a source without a clip: it plays silence
    if (!source.clip.empty()) {
        const auto found = resources_->locate(source.clip, {".wav", ".ogg"});
        if (!found) {
            if (missingReported_.insert(source.clip).second) log_->error("missing sound: " + source.clip);
            return;
        }
        file = *found;
    }
    if (platform_) platform_->playSound(source, file);
}

void Audio::stop(AudioSource& source) {
    if (platform_) platform_->stopSound(source);
}

bool Audio::playing(const AudioSource& source) const { return platform_ && platform_->soundPlaying(source); }

std::vector<std::string> Audio::takeSinceLastDump() {
    // A sound name stands for a play: plays no longer kept are not made up in the dump.
    return played_.takeSinceLastDump().first;
}

void AudioSource::play() { runtime().audio().play(*this); }
void AudioSource::stop() { runtime().audio().stop(*this); }
bool AudioSource::isPlaying() const { return runtime().audio().playing(*this); }

} // namespace engine
