/*
 * Polls the dialog's pressed button each frame and either quits the app or asks the main menu to
 * close the dialog.
 */
#include "frontend/gameExitMessage.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "frontend/MenuSupport.h"
#include "frontend/mainMenu.h"

void gameExitMessage::start() {
    camera = scene().find("Main Camera");
    frontend::setLocalised(headerText, "exitFromGame");
}

void gameExitMessage::update() {
    const std::string pressed = pressedButton();
    if (pressed == "messageNoButton") {
        mainMenu* menu = camera ? camera->getComponent<mainMenu>() : nullptr;
        // The menu destroys the object named "gameExitMessage", which is this dialog, so nothing
        // after this call should rely on the dialog staying open.
        if (menu) menu->closeGameExitMessage();
        else log().error("gameExitMessage: no mainMenu on \"Main Camera\"");
    }
    if (pressed == "messageOkButton") app().quit();
}
