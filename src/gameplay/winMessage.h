#pragma once

#include "engine/Ref.h"
#include "gameplay/BestTimeLabels.h"
#include "gameplay/DialogBehaviour.h"

#include <string>

namespace engine {
class TextMesh;
}

enum class WinAnswer {
    PlayAgain, // "messageOkButton"
    Leave,     // "messageNoButton"
};

// The free-play win dialog: shows the solve time, the best time and whether the deal was
// certified, and answers whether to play the level again or to leave it.
class winMessage : public AnsweringDialog<WinAnswer> {
public:
    using Answer = WinAnswer;

    // Labels of the template.
    engine::Ref<engine::TextMesh> timeTextOutput;
    engine::Ref<engine::TextMesh> headerText;
    engine::Ref<engine::TextMesh> playAgainText;
    // The best time of this layout and mode, and "New best!" when this win is one.
    engine::Ref<engine::TextMesh> bestTimeText;
    engine::Ref<engine::TextMesh> newBestText;
    // Shown when the deal won was certified winnable.
    engine::Ref<engine::TextMesh> certifiedText;
    // The game won, given by whoever places the dialog.
    WinFacts won;
    std::string timeValue; // the solve time as the timer showed it when the dialog started

    void start() override;
};
