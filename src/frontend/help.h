#pragma once

#include "engine/Component.h"

namespace engine {
class TextMesh;
}

// Fills the main menu's help panel with the rules in the player's language. The menu
// opens and closes the panel.
class help : public engine::Component {
public:
    void start() override;

private:
    engine::TextMesh* helpHeader = nullptr;
    engine::TextMesh* helpText1 = nullptr;
    engine::TextMesh* helpText2 = nullptr;
};
