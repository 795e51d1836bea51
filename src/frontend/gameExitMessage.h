#pragma once

#include "engine/Ref.h"
#include "gameplay/DialogBehaviour.h"

namespace engine {
class TextMesh;
}

enum class GameExitAnswer {
    Quit, // "messageOkButton": end the app
    Stay, // "messageNoButton": close the dialog
};

// The quit dialog of the main menu: asks whether to leave the game.
class gameExitMessage : public AnsweringDialog<GameExitAnswer> {
public:
    using Answer = GameExitAnswer;

    engine::Ref<engine::TextMesh> headerText; // set by the dialog's template

    void start() override;
};
