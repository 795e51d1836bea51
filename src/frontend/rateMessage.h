#pragma once

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "gameplay/DialogBehaviour.h"

namespace engine {
class TextMesh;
}

// The rate-the-game prompt of the main menu: confirm opens the game's store page and
// leaves the prompt open, cancel closes it.
class rateMessage : public DialogBehaviour {
public:
    engine::Ref<engine::TextMesh> headerText;        // set by the dialog's template
    engine::Ref<engine::TextMesh> rateAppPleaseText; // set by the dialog's template

    void start() override;
    void update() override;

    static constexpr const char* kStoreUrl = "market://details?id=com.Palvo.Quintaro";

private:
    engine::ObjectRef camera; // "Main Camera", which carries the menu's controller
};
