// Sizes of the app icon, as the desktop's hicolor icon theme names its folders (NxN).
// Shared by the generator and the checker.
#pragma once

namespace ag {
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};
// The browser build's icons (icons/web/): the manifest's two sizes and iOS's home screen.
constexpr int kWebIcon = 192, kWebIconLarge = 512, kAppleTouchIcon = 180;
} // namespace ag
