#pragma once

#include "engine/Component.h"

#include <functional>

namespace adsdk {

// The root of a full-screen advert. While it is up it takes every tap, key and wheel step
// from the scene below (the overlay runs first, so the scene never sees them); the back
// key closes it, as its close button does.
class FullScreenPanel : public engine::Component {
public:
    // After the panel has gone.
    std::function<void()> onClosed;

    void update() override;
    void close();

private:
    bool closed_ = false;
};

} // namespace adsdk
