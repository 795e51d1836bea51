#pragma once

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "gameplay/DialogBehaviour.h"

namespace engine {
class TextMesh;
}

// The leave-level dialog: "messageOkButton" leaves for the campaign map or the new-game
// screen, "messageNoButton" closes it and play goes on.
class levelExitMessage : public DialogBehaviour {
public:
    engine::ObjectRef camera; // "Main Camera", which carries the play controller
    // Labels of the template.
    engine::Ref<engine::TextMesh> headerText;
    engine::Ref<engine::TextMesh> ifYouStopGameText;

    void start() override;
    void update() override;
};
