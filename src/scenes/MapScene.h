#pragma once

namespace engine {
class Runtime;
}

namespace scenes {

// The campaign map "Map": numbered level nodes along a winding road over a painted map,
// in a vertical scroll view, and a back button to the main menu.
void registerMapScene(engine::Runtime& runtime);

} // namespace scenes
