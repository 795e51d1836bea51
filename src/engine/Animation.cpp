/*
 * Stores clips under names and hands the chosen one to a player, which later advances it on the
 * owning object.
 */
#include "engine/Animation.h"

#include "engine/GameObject.h"

namespace engine {

void Animation::addClip(AnimationClip clip) {
    for (auto& existing : clips_)
        if (existing.name == clip.name) {
            // Replacing in place keeps names unique.
            existing = std::move(clip);
            return;
        }
    clips_.push_back(std::move(clip));
}

// The pointer refers into the vector, so it holds only until an addClip that appends.
const AnimationClip* Animation::clip(std::string_view name) const {
    for (const auto& c : clips_)
        if (c.name == name) return &c;
    return nullptr;
}

bool Animation::play(std::string_view name) {
    const AnimationClip* c = clip(name);
    if (!c) return false;
    player_.play(c);
    return true;
}

bool Animation::isPlaying(std::string_view name) const { return player_.playing() && player_.clip()->name == name; }

// Bypasses the player, so a clip already running carries on.
void Animation::sampleEnd(std::string_view name) {
    if (const AnimationClip* c = clip(name)) c->sample(gameObject(), c->length());
}

void Animator::addState(std::string name, AnimationClip clip) { states_.push_back({std::move(name), std::move(clip)}); }

bool Animator::play(std::string_view state) {
    for (const auto& s : states_)
        if (s.name == state) {
            current_ = s.name;
            player_.play(&s.clip);
            return true;
        }
    return false;
}

void Animator::start() {
    // A state played before start is kept, since current_ is then no longer empty.
    if (!defaultState.empty() && current_.empty()) play(defaultState);
}

} // namespace engine
