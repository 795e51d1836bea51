/*
 * Fills the win dialog at start from the facts in `won`, skipping unassigned labels.
 */
#include "gameplay/winMessage.h"

#include "engine/Rendering.h"
#include "services/Localization.h"

using Tavren::Localization;

void winMessage::start() {
    // Taken before the solve-time line below is built from it; without a timer label timeValue
    // keeps what it held.
    if (won.timeText) timeValue = won.timeText->text;
    showBestTime(won.record, bestTimeText, newBestText);
    showCertified(won.certified, certifiedText);
    closeUpLines({timeTextOutput.get(), bestTimeText.get(), newBestText.get(), playAgainText.get()});

    if (headerText) headerText->text = Localization::GetString("youWin");
    if (playAgainText) playAgainText->text = Localization::GetString("wantPlayAgain");
    if (timeTextOutput) timeTextOutput->text = Localization::GetString("pyramidSolvedFor") + " " + timeValue;
}
