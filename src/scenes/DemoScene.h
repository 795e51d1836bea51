#pragma once

namespace engine {
class Runtime;
}

namespace scenes {

// A small scene that exercises taps, routines and a clip; the engine's own smoke test.
void registerDemoScene(engine::Runtime& runtime, int listIndex);

} // namespace scenes
