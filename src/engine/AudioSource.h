#pragma once

#include "engine/Component.h"

#include <string>

namespace engine {

// A sound on an object. `clip` is a resource path under assets/ without extension
// ("sounds/bell"); the backend finds the .wav or .ogg behind it.
class AudioSource : public Component {
public:
    AudioSource() = default;
    explicit AudioSource(std::string clip, bool loop = false) : clip(std::move(clip)), loop(loop) {}

    std::string clip;
    bool loop = false;
    float volume = 1.0f;

    void play();
    void stop();
    bool isPlaying() const;

    void onDestroy() override { stop(); }
};

} // namespace engine
