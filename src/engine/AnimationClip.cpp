/*
 * Evaluates keyframed clips and plays them on an object tree. ClipPlayer::advance moves its clock
 * and passes the time to AnimationClip::sample, which finds each track's target, blends the two
 * keys around that time and writes the result to the transform or active flag. The player only
 * points at its clip, so the clip must outlive playback.
 */
#include "engine/AnimationClip.h"

#include "engine/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float shape(Ease ease, float u) {
    switch (ease) {
    case Ease::Linear:
        return u;
    case Ease::EaseInOut:
        return u * u * (3.0f - 2.0f * u);
    case Ease::EaseOut:
        return 1.0f - (1.0f - u) * (1.0f - u);
    case Ease::EaseIn:
        return u * u;
    case Ease::Step:
        // Holds the segment's first value until the next key's time is reached.
        return 0.0f;
    }
    return u;
}

Vec3 evaluate(const std::vector<Keyframe>& keys, float t) {
    if (keys.empty()) return Vec3(0.0f);
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Needs keys sorted by time. The two returns above leave t strictly inside the range, so next
    // is neither begin nor end. With keys at 0, 1 and 3, t = 1.5 picks 1 and 3, and u = 0.25.
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float span = b.time - a.time;
    const float u = span > 0.0f ? (t - a.time) / span : 1.0f;
    return glm::mix(a.value, b.value, shape(a.ease, u));
}

} // namespace

float AnimationClip::length() const {
    float len = 0.0f;
    for (const auto& track : tracks)
        if (!track.keys.empty()) len = std::max(len, track.keys.back().time);
    return len;
}

void AnimationClip::sample(GameObject& root, float t) const {
    for (const auto& track : tracks) {
        Transform* target = track.path.empty() ? &root.transform() : root.transform().find(track.path);
        // A track whose path finds nothing is skipped, and the other tracks still apply.
        if (!target || track.keys.empty()) continue;
        const Vec3 v = evaluate(track.keys, t);
        switch (track.property) {
        case AnimatedProperty::LocalPosition:
            target->setLocalPosition(v);
            break;
        case AnimatedProperty::LocalEulerAngles:
            target->setLocalEulerAngles(v);
            break;
        case AnimatedProperty::LocalScale:
            target->setLocalScale(v);
            break;
        case AnimatedProperty::Active:
            target->gameObject().setActive(v.x > 0.5f);
            break;
        }
    }
}

void ClipPlayer::advance(GameObject& root, float dt) {
    if (!clip_) return;
    time_ += dt;
    const float len = clip_->length();
    if (clip_->loop && len > 0.0f) {
        // Keeps the overshoot, so a clip of length 2 at time 4.5 goes on from 0.5.
        time_ = std::fmod(time_, len);
        clip_->sample(root, time_);
        return;
    }
    // A small tolerance: float sums of frame steps land a hair short of the end.
    if (time_ >= len - 1e-5f) {
        // Samples the exact end, so the last pose does not depend on the frame rate. A looping
        // clip of zero length also lands here and finishes after one sample.
        clip_->sample(root, len);
        clip_ = nullptr;
        return;
    }
    clip_->sample(root, time_);
}

} // namespace engine
