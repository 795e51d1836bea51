#pragma once

namespace engine {
class Runtime;
}

namespace scenes {

// Registers the play scene "dualSideGame" and its dialog templates ("dialogs/...").
void registerDualSideGameScene(engine::Runtime& runtime);

} // namespace scenes
