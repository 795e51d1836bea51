#pragma once

#include "engine/Ref.h"
#include "gameplay/DialogBehaviour.h"

namespace engine {
class TextMesh;
}

enum class RateAnswer {
    Rate,  // "messageOkButton": open the game's store page; the prompt stays open
    Later, // "messageNoButton": close the prompt
};

// The rate-the-game prompt of the main menu.
class rateMessage : public AnsweringDialog<RateAnswer> {
public:
    using Answer = RateAnswer;

    engine::Ref<engine::TextMesh> headerText;        // set by the dialog's template
    engine::Ref<engine::TextMesh> rateAppPleaseText; // set by the dialog's template

    void start() override;

    static constexpr const char* kStoreUrl = "market://details?id=com.Palvo.Quintaro";
};
