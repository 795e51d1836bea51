#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"

#include <vector>

// The campaign map's content (a UI element placed by its anchored position). At its
// set-up it restores the scroll position, numbers the nodes, rebuilds the node table of
// StaticSettingsForMap and shows the progress; the back key leaves for the main menu.
class MapLevelManager : public engine::Component {
public:
    // One object per node, in map order, each carrying a Level.
    std::vector<engine::ObjectRef> MapLevels;

    // The restored map stands at this anchored x, the one the scene gives it.
    static constexpr float kRestoredX = -3.0f;
    // The node to play next is drawn at this scale.
    static constexpr float kOpenScale = 0.7f;

    void start() override;
    void update() override;
};
