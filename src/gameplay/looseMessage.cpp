/*
 * Writes the lose dialog's three captions from the string table at start, passing over a label
 * that is not assigned.
 */
#include "gameplay/looseMessage.h"

#include "engine/Rendering.h"
#include "services/Localization.h"

using Tavren::Localization;

void looseMessage::start() {
    if (undoText) undoText->text = Localization::GetString("undo");
    if (headerText) headerText->text = Localization::GetString("youLoose");
    if (playAgainText) playAgainText->text = Localization::GetString("wantPlayAgain");
}
