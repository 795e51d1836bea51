#pragma once

#include "engine/Ref.h"
#include "services/GameStats.h"

#include <initializer_list>
#include <optional>
#include <string>

namespace engine {
class TextMesh;
}

// What a win dialog shows of the game won, given by the play controller as it places the
// dialog: the timer label (read as the dialog starts), the win as the statistics recorded
// it, and whether the deal was certified winnable.
struct WinFacts {
    engine::Ref<engine::TextMesh> timeText;
    std::optional<GameSettings::WinRecord> record;
    bool certified = false;
};

// "Best time: 00:03:07" in the player's language, or "Best time: —" before the first win.
std::string bestTimeCaption(std::optional<int> seconds);

// Fills a win dialog's best-time label from the recorded win and shows its "New best!"
// label only when the win was one. Without a record both labels stay hidden.
void showBestTime(const std::optional<GameSettings::WinRecord>& record, const engine::Ref<engine::TextMesh>& best,
                  const engine::Ref<engine::TextMesh>& newBest);

// Closes up a dialog's lines, listed from the top down, around the labels that are hidden:
// the lines shown keep the spacing each had to the line above it and stay centred where
// the whole set was, so no blank line is left where a hidden one would be.
void closeUpLines(std::initializer_list<engine::TextMesh*> lines);

// A win dialog's "Certified winnable" label: shown only when the deal won was certified.
void showCertified(bool certified, const engine::Ref<engine::TextMesh>& label);
