/*
 * Gives components short ways to their object, scene and the runtime's services, each looked up
 * through owner_ on every call. GameObject::attach sets owner_ after construction, so none of
 * these may be used in a component's constructor; start() is the earliest hook for them.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }
Runtime& Component::runtime() const { return owner_->scene().runtime(); }
Input& Component::input() const { return runtime().input(); }
Time& Component::time() const { return runtime().time(); }
Log& Component::log() const { return runtime().log(); }
Prefs& Component::prefs() const { return runtime().prefs(); }
Resources& Component::resources() const { return runtime().resources(); }
Application& Component::app() const { return runtime().app(); }
Random& Component::random() const { return runtime().random(); }
SceneManager& Component::scenes() const { return runtime().scenes(); }

// Passes this component along with the routine, so that stopRoutines can later be asked for the
// routines of this component alone.
void Component::startRoutine(Routine routine) { scene().startRoutine(*this, std::move(routine)); }
void Component::stopAllRoutines() { scene().stopRoutines(*this); }

} // namespace engine
