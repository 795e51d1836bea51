#pragma once

#include "engine/Ref.h"
#include "gameplay/DialogBehaviour.h"

#include <string>

namespace engine {
class TextMesh;
}

// The free-play win dialog: shows the solve time and the best time, marks the level solved and saves the
// settings file. "messageOkButton" plays the level again, "messageNoButton" goes back to
// the new-game screen.
class winMessage : public DialogBehaviour {
public:
    // Labels of the template.
    engine::Ref<engine::TextMesh> timeTextOutput;
    engine::Ref<engine::TextMesh> headerText;
    engine::Ref<engine::TextMesh> playAgainText;
    // The best time of this layout and mode, and "New best!" when this win is one.
    engine::Ref<engine::TextMesh> bestTimeText;
    engine::Ref<engine::TextMesh> newBestText;
    // Shown when the deal won was certified winnable.
    engine::Ref<engine::TextMesh> certifiedText;
    std::string timeValue;

    void start() override;
    void update() override;
};
