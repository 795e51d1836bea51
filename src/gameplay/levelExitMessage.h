#pragma once

#include "engine/Ref.h"
#include "gameplay/DialogBehaviour.h"

namespace engine {
class TextMesh;
}

enum class LevelExitAnswer {
    Leave, // "messageOkButton": leave the level, giving up the game
    Stay,  // "messageNoButton": close the dialog, and play goes on
};

// The leave-level dialog: answers whether to leave the level or to play on.
class levelExitMessage : public AnsweringDialog<LevelExitAnswer> {
public:
    using Answer = LevelExitAnswer;

    // Labels of the template.
    engine::Ref<engine::TextMesh> headerText;
    engine::Ref<engine::TextMesh> ifYouStopGameText;

    void start() override;
};
