/*
 * Fills the rate prompt's two labels by localisation key at start.
 */
#include "frontend/rateMessage.h"

#include "frontend/MenuSupport.h"

void rateMessage::start() {
    frontend::setLocalised(headerText, "likeApp");
    frontend::setLocalised(rateAppPleaseText, "rateAppPleaseText");
}
