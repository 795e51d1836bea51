/*
 * Keeps a scene's objects and drives their components through the frame. Objects are owned by
 * objects_, while components_ is a flat list of raw pointers that the frame steps walk in
 * registration order. Runtime::frame() calls startPending(), updateAll(), resumeRoutines(),
 * advanceAnimations() and flushDestroys() in that order. During the first four, removal is only
 * flagged (removed_, destroyPending_, cancelled), and flushDestroys() then erases what was
 * flagged, so pointers and indices stay usable in between.
 */
#include "engine/Scene.h"

#include "engine/Animation.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

#include <algorithm>
#include <unordered_set>

namespace engine {

Scene::Scene(Runtime& runtime, std::string name) : runtime_(&runtime), name_(std::move(name)) {}

Scene::~Scene() {
    // Marking a component removed before its onDestroy() makes startRoutine() refuse any routine
    // begun from there. Coroutine frames go next, while their owners still exist, and the objects
    // go last.
    for (Component* c : components_)
        if (!c->removed_) {
            c->markRemoved();
            c->onDestroy();
        }
    for (auto& r : routines_) r.cancelled = true;
    sweepRoutines();
    // Children are owned through objects_ like everything else; drop the links first so no
    // transform points at a freed parent while the objects go.
    for (auto& o : objects_) {
        o->transform_.parent_ = nullptr;
        o->transform_.children_.clear();
    }
    components_.clear();
    objects_.clear();
}

GameObject& Scene::createObject(std::string name, Transform* parent) {
    // The list holds unique_ptrs, so the returned reference stays good when a later creation makes
    // the vector reallocate.
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name), nextId_++));
    GameObject& object = *objects_.back();
    if (parent) object.transform().setParent(parent, false);
    return object;
}

GameObject& Scene::instantiate(const Template& tmpl, Vec3 position, Quat rotation, Transform* parent) {
    GameObject& object = createObject(tmpl.name);
    // The build step runs while the object has no parent, and the position and rotation set
    // afterwards replace any it gave the root. The parent comes last, so both are applied as world
    // values first.
    if (tmpl.build) tmpl.build(object);
    object.transform().setPosition(position);
    object.transform().setRotation(rotation);
    if (parent) object.transform().setParent(parent, true);
    return object;
}

GameObject* Scene::instantiate(std::string_view templatePath, Vec3 position, Quat rotation, Transform* parent) {
    const Template* tmpl = runtime_->resources().loadTemplate(templatePath);
    if (!tmpl) {
        runtime_->log().error("missing template: " + std::string(templatePath));
        return nullptr;
    }
    return &instantiate(*tmpl, position, rotation, parent);
}

void Scene::destroy(GameObject& object, float delay) {
    // Only an immediate destroy sets destroyPending_, so an object is queued once however often
    // this is called. A delayed one leaves the flag alone: at time 2.0 with a delay of 0.5 the
    // entry falls due at 2.5, and an earlier destroy still wins.
    if (object.destroyPending_) return;
    if (delay > 0.0f) {
        scheduledDestroy_.push_back({&object, runtime_->time().timeExact() + delay});
        return;
    }
    object.destroyPending_ = true;
    pendingDestroy_.push_back(&object);
}

// An object waiting to be destroyed is still found until flushDestroys() erases it.
GameObject* Scene::find(std::string_view name) const {
    for (const auto& o : objects_)
        if (o->name() == name) return o.get();
    return nullptr;
}

GameObject* Scene::findWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (o->tag() == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (o->tag() == tag) out.push_back(o.get());
    return out;
}

Camera* Scene::mainCamera() const {
    // Asked every frame by the renderer: walk the components without collecting them.
    Camera* fallback = nullptr;
    for (Component* c : components_) {
        if (c->removed_) continue;
        auto* camera = dynamic_cast<Camera*>(c);
        if (!camera) continue;
        if (camera->enabled && camera->gameObject().activeInHierarchy()) return camera;
        // Remembers the first camera of all, so that a scene whose cameras are all disabled or
        // inactive still returns one; null means there is none.
        if (!fallback) fallback = camera;
    }
    return fallback;
}

