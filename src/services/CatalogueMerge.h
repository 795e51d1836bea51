#pragma once

#include "board/MahjongLevels.h"

namespace GameSettings {

// Brings a catalogue read from the settings file up to date with the one just built from
// the layout files, so that a file written by an older build neither hides layouts added
// since nor loses what the player won. Every stored entry stays, with its solved mark and
// time; where the layout file of the same name still exists, the entry takes that file's
// name line and display scale (the board must be scaled for the file the game will read);
// fresh entries past the end of a stored list are appended. Stored entries past the end of
// the fresh list are kept as they were.
void mergeCatalogue(levels::MahjongLevels& stored, const levels::MahjongLevels& fresh);

} // namespace GameSettings
