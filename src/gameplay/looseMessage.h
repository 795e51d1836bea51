#pragma once

#include "engine/Ref.h"
#include "gameplay/DialogBehaviour.h"

namespace engine {
class TextMesh;
}

// The lose dialog: "messageOkButton" plays the level again, newly dealt;
// "messageNoButton" goes back to the campaign map or the new-game screen.
class looseMessage : public DialogBehaviour {
public:
    // Labels of the template.
    engine::Ref<engine::TextMesh> headerText;
    engine::Ref<engine::TextMesh> playAgainText;

    void start() override;
    void update() override;
};
