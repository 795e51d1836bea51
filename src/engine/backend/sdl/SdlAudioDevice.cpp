/*
 * Forwards each sound call to an SdlAudio that exists only when the constructor was asked for
 * sound. Without one the commands do nothing and both queries answer false.
 */
#include "engine/backend/sdl/SdlAudioDevice.h"

#include "engine/backend/sdl/SdlAudio.h"

namespace engine {

SdlAudioDevice::SdlAudioDevice(bool sound) {
    if (sound) audio_ = std::make_unique<SdlAudio>(log_);
}

// Defined here because unique_ptr needs the complete SdlAudio to delete it, and the header only
// forward-declares that type.
SdlAudioDevice::~SdlAudioDevice() = default;

void SdlAudioDevice::playSound(AudioSource& source, const std::filesystem::path& file) {
    if (audio_) audio_->play(source, file);
}

void SdlAudioDevice::stopSound(AudioSource& source) {
    if (audio_) audio_->stop(source);
}

bool SdlAudioDevice::soundPlaying(const AudioSource& source) const { return audio_ && audio_->playing(source); }

void SdlAudioDevice::pauseSounds(bool paused) {
    if (audio_) audio_->pauseAll(paused);
}

void SdlAudioDevice::settle() {
    if (audio_) audio_->settle();
}

bool SdlAudioDevice::awake() const { return audio_ && audio_->awake(); }

} // namespace engine
