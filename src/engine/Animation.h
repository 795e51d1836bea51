#pragma once

#include "engine/AnimationClip.h"
#include "engine/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Named clips of an object; play(name) (re)starts one from its beginning and stops any
// other. Clips advance after the components' frame steps.
class Animation : public Component {
public:
    void addClip(AnimationClip clip);
    const AnimationClip* clip(std::string_view name) const;
    // False (and nothing happens) when the clip is unknown.
    bool play(std::string_view name);
    void stop() { player_.stop(); }
    bool isPlaying() const { return player_.playing(); }
    bool isPlaying(std::string_view name) const;
    // Jumps a clip to its end at once (scenes use it for their initial poses).
    void sampleEnd(std::string_view name);

    void advance(float dt) { player_.advance(gameObject(), dt); }

private:
    std::vector<AnimationClip> clips_;
    ClipPlayer player_;
};

// An animation-state controller: named states, each a clip; the default state starts with
// the component and play(state) switches at once. Looping states loop.
class Animator : public Component {
public:
    std::string defaultState;

    void addState(std::string name, AnimationClip clip);
    bool play(std::string_view state);
    const std::string& currentState() const { return current_; }
    bool isPlaying() const { return player_.playing(); }

    void start() override;
    void advance(float dt) { player_.advance(gameObject(), dt); }

private:
    struct State {
        std::string name;
        AnimationClip clip;
    };
    std::vector<State> states_;
    std::string current_;
    ClipPlayer player_;
};

} // namespace engine
