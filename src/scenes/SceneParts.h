#pragma once

// The parts every scene is built from: flat pictures, 3D labels, buttons with a pick area
// and the two-answer frame of a dialog. Each is made from a small definition whose
// defaults fit most uses; set the fields that differ:
//     picture(scene, {.name = "timeIcon", .parent = &hud.transform(), .size = {0.46f, 0.46f},
//                     .texture = "ui/icon_time"});
// Every part lies in its local x-y plane facing -z, towards a camera in front of it.

#include "engine/AnimationClip.h"
#include "engine/Math.h"
#include "engine/Rendering.h"

#include <string>

namespace engine {
class GameObject;
class Scene;
class Transform;
} // namespace engine

namespace scenes {

inline const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

struct PictureDef {
    std::string name{};
    engine::Transform* parent = nullptr;
    engine::Vec3 position{0.0f}; // local, under the parent
    engine::Vec2 size{1.0f};
    std::string texture{}; // resource path ("ui/btn_play"); empty: a flat colour
    engine::Color color = kWhite;
    int sortingOrder = 0; // larger draws later, on top
};
// An unlit, see-through quad.
engine::GameObject& picture(engine::Scene& scene, const PictureDef& def);

struct LabelDef {
    std::string name{};
    engine::Transform* parent = nullptr;
    engine::Vec3 position{0.0f};
    std::string text{};
    float characterSize = 0.4f;
    engine::Color color = kWhite;
    bool bold = false;
    engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter;
    float wrapWidth = 0.0f; // 0: no wrapping
    int sortingOrder = 0;   // above the panels it lies on
};
engine::TextMesh& label(engine::Scene& scene, const LabelDef& def);

struct ButtonDef {
    PictureDef picture{};    // the look; the pick area has its size
    float pickDepth = 0.2f;  // thickness of the pick area
    std::string pressClip{}; // a squeeze-and-release clip of this name; empty: none
};
// A short squeeze and release of the object's scale.
engine::AnimationClip pressClip(const std::string& name);

// A picture that rays can hit.
engine::GameObject& button(engine::Scene& scene, const ButtonDef& def);

// A dialog's panel and its two answers, confirm on the left with a tick, cancel mirrored
// on the right with a cross. The builder binds the answers to the dialog's behaviour.
struct DialogDef {
    engine::Transform* parent = nullptr; // the dialog's root, or a part of it
    std::string panelName = "messagePanel";
    engine::Vec2 panelSize{3.0f, 2.25f};
    // A dark veil of this size just behind the panel dims what lies behind; 0: none.
    engine::Vec2 veilSize{0.0f};
    // Without answers the dialog places buttons of its own on the panel.
    bool answers = true;
    std::string okName = "messageOkButton";
    std::string noName = "messageNoButton";
    engine::Vec3 okPosition{-0.64f, -0.5f, -0.03f};
    engine::Vec2 answerSize{1.05f, 0.35f};
    float pickDepth = 0.2f;
    // Each answer carries its glyph as a label named after the answer plus this.
    std::string glyphSuffix = "Glyph";
    engine::Vec3 glyphPosition{0.0f, 0.01f, -0.02f};
    float glyphSize = 0.26f;
    // The panel's; the veil draws just below it, the answers above and their glyphs on top.
    int sortingOrder = 0;
};
// The two answer buttons dialogFrame made; null without answers.
struct DialogAnswers {
    engine::GameObject* ok = nullptr;
    engine::GameObject* no = nullptr;
};
DialogAnswers dialogFrame(engine::Scene& scene, const DialogDef& def);

// An empty object at a local position.
engine::GameObject& group(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                          engine::Vec3 position = engine::Vec3(0.0f));

} // namespace scenes
