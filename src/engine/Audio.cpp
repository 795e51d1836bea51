#include "engine/Audio.h"

#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"

#include <algorithm>
#include <utility>

namespace engine {

void Audio::play(AudioSource& source) {
    played_.push(source.gameObject().name());
    if (start(source)) return;
    if (resources_->lateAssetsPending()) {
        if (std::find(waiting_.begin(), waiting_.end(), &source) != waiting_.end()) return;
        if (waiting_.empty()) resources_->whenAssetsArrive([this] { startWaiting(); });
        waiting_.push_back(&source);
        return;
    }
    if (missingReported_.insert(source.clip).second) log_->error("missing sound: " + source.clip);
}

bool Audio::start(AudioSource& source) {
    std::filesystem::path file; // none for a source without a clip: it plays silence
    if (!source.clip.empty()) {
        const auto found = resources_->locate(source.clip, {".wav", ".ogg"});
        if (!found) return false;
        file = *found;
    }
    if (platform_) platform_->audio().playSound(source, file);
    return true;
}

void Audio::startWaiting() {
    for (AudioSource* source : std::exchange(waiting_, {}))
        if (!start(*source) && missingReported_.insert(source->clip).second)
            log_->error("missing sound: " + source->clip);
}

void Audio::stop(AudioSource& source) {
    // A source that leaves (its onDestroy stops it) is forgotten before its clip arrives.
    std::erase(waiting_, &source);
    if (platform_) platform_->audio().stopSound(source);
}

bool Audio::playing(const AudioSource& source) const { return platform_ && platform_->audio().soundPlaying(source); }

std::vector<std::string> Audio::takeSinceLastDump() {
    // A sound name stands for a play: plays no longer kept are not made up in the dump.
    return played_.takeSinceLastDump().first;
}

void AudioSource::play() { runtime().audio().play(*this); }
void AudioSource::stop() { runtime().audio().stop(*this); }
bool AudioSource::isPlaying() const { return runtime().audio().playing(*this); }

} // namespace engine
