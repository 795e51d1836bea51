/*
 * Puts the localised "exitFromGame" text into the dialog's header at its start.
 */
#include "frontend/gameExitMessage.h"

#include "frontend/MenuSupport.h"

void gameExitMessage::start() { frontend::setLocalised(headerText, "exitFromGame"); }
