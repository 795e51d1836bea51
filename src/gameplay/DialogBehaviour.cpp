/*
 * Casts this frame's press into the scene and names the object hit if it hangs under the dialog's
 * transform; the camera found first is kept.
 */
#include "gameplay/DialogBehaviour.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"

std::string DialogBehaviour::pressedButton() {
    if (!input().pointerDown()) return {};
    if (!myCamera) myCamera = scene().mainCamera();
    if (!myCamera) return {};
    const auto hit = scene().raycast(myCamera->screenPointToRay(input().pointerPosition()));
    if (!hit || !hit->object->transform().isChildOf(transform())) return {};
    return hit->object->name();
}
