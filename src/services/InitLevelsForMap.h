#pragma once

#include "engine/Component.h"

// Set-up of the campaign map scene: a fresh catalogue from the resources, then the stored
// one from the settings file when there is one. Sits before the map manager, which reads
// the catalogue at its own start.
class InitLevelsForMap : public engine::Component {
public:
    void start() override;
};
