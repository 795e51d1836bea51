#pragma once

#include "engine/Component.h"

// A scene component without behaviour; scenes carry it, the texts come from
// Tavren::Localization.
class Localisation : public engine::Component {};
