#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class TextMesh;
}

// Fills the main menu's help panel with the rules in the player's language and the
// totals of the games played. The menu opens and closes the panel.
class help : public engine::Component {
public:
    // The panel's labels, set by the scene.
    engine::Ref<engine::TextMesh> helpHeader;
    engine::Ref<engine::TextMesh> helpText1;
    engine::Ref<engine::TextMesh> helpText2;
    // Totals of every game played, from the statistics file.
    engine::Ref<engine::TextMesh> statsText;
    // The language switch's label: the language's own name.
    engine::Ref<engine::TextMesh> languageButtonText;

    void start() override;
    // Fills the labels again, after a change of language.
    void fill();
};
