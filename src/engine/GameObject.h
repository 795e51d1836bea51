#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Scene;

// A named, tagged object of a scene. The scene owns it; components and children hang off it.
// Hold it across frames through an ObjectRef, which knows when it has left the scene.
class GameObject : public RefTarget {
public:
    GameObject(Scene& scene, std::string name, std::uint64_t id);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    std::uint64_t id() const { return id_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    // Deactivating stops the routines of every component in the subtree.
    void setActive(bool active);

    // Marked for destruction at the end of this frame (or already gone).
    bool destroyed() const { return destroyPending_; }

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attach(std::move(owned));
        return ref;
    }

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (!c->removed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }

    // This object's or a descendant's component, depth first, active or not.
    template <class T>
    T* getComponentInChildren() const {
        if (T* t = getComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (T* t = child->gameObject().getComponentInChildren<T>()) return t;
        return nullptr;
    }

    template <class T>
    void getComponentsInChildren(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (!c->removed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* child : transform_.children()) child->gameObject().getComponentsInChildren(out);
    }

    // The component stops at once and leaves at the end of the frame; it may remove itself.
    void removeComponent(Component& component);

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    void attach(std::unique_ptr<Component> component);

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::uint64_t id_;
    Transform transform_;
    bool active_ = true;
    bool destroyPending_ = false;
    // The hash of the object's draw items (Scene::buildDrawList) as last built and as last
    // drawn: 1 when it draws nothing, 0 before it was first looked at.
    mutable std::uint64_t lookNow_ = 0;
    std::uint64_t lookDrawn_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
};

// A handle to an object that may be destroyed under its holder.
using ObjectRef = Ref<GameObject>;

} // namespace engine
