/*
 * Builds flat scene parts in layers. A named, placed object gets a quad or a text, a quad gets a
 * collider to become a button, and a dialog is put together from quads, buttons and labels. The
 * scene creates each object and callers get references or pointers to it, while this code keeps no
 * state between calls.
 */
#include "scenes/SceneParts.h"

#include "engine/Animation.h"
#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace scenes {

using namespace engine;

GameObject& group(Scene& scene, const std::string& name, Transform* parent, Vec3 position) {
    GameObject& object = scene.createObject(name, parent);
    object.transform().setLocalPosition(position);
    return object;
}

// The size goes into the renderer and the transform's scale stays untouched, so children such as a
// button's glyph are not stretched with the picture.
GameObject& picture(Scene& scene, const PictureDef& def) {
    GameObject& object = group(scene, def.name, def.parent, def.position);
    Material material;
    material.color = def.color;
    if (!def.texture.empty()) material.texture = scene.runtime().resources().loadTexture(def.texture);
    material.transparent = true;
    material.unlit = true;
    auto& renderer = object.addComponent<MeshRenderer>(MeshShape::Quad, material);
    renderer.size = Vec3(def.size, 1.0f);
    renderer.sortingOrder = def.sortingOrder;
    return object;
}

TextMesh& label(Scene& scene, const LabelDef& def) {
    GameObject& object = group(scene, def.name, def.parent, def.position);
    auto& text = object.addComponent<TextMesh>();
    text.text = def.text;
    text.characterSize = def.characterSize;
    text.color = def.color;
    text.bold = def.bold;
    text.anchor = def.anchor;
    text.wrapWidth = def.wrapWidth;
    text.sortingOrder = def.sortingOrder;
    return text;
}

AnimationClip pressClip(const std::string& name) {
    AnimationClip clip;
    clip.name = name;
    // The keys are scales around 1: full size at 0 s, 0.86 at 0.08 s, full size again at 0.2 s. A
    // button whose own scale is not 1 would jump to these values when the clip plays.
    clip.tracks.push_back(
        {"",
         AnimatedProperty::LocalScale,
         {{0.0f, Vec3(1.0f), Ease::EaseOut}, {0.08f, Vec3(0.86f), Ease::EaseOut}, {0.2f, Vec3(1.0f)}}});
    return clip;
}

// The collider takes the picture's width and height, and pickDepth gives the flat quad a
// thickness. The press clip is only added here, not played.
GameObject& button(Scene& scene, const ButtonDef& def) {
    GameObject& object = picture(scene, def.picture);
    object.addComponent<BoxCollider>(Vec3(def.picture.size, def.pickDepth));
    if (!def.pressClip.empty()) object.addComponent<Animation>().addClip(pressClip(def.pressClip));
    return object;
}

DialogAnswers dialogFrame(Scene& scene, const DialogDef& def) {
    // Both sides must be positive for a veil. Parts face -z, so z 0.3 lies behind the panel at 0.
    if (def.veilSize.x > 0.0f && def.veilSize.y > 0.0f)
        picture(scene, {.name = "veil",
                        .parent = def.parent,
                        .position = {0.0f, 0.0f, 0.3f},
                        .size = def.veilSize,
                        .color = Color(0.0f, 0.0f, 0.0f, 0.5f),
                        .sortingOrder = def.sortingOrder - 1});
    picture(scene, {.name = def.panelName,
                    .parent = def.parent,
                    .size = def.panelSize,
                    .texture = "ui/dialog_panel",
                    .sortingOrder = def.sortingOrder});
    DialogAnswers made;
    if (!def.answers) return made;
    // Names are held by reference into def, and made points at the result's field to fill, so an
    // entry must not outlive this call.
    struct Answer {
        const std::string& name;
        const char* texture;
        const char* glyph;
        float x;
        GameObject** made;
    };
    const Vec3 ok = def.okPosition;
    // Only x is mirrored: with the default okPosition the confirm button sits at x -0.64 and the
    // cancel button at 0.64, both at y -0.5.
    for (const Answer& a : {Answer{def.okName, "ui/button_ok", "\u2713", ok.x, &made.ok},
                            Answer{def.noName, "ui/button_no", "\u2715", -ok.x, &made.no}}) {
        GameObject& answer = button(scene, {.picture = {.name = a.name,
                                                        .parent = def.parent,
                                                        .position = {a.x, ok.y, ok.z},
                                                        .size = def.answerSize,
                                                        .texture = a.texture,
                                                        .sortingOrder = def.sortingOrder + 1},
                                            .pickDepth = def.pickDepth});
        // The glyph hangs under its button, so glyphPosition is relative to the button's centre
        // and the glyph moves with it.
        label(scene, {.name = a.name + def.glyphSuffix,
                      .parent = &answer.transform(),
                      .position = def.glyphPosition,
                      .text = a.glyph,
                      .characterSize = def.glyphSize,
                      .bold = true,
                      .sortingOrder = def.sortingOrder + 2});
        *a.made = &answer;
    }
    return made;
}

} // namespace scenes
