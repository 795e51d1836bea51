#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace engine {
class Runtime;
}

namespace scenes {

// The scene "mainmenu" and its two dialog templates; `listIndices` are the scene-list
// positions that also lead to it.
void registerMainMenuScene(engine::Runtime& runtime, std::initializer_list<int> listIndices = {});

// The pictures the main menu shows at once, largest first: the splash has them read ahead.
std::vector<std::string> mainMenuPictures();

} // namespace scenes
