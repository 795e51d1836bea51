#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"

// The campaign map's back button: its press clip, then the main menu 0.3 s later.
class MapBackButton : public engine::Component {
public:
    void GoToMainMenu();

private:
    engine::Routine waitAndLeave();
};