std::optional<RaycastHit> Scene::raycast(const Ray& ray, float maxDistance) const {
    std::optional<RaycastHit> best;
    for (BoxCollider* c : findComponents<BoxCollider>()) {
        if (!c->enabled || !c->gameObject().activeInHierarchy()) continue;
        const auto d = c->intersect(ray);
        // On a tie the earlier collider stays: with distances 5, 3 and 3 the second one is
        // returned. Distance counts in lengths of ray.direction, as the hit point below is
        // computed from it.
        if (!d || *d > maxDistance || (best && *d >= best->distance)) continue;
        best = RaycastHit{&c->gameObject(), c, ray.origin + ray.direction * *d, *d};
    }
    return best;
}

bool Scene::animating() const {
    for (Component* c : components_) {
        if (c->removed_ || !c->enabled || !c->owner_->activeInHierarchy()) continue;
        if (auto* a = dynamic_cast<Animation*>(c); a && a->isPlaying()) return true;
        if (auto* s = dynamic_cast<Animator*>(c); s && s->isPlaying()) return true;
    }
    return false;
}

std::optional<double> Scene::nextWake() const {
    std::optional<double> wake;
    auto consider = [&](double t) { wake = wake ? std::min(*wake, t) : t; };
    for (const RunningRoutine& r : routines_)
        if (!r.cancelled && r.handle) consider(r.handle.promise().wakeTime);
    for (const ScheduledDestroy& s : scheduledDestroy_)
        if (s.object.get()) consider(s.time);
    return wake;
}

void Scene::startPending() {
    bool progress = true;
    // Passes repeat until one starts nothing, because a start() may enable or activate a component
    // that the pass has already gone by. Setting started_ before the call keeps a component from
    // being started twice.
    while (progress) {
        progress = false;
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i];
            if (c->started_ || c->removed_ || !c->enabled || c->owner_->destroyPending_ ||
                !c->owner_->activeInHierarchy())
                continue;
            c->started_ = true;
            c->start();
            progress = true;
        }
    }
}

void Scene::updateAll() {
    // The count is taken up front and the list is indexed, since an update() may register
    // components and reallocate it. Newcomers wait for the next frame's startPending().
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (!c->started_ || c->removed_ || !c->enabled || !c->owner_->activeInHierarchy()) continue;
        c->update();
    }
}

void Scene::applicationPause(bool paused) {
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        // Unlike updateAll(), this does not test enabled, so a disabled component that has started
        // still hears of the pause.
        if (c->started_ && !c->removed_ && c->owner_->activeInHierarchy()) c->onApplicationPause(paused);
    }
}

void Scene::applicationQuit() {
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c->started_ && !c->removed_ && c->owner_->activeInHierarchy()) c->onApplicationQuit();
    }
}

void Scene::startRoutine(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return;
    // A removed component is on its way out (later in its frame, or in its own onDestroy):
    // its routine is cancelled before it runs, so nothing resumes on a freed owner.
    if (owner.removed_) {
        h.destroy();
        return;
    }
    // The coroutine is still suspended before its first line here. The clock must be set before
    // resume(), because the first co_await reads it to work out the wake time.
    h.promise().clock = &runtime_->time();
    h.resume();
    if (h.done()) {
        h.destroy();
        return;
    }
    // Its first steps may have removed its owner: then it never resumes.
    routines_.push_back({h, &owner, owner.removed_});
}

void Scene::stopRoutines(const Component& owner) {
    // Only flags the entries, so a routine may stop its own component's routines while it is
    // running; sweepRoutines() destroys the frames later.
    for (auto& r : routines_)
        if (r.owner == &owner) r.cancelled = true;
}

std::size_t Scene::routineCount() const {
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const RunningRoutine& r) { return !r.cancelled; }));
}

