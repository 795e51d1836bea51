#pragma once

#include "engine/Component.h"

// A scene component without behaviour.
class setting : public engine::Component {};
