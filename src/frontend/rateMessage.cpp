/*
 * Fills the two labels once, then asks for a press each frame and acts on the name of the object
 * hit. Closing is left to the menu component on the camera object, so a cancel without that
 * component logs an error and leaves the prompt open.
 */
#include "frontend/rateMessage.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "frontend/MenuSupport.h"
#include "frontend/mainMenu.h"

void rateMessage::start() {
    camera = scene().find("Main Camera");
    frontend::setLocalised(headerText, "likeApp");
    frontend::setLocalised(rateAppPleaseText, "rateAppPleaseText");
}

void rateMessage::update() {
    const std::string pressed = pressedButton();
    if (pressed == "messageNoButton") {
        mainMenu* menu = camera ? camera->getComponent<mainMenu>() : nullptr;
        if (menu) menu->closeGameRateMessage();
        else log().error("rateMessage: no mainMenu on \"Main Camera\"");
    }
    // Nothing is stored: the prompt comes back at the next count the menu's rule reaches.
    if (pressed == "messageOkButton") app().openURL(kStoreUrl);
}
