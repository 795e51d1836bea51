#pragma once

#include "engine/Ref.h"
#include "gameplay/DialogBehaviour.h"

namespace engine {
class TextMesh;
}

enum class LooseAnswer {
    PlayAgain, // "messageOkButton": the level again, newly dealt
    Leave,     // "messageNoButton": back to the campaign map or the new-game screen
    Undo,      // "messageUndoButton": the last step back, and play goes on
};

// The lose dialog: answers whether to play the level again, to leave it or to take the
// last step back.
class looseMessage : public AnsweringDialog<LooseAnswer> {
public:
    using Answer = LooseAnswer;

    // Labels of the template.
    engine::Ref<engine::TextMesh> headerText;
    engine::Ref<engine::TextMesh> playAgainText;
    engine::Ref<engine::TextMesh> undoText; // the undo button's label

    void start() override;
};
