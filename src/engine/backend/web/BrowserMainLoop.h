#pragma once

namespace engine {

class Runtime;

// Hands the frames of `runtime` to the browser: one frame a display refresh, drawn by the
// browser's own loop (a page must return to it to show anything). Never returns; when the
// game quits, the loop stops and the page is told, so it can offer a new start.
[[noreturn]] void runBrowserMainLoop(Runtime& runtime);

} // namespace engine
