#pragma once

namespace engine {

class Runtime;

// The page fetches its assets in two packages: the first before the game starts, the rest
// after the first picture. Until the page says the rest is mounted (quintaro_assets_arrived),
// the runtime's resources expect late assets, so the scenes and sounds that need them wait.
void expectBrowserLateAssets(Runtime& runtime);

} // namespace engine
