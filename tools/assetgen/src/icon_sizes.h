// Sizes of the app icon, as the desktop's hicolor icon theme names its folders (NxN).
// Shared by the generator and the checker.
#pragma once

namespace ag {
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};
}
