#pragma once

#include "engine/Math.h"

#include <string>
#include <vector>

namespace engine {

class GameObject;

enum class Ease { Linear, EaseInOut, EaseOut, EaseIn, Step };

// A key of a track. `ease` shapes the segment that starts at this key.
struct Keyframe {
    float time = 0.0f;
    Vec3 value{0.0f};
    Ease ease = Ease::Linear;
};

enum class AnimatedProperty {
    LocalPosition,
    LocalEulerAngles, // degrees, interpolated per angle, so 0 -> 180 turns half a circle
    LocalScale,
    Active, // value.x > 0.5 means active
};

// One animated property of the clip's object or of a descendant ("" or a child path "a/b").
struct AnimationTrack {
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::vector<Keyframe> keys;
};

struct AnimationClip {
    std::string name;
    bool loop = false;
    std::vector<AnimationTrack> tracks;

    float length() const;
    // Applies the clip's values at time t to the object and its descendants.
    void sample(GameObject& root, float t) const;
};

// Plays one clip at a time on an object, the shared core of Animation and Animator.
class ClipPlayer {
public:
    void play(const AnimationClip* clip) {
        clip_ = clip;
        time_ = 0.0f;
    }
    void stop() { clip_ = nullptr; }
    bool playing() const { return clip_ != nullptr; }
    const AnimationClip* clip() const { return clip_; }
    float time() const { return time_; }
    void advance(GameObject& root, float dt);

private:
    const AnimationClip* clip_ = nullptr;
    float time_ = 0.0f;
};

} // namespace engine
