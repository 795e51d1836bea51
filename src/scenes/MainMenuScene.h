#pragma once

#include <initializer_list>

namespace engine {
class Runtime;
}

namespace scenes {

// The scene "mainmenu" and its two dialog templates; `listIndices` are the scene-list
// positions that also lead to it.
void registerMainMenuScene(engine::Runtime& runtime, std::initializer_list<int> listIndices = {});

} // namespace scenes
