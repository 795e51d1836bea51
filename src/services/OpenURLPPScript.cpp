/*
 * Hands the address set by the scene to the application layer.
 */
#include "services/OpenURLPPScript.h"

#include "engine/Application.h"

void OpenURLPPScript::OpenURL() { app().openURL(policyUrl); }
