#pragma once

#include "engine/Component.h"

// A veil over the board that, once shown, fades from `startAlpha` to clear in `duration`
// seconds of game time and then switches its object off: the quiet sign of a board turned
// at once for a player who asked for less motion. Its object holds the MeshRenderer whose
// colour it fades and starts switched off.
class FadeVeil : public engine::Component {
public:
    float duration = 0.25f;
    float startAlpha = 0.75f;

    // Shows the veil at full strength again, also in the middle of a fade.
    void show();
    void update() override;

private:
    void setAlpha(float alpha);
    float left_ = 0.0f;
};
