#include "frontend/rateMessage.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "frontend/MenuSupport.h"
#include "frontend/mainMenu.h"

void rateMessage::start() {
    myCamera = scene().mainCamera();
    camera = scene().find("Main Camera");
    frontend::setLocalised(headerText, "likeApp");
    frontend::setLocalised(rateAppPleaseText, "rateAppPleaseText");
}

void rateMessage::update() {
    engine::GameObject* hit = frontend::tappedObject(*this, myCamera);
    // Only this dialog's own buttons answer it; another dialog's buttons share the names.
    if (!hit || !hit->transform().isChildOf(transform())) return;
    if (hit->name() == "messageNoButton") {
        mainMenu* menu = camera ? camera->getComponent<mainMenu>() : nullptr;
        if (menu) menu->closeGameRateMessage();
        else log().error("rateMessage: no mainMenu on \"Main Camera\"");
    }
    // Nothing is stored: the prompt comes back at the next count the menu's rule reaches.
    if (hit->name() == "messageOkButton") app().openURL(kStoreUrl);
}
