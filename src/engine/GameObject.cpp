/*
 * Keeps an object's active state and its components in step with the scene, which registers
 * components as they are attached and stops their routines on removal or deactivation.
 */
#include "engine/GameObject.h"

#include "engine/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name, std::uint64_t id)
    : scene_(&scene), name_(std::move(name)), id_(id), transform_(*this) {}

GameObject::~GameObject() = default;

// One inactive ancestor is enough for false; active_ itself is untouched, so the object counts
// again once that ancestor is reactivated.
bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().active_) return false;
    return true;
}

void GameObject::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    transform().touch();
    if (!active) scene_->stopRoutinesInSubtree(*this);
}

void GameObject::attach(std::unique_ptr<Component> component) {
    component->owner_ = this;
    scene_->registerComponent(component.get());
    components_.push_back(std::move(component));
}

void GameObject::removeComponent(Component& component) {
    if (component.owner_ != this || component.removed_) return;
    component.markRemoved();
    component.onDestroy();
    scene_->stopRoutines(component);
}

} // namespace engine
