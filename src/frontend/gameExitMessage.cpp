#include "frontend/gameExitMessage.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "frontend/MenuSupport.h"
#include "frontend/mainMenu.h"

void gameExitMessage::start() {
    myCamera = scene().mainCamera();
    camera = scene().find("Main Camera");
    frontend::setLocalised(headerText, "exitFromGame");
}

void gameExitMessage::update() {
    engine::GameObject* hit = frontend::tappedObject(*this, myCamera);
    // Only this dialog's own buttons answer it; another dialog's buttons share the names.
    if (!hit || !hit->transform().isChildOf(transform())) return;
    if (hit->name() == "messageNoButton") {
        mainMenu* menu = camera ? camera->getComponent<mainMenu>() : nullptr;
        if (menu) menu->closeGameExitMessage();
        else log().error("gameExitMessage: no mainMenu on \"Main Camera\"");
    }
    if (hit->name() == "messageOkButton") app().quit();
}
