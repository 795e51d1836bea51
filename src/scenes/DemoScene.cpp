/*
 * buildDemo() creates a camera, a light, a cube, two labels and a sound source, and puts
 * DemoController on the camera. The controller finds the other objects by name, so the names given
 * in buildDemo() and those used in the lookups must stay the same. Each tap that hits the cube
 * updates the counter, starts the clip and the sound, and restarts the settling routine.
 */
#include "scenes/DemoScene.h"

#include "engine/Animation.h"
#include "engine/AudioSource.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Rendering.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

#include <string>

namespace scenes {

namespace {

using namespace engine;

// Taps on the cube count up, play a sound and a bounce; after a tap a routine waits a
// second and writes "ready" again.
class DemoController : public Component {
public:
    void start() override {
        // Looked up here and not in a constructor, because buildDemo() adds this component before
        // it creates "counter". The result is used without a null test, so the label must exist.
        label_ = scene().find("counter")->getComponent<TextMesh>();
        label_->text = "0";
    }

    void update() override {
        if (!input().pointerDown()) return;
        Camera* camera = scene().mainCamera();
        const auto hit = scene().raycast(camera->screenPointToRay(input().pointerPosition()));
        if (!hit || hit->object->name() != "cube") return;
        ++taps_;
        label_->text = std::to_string(taps_);
        hit->object->getComponent<Animation>()->play("bounce");
        scene().find("tapSound")->getComponent<AudioSource>()->play();
        // Ends the wait of an earlier tap, so only the latest one writes "ready": taps at 0 and
        // 0.6 seconds give "ready" at about 1.6 seconds, not at 1.0.
        stopAllRoutines();
        startRoutine(settle());
    }

private:
    Routine settle() {
        scene().find("status")->getComponent<TextMesh>()->text = "busy";
        co_await wait(1.0);
        scene().find("status")->getComponent<TextMesh>()->text = "ready";
        log().info("demo: settled after " + std::to_string(taps_) + " taps");
    }

    Ref<TextMesh> label_;
    int taps_ = 0;
};

void buildDemo(Scene& scene) {
    GameObject& camera = scene.createObject("Main Camera");
    camera.transform().setPosition({0, 10, 0});
    // Pitched to look straight down from y = 10, which makes +z the upward direction on screen.
    // The labels get the same turn so that they face the camera.
    camera.transform().setEulerAngles({90, 0, 0});
    auto& cam = camera.addComponent<Camera>();
    cam.fieldOfView = 40.0f;
    cam.minHorizontalFieldOfView = 30.0f;
    camera.addComponent<DemoController>();

    GameObject& light = scene.createObject("Directional light");
    light.transform().setEulerAngles({50, -30, 0});
    light.addComponent<Light>();

    GameObject& cube = scene.createObject("cube");
    cube.addComponent<MeshRenderer>(MeshShape::Cube, Material{Color(0.2f, 0.7f, 0.5f, 1.0f), {}, {}, false, false});
    cube.addComponent<BoxCollider>(Vec3(1.0f));
    AnimationClip bounce;
    bounce.name = "bounce";
    // The scale peaks at 1.3 after 0.15 seconds and is back at 1.0 after 0.3, so the cube ends at
    // the size it started with.
    bounce.tracks.push_back(
        {"",
         AnimatedProperty::LocalScale,
         {{0.0f, Vec3(1.0f), Ease::EaseOut}, {0.15f, Vec3(1.3f), Ease::EaseIn}, {0.3f, Vec3(1.0f)}}});
    cube.addComponent<Animation>().addClip(std::move(bounce));

    for (const char* name : {"counter", "status"}) {
        GameObject& label = scene.createObject(name);
        // The counter sits above the cube on screen and the status below it, both at y = 1, over
        // the cube's top face at 0.5.
        label.transform().setPosition({0, 1, std::string(name) == "counter" ? 2.0f : -2.0f});
        label.transform().setEulerAngles({90, 0, 0});
        // "status" needs its text from the outset, since the controller writes it only after a
        // tap; "counter" is filled by start().
        label.addComponent<TextMesh>().text = std::string(name) == "status" ? "ready" : "";
    }
    scene.createObject("tapSound").addComponent<AudioSource>("sounds/click");
}

} // namespace

void registerDemoScene(Runtime& runtime, int listIndex) {
    runtime.scenes().registerScene("demo", buildDemo, listIndex);
}

} // namespace scenes
