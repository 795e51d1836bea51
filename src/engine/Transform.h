#pragma once

#include "engine/Math.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// Placement of an object relative to its parent. World values are derived from the chain
// of parents on demand, so nothing is cached; each transform only counts the changes made
// in its subtree (subtreeChanges).
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return quatToEuler(localRotation_); }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        touch();
    }
    void setLocalRotation(Quat q) {
        localRotation_ = glm::normalize(q);
        touch();
    }
    void setLocalEulerAngles(Vec3 degrees) {
        localRotation_ = eulerToQuat(degrees);
        touch();
    }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        touch();
    }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return quatToEuler(rotation()); }
    // Product of the scales up the chain, ignoring rotation (no shear is ever needed).
    Vec3 lossyScale() const;
    void setPosition(Vec3 world);
    void setRotation(Quat world);
    void setEulerAngles(Vec3 degrees) { setRotation(eulerToQuat(degrees)); }

    Mat4 localMatrix() const;
    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    Vec3 transformPoint(Vec3 local) const { return Vec3(localToWorldMatrix() * Vec4(local, 1.0f)); }
    Vec3 inverseTransformPoint(Vec3 world) const { return Vec3(worldToLocalMatrix() * Vec4(world, 1.0f)); }

    Transform* parent() const { return parent_; }
    // Reparent; with worldPositionStays the object keeps its world placement.
    void setParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const { return children_.at(static_cast<std::size_t>(index)); }
    // Direct child by name; a path "a/b" walks down.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& ancestor) const;

    // Grows whenever this transform or one below it is placed, gains or loses a child, or
    // its object is switched on or off: code that derives something from a whole subtree
    // (the board's look from its blocks) redoes it only when this moved. It does not see a
    // move of a parent above; compare the world matrix for that.
    std::uint64_t subtreeChanges() const { return subtreeChanges_; }
    // Counts a change here and in every parent up the chain.
    void touch() {
        for (Transform* t = this; t; t = t->parent_) ++t->subtreeChanges_;
    }

private:
    friend class Scene;
    void detachChild(Transform* child);

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    std::uint64_t subtreeChanges_ = 0;
};

} // namespace engine
