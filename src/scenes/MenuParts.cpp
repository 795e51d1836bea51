#include "scenes/MenuParts.h"

#include "engine/Animation.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace scenes::menu {

using namespace engine;

GameObject& group(Scene& scene, const std::string& name, Transform* parent, Vec3 position) {
    GameObject& object = scene.createObject(name, parent);
    object.transform().setLocalPosition(position);
    return object;
}

GameObject& picture(Scene& scene, const std::string& name, Transform* parent, Vec3 position, Vec2 size,
                    const std::string& texture, Color color, int sortingOrder) {
    GameObject& object = group(scene, name, parent, position);
    Material material;
    material.color = color;
    if (!texture.empty()) material.texture = scene.runtime().resources().loadTexture(texture);
    material.transparent = true;
    material.unlit = true;
    auto& renderer = object.addComponent<MeshRenderer>(MeshShape::Quad, material);
    renderer.size = Vec3(size, 1.0f);
    renderer.sortingOrder = sortingOrder;
    return object;
}

GameObject& label(Scene& scene, const std::string& name, Transform* parent, Vec3 position, const LabelDef& def) {
    GameObject& object = group(scene, name, parent, position);
    auto& text = object.addComponent<TextMesh>();
    text.characterSize = def.characterSize;
    text.color = def.color;
    text.bold = def.bold;
    text.anchor = def.anchor;
    text.wrapWidth = def.wrapWidth;
    text.sortingOrder = def.sortingOrder;
    return object;
}

GameObject& button(Scene& scene, const std::string& name, Transform* parent, Vec3 position, Vec2 size,
                   const std::string& texture, const std::string& clipName) {
    GameObject& object = picture(scene, name, parent, position, size, texture);
    object.addComponent<BoxCollider>(Vec3(size, 0.2f));
    object.addComponent<Animation>().addClip(pressClip(clipName));
    return object;
}

AnimationClip pressClip(const std::string& name) {
    AnimationClip clip;
    clip.name = name;
    clip.tracks.push_back(
        {"",
         AnimatedProperty::LocalScale,
         {{0.0f, Vec3(1.0f), Ease::EaseOut}, {0.08f, Vec3(0.86f), Ease::EaseOut}, {0.2f, Vec3(1.0f)}}});
    return clip;
}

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
    GameObject& object = picture(scene, "loadingIcon", parent, position, Vec2(size), "ui/loading");
    AnimationClip spin;
    spin.name = "spin";
    spin.loop = true;
    // Twelve dots: one step of 30 degrees every twelfth of a second, clockwise.
    AnimationTrack track{"", AnimatedProperty::LocalEulerAngles, {}};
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
