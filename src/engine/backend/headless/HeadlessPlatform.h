#pragma once

#include "engine/Platform.h"
#include "engine/backend/headless/HeadlessAudio.h"
#include "engine/backend/headless/HeadlessGraphics.h"
#include "engine/backend/headless/HeadlessServices.h"
#include "engine/backend/headless/HeadlessWindow.h"

#include <memory>

namespace engine {

// The headless platform's parts, for a test that sets or reads them.
struct HeadlessParts {
    HeadlessWindow* window = nullptr;
    HeadlessGraphics* graphics = nullptr;
    HeadlessAudio* audio = nullptr;
    HeadlessServices* services = nullptr;
};

// No window and no sound device: tests, tools and scripted play. `parts`, when given,
// learns where the parts are; they live as long as the platform.
inline std::unique_ptr<Platform> createHeadlessPlatform(glm::ivec2 screen = {1080, 1920},
                                                        HeadlessParts* parts = nullptr) {
    auto window = std::make_unique<HeadlessWindow>(screen);
    auto graphics = std::make_unique<HeadlessGraphics>();
    auto audio = std::make_unique<HeadlessAudio>();
    auto services = std::make_unique<HeadlessServices>();
    if (parts) *parts = {window.get(), graphics.get(), audio.get(), services.get()};
    return std::make_unique<Platform>(std::move(window), std::move(graphics), std::move(audio), std::move(services));
}

} // namespace engine
