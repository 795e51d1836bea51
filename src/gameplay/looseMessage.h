#pragma once

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "gameplay/DialogBehaviour.h"

namespace engine {
class TextMesh;
}

// The lose dialog: "messageOkButton" plays the level again, newly dealt;
// "messageNoButton" goes back to the campaign map or the new-game screen;
// "messageUndoButton" takes the last step back and play goes on.
class looseMessage : public DialogBehaviour {
public:
    // Labels of the template.
    engine::Ref<engine::TextMesh> headerText;
    engine::Ref<engine::TextMesh> playAgainText;
    engine::Ref<engine::TextMesh> undoText; // the undo button's label
    engine::ObjectRef camera;               // "Main Camera", which carries levelBuild

    void start() override;
    void update() override;
};
