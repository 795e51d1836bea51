#pragma once

#include "engine/DrawList.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/Template.h"

#include <cstddef>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class BoxCollider;
class Camera;
class Canvas;
class LookHash;
class Runtime;

// What changed in a scene's look since its last drawn picture: the objects whose draw items
// differ (moved, hidden, shown, any drawn field). `removed`: an object drawn then has left
// the scene.
struct LookChanges {
    std::vector<const GameObject*> objects;
    bool removed = false;
};

struct RaycastHit {
    GameObject* object = nullptr;
    BoxCollider* collider = nullptr;
    Vec3 point{0.0f};
    float distance = 0.0f;
};

// The objects of a scene in creation order, for reading through: iterating gives
// GameObject pointers and no share in their ownership. Objects created during the walk
// are not visited; hold one past the end of the frame through an ObjectRef.
class ObjectList {
public:
    using Owned = std::vector<std::unique_ptr<GameObject>>;

    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = GameObject*;
        using difference_type = std::ptrdiff_t;
        using pointer = GameObject* const*;
        using reference = GameObject*;

        iterator() = default;
        iterator(const Owned* list, std::size_t index) : list_(list), index_(index) {}
        GameObject* operator*() const { return (*list_)[index_].get(); }
        iterator& operator++() {
            ++index_;
            return *this;
        }
        iterator operator++(int) {
            iterator before = *this;
            ++index_;
            return before;
        }
        bool operator==(const iterator& other) const { return index_ == other.index_; }

    private:
        const Owned* list_ = nullptr;
        std::size_t index_ = 0;
    };

    explicit ObjectList(const Owned& list) : list_(&list), size_(list.size()) {}
    iterator begin() const { return {list_, 0}; }
    iterator end() const { return {list_, size_}; }
    std::size_t size() const { return size_; }

private:
    const Owned* list_;
    std::size_t size_;
};

// One loaded scene: it owns its objects, runs their components and routines, and removes
// destroyed objects at one point of the frame.
class Scene {
public:
    Scene(Runtime& runtime, std::string name);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }
    Runtime& runtime() const { return *runtime_; }

    GameObject& createObject(std::string name, Transform* parent = nullptr);
    // Copy a template at a world position and rotation, optionally under a parent (keeping
    // that world placement).
    GameObject& instantiate(const Template& tmpl, Vec3 position = Vec3(0.0f), Quat rotation = Quat(1, 0, 0, 0),
                            Transform* parent = nullptr);
    // The same by resource path; null (and an error line) when no such template exists.
    GameObject* instantiate(std::string_view templatePath, Vec3 position = Vec3(0.0f), Quat rotation = Quat(1, 0, 0, 0),
                            Transform* parent = nullptr);

    // Leaves at the end of the frame (or of the frame in which the delay has passed),
    // children with it.
    void destroy(GameObject& object, float delay = 0.0f);

    // First object of that name in creation order, active or not.
    GameObject* find(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    ObjectList objects() const { return ObjectList(objects_); }

    template <class T>
    T* findComponent() const {
        for (Component* c : components_)
            if (!c->removed())
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findComponents() const {
        std::vector<T*> out;
        for (Component* c : components_)
            if (!c->removed())
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }

    // The first camera of the scene in creation order.
    Camera* mainCamera() const;

    // The nearest hit among active objects with an enabled collider.
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity()) const;

    // Frame steps, in the order the runtime calls them.
    void startPending();
    void updateAll();
    void resumeRoutines();
    void advanceAnimations(float dt);
    void flushDestroys();

    // Reads what the scene shows into its draw list (DrawList.h) and mixes every field of
    // it into `look`. With `changes`, also which objects' items differ from the last
    // picture drawn (markLookDrawn). Built by the engine before each frame it draws.
    const DrawList& buildDrawList(LookHash& look, LookChanges* changes = nullptr, DrawLayers layers = DrawLayers::All);
    const DrawList& buildDrawList(DrawLayers layers = DrawLayers::All);
    // The list last built: what the renderer draws.
    const DrawList& drawList() const { return drawList_; }
    // The lists last built are what the picture now shows.
    void markLookDrawn();
    // Whether a clip is running on an active object: the next frame moves something.
    bool animating() const;
    // The earliest game time at which a routine resumes or a delayed destroy falls due;
    // none when nothing waits on time.
    std::optional<double> nextWake() const;
    // Tell every started component of an active object that the app paused or resumed,
    // or is closing.
    void applicationPause(bool paused);
    void applicationQuit();

    // Routine bookkeeping (Component::startRoutine and friends).
    void startRoutine(Component& owner, Routine routine);
    void stopRoutines(const Component& owner);
    std::size_t routineCount() const;

private:
    friend class GameObject;
    void registerComponent(Component* c) { components_.push_back(c); }
    void stopRoutinesInSubtree(GameObject& root);
    void collectSubtree(GameObject& root, std::vector<GameObject*>& out);
    void sweepRoutines();

    struct RunningRoutine {
        Routine::Handle handle;
        const Component* owner = nullptr;
        bool cancelled = false;
    };
    struct ScheduledDestroy {
        ObjectRef object;
        double time = 0.0;
    };

    Runtime* runtime_;
    std::string name_;
    std::uint64_t nextId_ = 1;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::size_t drawnObjects_ = 0; // objects that drew something in the last drawn picture
    DrawList drawList_;
    std::vector<const Canvas*> canvases_; // the draw list's scratch space
    std::vector<Component*> components_;
    std::vector<RunningRoutine> routines_;
    std::vector<ObjectRef> pendingDestroy_;
    std::vector<ScheduledDestroy> scheduledDestroy_;
    bool resuming_ = false;
};

} // namespace engine
