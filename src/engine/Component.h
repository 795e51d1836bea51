#pragma once

#include "engine/Routine.h"

namespace engine {

class Application;
class GameObject;
class Input;
class Log;
class LookHash;
class Prefs;
class Random;
class Resources;
class Runtime;
class Scene;
class SceneManager;
class Time;
class Transform;

// A behaviour attached to a game object. The scene calls start() once before the first
// update() of the component, then update() every frame while the component is enabled and
// its object active in the hierarchy.
class Component {
public:
    virtual ~Component() = default;

    virtual void start() {}
    virtual void update() {}
    virtual void onDestroy() {}
    // What the renderer reads from a component that draws (or shapes what is drawn): every
    // field, beyond the object's placement and the component's visibility, which the scene
    // adds itself. A frame that changes none of it is not drawn again, so a drawing
    // component that leaves a field out here shows that field's changes late.
    virtual void addLook(LookHash&) const {}

    bool enabled = true;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Scene& scene() const;
    Runtime& runtime() const;

    Input& input() const;
    Time& time() const;
    Log& log() const;
    Prefs& prefs() const;
    Resources& resources() const;
    Application& app() const;
    Random& random() const;
    SceneManager& scenes() const;

    // Runs the routine at once up to its first wait; the scene resumes it later.
    void startRoutine(Routine routine);
    void stopAllRoutines();

    bool started() const { return started_; }
    bool removed() const { return removed_; }

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    bool started_ = false;
    bool removed_ = false;
};

} // namespace engine
