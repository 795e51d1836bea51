#pragma once

#include "engine/Component.h"

#include <string>

// The privacy gate's link to the policy page: opens it in the device's browser through the
// application layer and changes nothing else.
class OpenURLPPScript : public engine::Component {
public:
    std::string policyUrl; // set by the gate scene

    void OpenURL();
};
