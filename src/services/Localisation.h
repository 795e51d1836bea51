#pragma once

#include "engine/Component.h"

// A component without behaviour that the design names; no scene adds it. The texts come
// from Tavren::Localization, which every scene's labels ask directly.
class Localisation : public engine::Component {};
