/*
 * Writes the dialog's two captions from the string table at start; a label left unassigned is
 * skipped.
 */
#include "gameplay/levelExitMessage.h"

#include "engine/Rendering.h"
#include "services/Localization.h"

using Tavren::Localization;

void levelExitMessage::start() {
    if (headerText) headerText->text = Localization::GetString("exitToMenu");
    if (ifYouStopGameText) ifYouStopGameText->text = Localization::GetString("ifYouStopGameText");
}