void Scene::resumeRoutines() {
    const Time& t = runtime_->time();
    resuming_ = true;
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        if (routines_[i].cancelled) continue;
        // The handle is copied because resuming may start another routine and reallocate
        // routines_. Such a newcomer is reached by this same loop but skipped: suspended in frame
        // 10, it needs a frame count of at least 11, even with a wait of zero.
        Routine::Handle h = routines_[i].handle;
        const auto& p = h.promise();
        // A small tolerance keeps waits that are whole multiples of the step exact.
        if (t.frameCount() <= p.suspendFrame || t.timeExact() + 1e-7 < p.wakeTime) continue;
        h.resume();
        if (h.done()) routines_[i].cancelled = true;
    }
    resuming_ = false;
    sweepRoutines();
}

void Scene::sweepRoutines() {
    // Erasing now would shift entries under the loop in resumeRoutines(), and a coroutine may only
    // be destroyed while suspended.
    if (resuming_) return;
    for (auto& r : routines_)
        if (r.cancelled && r.handle) {
            r.handle.destroy();
            r.handle = nullptr;
        }
    std::erase_if(routines_, [](const RunningRoutine& r) { return !r.handle; });
}

void Scene::advanceAnimations(float dt) {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->removed_ || !c->enabled || !c->owner_->activeInHierarchy()) continue;
        if (auto* a = dynamic_cast<Animation*>(c)) a->advance(dt);
        else if (auto* s = dynamic_cast<Animator*>(c)) s->advance(dt);
    }
}

void Scene::collectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    // A parent is listed before its children, so in flushDestroys() its onDestroy() runs before
    // theirs.
    out.push_back(&root);
    for (Transform* child : root.transform().children()) collectSubtree(child->gameObject(), out);
}

void Scene::stopRoutinesInSubtree(GameObject& root) {
    std::vector<GameObject*> subtree;
    collectSubtree(root, subtree);
    for (GameObject* o : subtree)
        for (const auto& c : o->components_) stopRoutines(*c);
}

void Scene::flushDestroys() {
    const double now = runtime_->time().timeExact();
    for (auto& s : scheduledDestroy_)
        if (GameObject* o = s.object.get(); o && s.time <= now + 1e-7) destroy(*o);
    // Drops entries that have just been queued, and also those whose object was destroyed some
    // other way before its time came.
    std::erase_if(scheduledDestroy_, [&](const ScheduledDestroy& s) {
        GameObject* o = s.object.get();
        return !o || o->destroyPending_;
    });

    std::unordered_set<GameObject*> dead;
    std::unordered_set<Transform*> orphanedParents;
    // onDestroy may destroy further objects; keep going until nothing is left to do.
    while (!pendingDestroy_.empty()) {
        std::vector<ObjectRef> batch;
        // Swapping the queue out lets onDestroy() append to pendingDestroy_ without disturbing the
        // walk; the additions form the next batch.
        batch.swap(pendingDestroy_);
        for (const ObjectRef& ref : batch) {
            GameObject* root = ref.get();
            // A child queued after its parent is already dead here. Queued before it, the child is
            // collected again with the parent's subtree, but removed_ keeps onDestroy() from
            // running twice.
            if (!root || dead.contains(root)) continue;
            std::vector<GameObject*> subtree;
            collectSubtree(*root, subtree);
            for (GameObject* o : subtree) {
                o->destroyPending_ = true;
                dead.insert(o);
                for (const auto& c : o->components_)
                    if (!c->removed_) {
                        c->markRemoved();
                        c->onDestroy();
                        stopRoutines(*c);
                    }
            }
            if (Transform* parent = root->transform().parent()) orphanedParents.insert(parent);
        }
    }
    // One pass per parent: clearing a hundred children must not cost a hundred scans.
    for (Transform* parent : orphanedParents) {
        if (dead.contains(&parent->gameObject())) continue;
        std::erase_if(parent->children_, [&](Transform* c) { return dead.contains(&c->gameObject()); });
        parent->touch();
    }
    for (GameObject* o : dead) o->transform_.parent_ = nullptr;

    // The order matters: coroutine frames go before their owners, and the raw pointers leave
    // components_ before the unique_ptrs below free what they point at.
    sweepRoutines();
    std::erase_if(components_, [](Component* c) { return c->removed_; });
    for (auto& o : objects_)
        if (!dead.contains(o.get()))
            std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->removed_; });
    if (!dead.empty())
        std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& o) { return dead.contains(o.get()); });
}

} // namespace engine
