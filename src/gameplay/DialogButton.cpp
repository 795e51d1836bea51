/*
 * Does the dialog press test as a free function that keeps no state: the caller brings the camera,
 * and a null one gives an empty name.
 */
#include "gameplay/DialogButton.h"

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Scene.h"

std::string pressedDialogButton(const engine::Component& dialog, const engine::Camera* camera) {
    const engine::Input& input = dialog.input();
    if (!input.pointerDown() || !camera) return {};
    const auto hit = dialog.scene().raycast(camera->screenPointToRay(input.pointerPosition()));
    if (!hit || !hit->object->transform().isChildOf(dialog.transform())) return {};
    return hit->object->name();
}
