#pragma once

#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {

class Application;
class GameObject;
class Input;
class Log;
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
// its object active in the hierarchy. Hold it across frames through a Ref, which goes null
// when the component is removed or its object leaves the scene.
class Component : public RefTarget {
public:
    Component() = default;
    virtual ~Component() = default;

    virtual void start() {}
    virtual void update() {}
    virtual void onDestroy() {}
    // The app went to the background or its window was minimised (true), or came back
    // (false). Game time stands still in between.
    virtual void onApplicationPause(bool /*paused*/) {}
    // The app is closing: the window was closed, the app quit or the process was told to
    // stop. The last chance to keep what must survive; no frame follows.
    virtual void onApplicationQuit() {}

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
    // Stops answering getComponent and every Ref; the memory goes at the end of the frame.
    void markRemoved() {
        removed_ = true;
        markGone();
    }
    GameObject* owner_ = nullptr;
    bool started_ = false;
    bool removed_ = false;
};

} // namespace engine
