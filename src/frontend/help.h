#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace engine {
class TextMesh;
}

// Fills the main menu's help panel with the rules in the player's language and the
// totals of the games played, and keeps its reduce-motion switch. The menu opens and closes
// the panel.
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
    // The reduce-motion switch: its track pictures, knob and caption.
    engine::ObjectRef reduceMotionSwitch;
    engine::ObjectRef reduceMotionTrackOn;
    engine::ObjectRef reduceMotionTrackOff;
    engine::ObjectRef reduceMotionKnob;
    engine::Ref<engine::TextMesh> reduceMotionText;

    void start() override;
    // Fills the labels again, after a change of language.
    void fill();
    // A tap on the reduce-motion switch turns it over and stores it.
    void update() override;
    // The switch as the prefs hold it.
    void showReduceMotion();
};
