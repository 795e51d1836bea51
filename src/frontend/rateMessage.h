#pragma once

#include "engine/Component.h"

namespace engine {
class Camera;
class GameObject;
class TextMesh;
} // namespace engine

// The rate-the-game prompt of the main menu: confirm opens the game's store page and
// leaves the prompt open, cancel closes it.
class rateMessage : public engine::Component {
public:
    engine::TextMesh* headerText = nullptr;        // set by the dialog's template
    engine::TextMesh* rateAppPleaseText = nullptr; // set by the dialog's template

    void start() override;
    void update() override;

    static constexpr const char* kStoreUrl = "market://details?id=com.Palvo.Quintaro";

private:
    engine::Camera* myCamera = nullptr;
    engine::GameObject* camera = nullptr;
};
