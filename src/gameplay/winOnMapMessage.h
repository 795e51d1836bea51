#pragma once

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "gameplay/BestTimeLabels.h"
#include "gameplay/DialogBehaviour.h"

#include <string>

namespace engine {
class Log;
class Resources;
class TextMesh;
} // namespace engine

enum class WinOnMapAnswer {
    Map,    // "messageMapButton": back to the map
    Replay, // "messageReplayButton": the same level again
    Next,   // "messageNextButton": the next node of the map
};

// The campaign's win dialog: shows the solve time and the best time, raises the stored
// progress, hides its next-level button on the map's last node, and answers where to go.
class winOnMapMessage : public AnsweringDialog<WinOnMapAnswer> {
public:
    using Answer = WinOnMapAnswer;

    // Labels and the next-level button of the template.
    engine::Ref<engine::TextMesh> timeTextOutput;
    engine::Ref<engine::TextMesh> headerText;
    // The best time of this layout and mode, and "New best!" when this win is one.
    engine::Ref<engine::TextMesh> bestTimeText;
    engine::Ref<engine::TextMesh> newBestText;
    // Shown when the deal won was certified winnable.
    engine::Ref<engine::TextMesh> certifiedText;
    engine::ObjectRef NextLevelButton;
    // The game won, given by whoever places the dialog.
    WinFacts won;
    std::string timeValue; // the solve time as the timer showed it when the dialog started

    void start() override;

    // Makes the node after the one won the campaign's level to play, as the map would
    // start it. False, with a log line, when there is no such node or its layout is
    // missing; the campaign state is then unchanged.
    static bool chooseNextLevel(const engine::Resources& resources, engine::Log& log);
};
