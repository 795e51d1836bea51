/*
 * Supplies menu scenes with a camera, a sky, button clips and a loading indicator. The scene
 * builders create their objects directly in the scene passed in, while popClip only returns a clip
 * for the caller to attach. Nothing is kept between calls.
 */
#include "scenes/MenuParts.h"

#include "engine/Animation.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace scenes::menu {

using namespace engine;

// Both directions overshoot at 0.12 s: showing goes 0, 1.15, 1, and hiding swells 1, 1.1 before
// reaching 0 at 0.2 s.
AnimationClip popClip(const std::string& name, bool show) {
    AnimationClip clip;
    clip.name = name;
    const Vec3 from = show ? Vec3(0.0f) : Vec3(1.0f);
    const Vec3 to = show ? Vec3(1.0f) : Vec3(0.0f);
    const Vec3 over = show ? Vec3(1.15f) : Vec3(1.1f);
    clip.tracks.push_back(
        {"", AnimatedProperty::LocalScale, {{0.0f, from, Ease::EaseOut}, {0.12f, over, Ease::EaseIn}, {0.2f, to}}});
    return clip;
}

// From z = -10, 37 degrees spans 2 * 10 * tan(18.5°), about 6.7 units at z = 0; moving the camera
// closer needs a wider minimum.
Camera& menuCamera(Scene& scene) {
    GameObject& cameraObject = scene.createObject("Main Camera");
    cameraObject.transform().setPosition({0, 0, -10});
    auto& camera = cameraObject.addComponent<Camera>();
    camera.fieldOfView = 60.0f;
    // Keeps the menus' 6.4-unit width in view on the narrowest phones.
    camera.minHorizontalFieldOfView = 37.0f;
    return camera;
}

void menuBackground(Scene& scene) {
    GameObject& sky = scene.createObject("background");
    Material skyMaterial;
    skyMaterial.texture = scene.runtime().resources().loadTexture("textures/texture");
    skyMaterial.unlit = true;
    sky.addComponent<MeshRenderer>(MeshShape::Sky, skyMaterial);
}

GameObject& spinner(Scene& scene, Transform* parent, Vec3 position, float size) {
    GameObject& object = picture(
        scene,
        {.name = "loadingIcon", .parent = parent, .position = position, .size = Vec2(size), .texture = "ui/loading"});
    AnimationClip spin;
    spin.name = "spin";
    spin.loop = true;
    // Twelve dots: one step of 30 degrees every twelfth of a second, clockwise.
    AnimationTrack track{"", AnimatedProperty::LocalEulerAngles, {}};
    // Thirteen keys: the last, -360 degrees at 1 s, looks like the first, so the loop's seam is
    // invisible and step eleven still gets its full twelfth.
    for (int step = 0; step <= 12; ++step) {
        const float s = static_cast<float>(step);
        track.keys.push_back({s / 12.0f, Vec3(0.0f, 0.0f, -30.0f * s), Ease::Step});
    }
    spin.tracks.push_back(std::move(track));
    auto& animator = object.addComponent<Animator>();
    animator.addState("spin", std::move(spin));
    animator.defaultState = "spin";
    return object;
}

} // namespace scenes::menu
