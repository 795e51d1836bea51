/*
 * Finds what a press hit by casting a ray through the pointer, falling back on the scene's main
 * camera, and drops hits outside its own transform.
 */
#include "gameplay/DialogBehaviour.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"

engine::GameObject* DialogBehaviour::pressedObject() {
    if (!input().pointerDown()) return nullptr;
    if (!myCamera) myCamera = scene().mainCamera();
    if (!myCamera) return nullptr;
    const auto hit = scene().raycast(myCamera->screenPointToRay(input().pointerPosition()));
    if (!hit || !hit->object->transform().isChildOf(transform())) return nullptr;
    return hit->object;
}
