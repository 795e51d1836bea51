/*
 * Derives world placement by walking up the parents on each call, and turns world values into
 * local ones by undoing the parent's part. The world setters store the local result and then call
 * touch(), which carries the change count up the chain. setParent updates the child's parent
 * pointer and the parents' child lists together, then reuses the world setters to hold the object
 * in place.
 */
#include "engine/Transform.h"

#include "engine/GameObject.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Vec3 Transform::position() const { return parent_ ? parent_->transformPoint(localPosition_) : localPosition_; }

Quat Transform::rotation() const {
    return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::setPosition(Vec3 world) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world;
    touch();
}

void Transform::setRotation(Quat world) {
    // World is parent times local, so the parent's inverse goes on the left: a parent turned 30
    // degrees about y and a wanted 90 about y leave 60 here.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : glm::normalize(world);
    touch();
}

Mat4 Transform::localMatrix() const {
    // A point is scaled first, then rotated, then moved; another order would let the scale or
    // rotation act on the position.
    Mat4 m = glm::translate(Mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

Mat4 Transform::localToWorldMatrix() const {
    return parent_ ? parent_->localToWorldMatrix() * localMatrix() : localMatrix();
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return; // never parent an object under itself
    // Read before the link changes, because these values are derived through parent_.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    if (parent_) parent_->detachChild(this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    touch();
    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        // The scale is divided out per axis: world scale 6 under a parent of 2 stores 3. An axis
        // the parent flattens to 0 stores 0 instead of dividing by it.
        const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1.0f);
        localScale_ = Vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                           ps.z != 0 ? worldScale.z / ps.z : 0);
    }
}

// Edits the list alone; the child's parent_ is left for the caller to set.
void Transform::detachChild(Transform* child) {
    std::erase(children_, child);
    touch();
}

Transform* Transform::find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject().name() != head) continue;
        if (slash == std::string_view::npos) return c;
        // Siblings may share a name, so a match without the rest of the path does not end the
        // search.
        if (Transform* deeper = c->find(path.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

} // namespace engine
