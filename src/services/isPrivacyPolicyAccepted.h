#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "services/LoadGameAfterPP.h"

// The privacy gate's decision at start-up: with consent stored ("Accepted" = 1) the panel
// goes and the splash follows at once; otherwise the panel stays until the player consents.
class isPrivacyPolicyAccepted : public engine::Component {
public:
    engine::Ref<LoadGameAfterPP> loadGameAfterPP; // nothing reads it
    engine::ObjectRef PP;                         // the privacy-policy panel

    void start() override;
};
