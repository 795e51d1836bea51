#pragma once

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "gameplay/DialogBehaviour.h"

namespace engine {
class TextMesh;
}

// The quit dialog of the main menu: confirm ends the app, cancel closes the dialog.
class gameExitMessage : public DialogBehaviour {
public:
    engine::Ref<engine::TextMesh> headerText; // set by the dialog's template

    void start() override;
    void update() override;

private:
    engine::ObjectRef camera; // "Main Camera", which carries the menu's controller
};
