#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/UI.h"

// The privacy gate's consent button: consent is stored at once, the button greys out and
// the splash follows 1 s later.
class LoadGameAfterPP : public engine::Component {
public:
    engine::Ref<engine::UIButton> ppB; // the consent button, bound to Okay

    void Okay();

private:
    engine::Routine WaitPPAndLoad();
};
